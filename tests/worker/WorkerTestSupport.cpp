/*
 * Sets up the simulated-printer fixture and its request helpers. StartPrinter creates the
 * simulator, points the process's USB and SNMP environment variables at it and makes a fresh
 * PrinterConnection, so it must run before Target, Run or the request helpers. Requests leaves
 * keep-alive frames out of what the simulator received, Sent and CountSent search those requests
 * for a PJL line, and Run fills a CommRequest and blocks until the worker ends it.
 */
#include "WorkerTestSupport.h"

#include "toolbox/comm/transport/PrinterConnection.h"

#include <cstdlib>

namespace tavo::toolbox::testing {

// The environment is set only after the simulator starts, because its USB folder and SNMP port are
// known only then; the connection is made last so that its transports pick up that folder.
test::PrinterSim& SimulatedPrinterTest::StartPrinter(bool usb, bool snmp) {
    usb_ = usb;
    test::PrinterSimOptions options;
    options.usb = usb;
    options.snmp = snmp;
    sim_ = std::make_unique<test::PrinterSim>(options);
    // An empty USB read waits this long; six of them end a reply.
    ::setenv("TAVO_USB_READ_TIMEOUT_MS", "10", 1);
    EXPECT_TRUE(sim_->isRunning()) << sim_->error().toStdString();
    if (usb)
        ::setenv("TAVO_USB_SIM_DIR", sim_->usbDir().toLocal8Bit().constData(), 1);
    if (snmp)
        ::setenv("QVSNMP_PORT", QByteArray::number(sim_->snmpPort()).constData(), 1);
    connection_ = std::make_unique<PrinterConnection>();
    return *sim_;
}

QString SimulatedPrinterTest::Target() const {
    return usb_ ? QStringLiteral("USB001") : sim_->address();
}

QList<QByteArray> SimulatedPrinterTest::Requests() {
    QList<QByteArray> requests;
    // A keep-alive is the frame with an empty payload; only requests exactly equal to it are
    // dropped.
    const QByteArray keepAlive = test::PrinterSim::frame({});
    for (const QByteArray& request : sim_->requests()) {
        if (request != keepAlive)
            requests.append(request);
    }
    return requests;
}

bool SimulatedPrinterTest::Sent(const QByteArray& pjlLine) {
    return CountSent(pjlLine) > 0;
}

// Counts requests that contain the line, not occurrences: a request holding it twice counts once.
int SimulatedPrinterTest::CountSent(const QByteArray& pjlLine) {
    int count = 0;
    for (const QByteArray& request : Requests())
        count += request.contains(pjlLine) ? 1 : 0;
    return count;
}

int SimulatedPrinterTest::Run(CommRequest& request, const QString& command, quint32 flags,
                              quint32 statusOption) {
    // A request that already has a connection keeps it; otherwise it gets the fixture's
    // connection, target and type (1 for USB, 2 for network).
    if (request.connection == nullptr)
        request.SetConnection(&Connection(), Target(), Type());
    request.SetCommand(command, statusOption, flags, 0, QString());
    // A failed Start is recorded as a test failure, but Wait is still called and its result
    // returned.
    EXPECT_TRUE(request.Start());
    return request.Wait();
}

} // namespace tavo::toolbox::testing
