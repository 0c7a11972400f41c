/*
 * Runs CupsSpooler against a private cupsd whose queues are added with lpadmin, plus four fake USB
 * devices. It checks how queues resolve to targets, which ports are listed with which monitor and
 * configuration, and how enumeration fails when no server answers. Each fixture test starts its
 * own server in SetUp and stops it in TearDown, and skips when cupsd cannot run here.
 */
#include "platform/spooler/CupsSpooler.h"

#include "PrivateCupsd.h"
#include "support/FakeUsb.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace {

using namespace tavo::platform;
using namespace tavo::toolbox;
using tavo::testing_support::FakeUsbProvider;

// Four present devices; the fourth cannot be opened (in use elsewhere).
std::unique_ptr<CupsSpooler> SpoolerWithUsbDevices() {
    // The device IDs mix short keys (MFG, MDL, SN) with long ones (MANUFACTURER, MODEL, SERN) and
    // an upper-case make. Queue matching must therefore accept both spellings and ignore the
    // make's case.
    auto usb = std::make_unique<FakeUsbProvider>();
    usb->Add(1)->deviceId = "MFG:Tavo;MDL:P7315ex;SN:SER1;";
    usb->Add(2)->deviceId = "MANUFACTURER:Tavo;COMMAND SET:PJL;MODEL:P7315ex;SERN:SER2;";
    usb->Add(3)->deviceId = "MFG:TAVO;MDL:P7315ex Color;";
    // Device 4 cannot be opened, yet it is still listed as port USB004.
    usb->Add(4)->openFails = true;
    return std::make_unique<CupsSpooler>(std::move(usb));
}

void UseServer(const QString& server) {
    qputenv("CUPS_SERVER", server.toUtf8());
    cupsSetServer(server.toUtf8().constData());
}

class CupsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString failure = cupsd_.Start();
        if (!failure.isEmpty()) {
            GTEST_SKIP() << "a private cupsd cannot run here: " << failure.toStdString();
        }
        UseServer(cupsd_.SocketPath());
    }
    void TearDown() override { cupsd_.Stop(); }

    void AddQueues(const QList<std::pair<QString, QString>>& queues) {
        for (const auto& [name, uri] : queues) {
            const QString failure = cupsd_.AddQueue(name, uri);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
    }

    PrivateCupsd cupsd_;
};

// Names such as localhost may resolve to either family, so either loopback form is accepted.
bool IsLoopback(const QString& address) {
    return address == "127.0.0.1" || address == "::1";
}

TEST_F(CupsSpoolerTest, QueuesResolveToTheirTargets) {
    AddQueues({
        {"Tavo_Socket", "socket://127.0.0.1:9100"},
        {"Tavo_Socket_Port", "socket://127.0.0.5:19100"},
        {"Tavo_Named", "socket://localhost"},
        {"Tavo_Usb", "usb://Tavo/P7315ex?serial=SER2"},
        {"Tavo_Usb_Model", "usb://Tavo/P7315ex%20Color"},
        {"Tavo_Usb_Absent", "usb://Tavo/P7315ex?serial=NOPE"},
        {"Tavo_Ipp", "ipp://127.0.0.1:631/ipp/print"},
        {"Tavo_Ipps6", "ipps://[::1]/ipp/print"},
        {"Tavo_Parallel", "parallel:/dev/lp0"},
    });
    struct Case {
        QString queue;
        bool resolves;
        QString target; // empty: a loopback address of the resolver's choice
        int type;
    } const cases[] = {
        {"Tavo_Socket", true, "127.0.0.1", QueueTypeNetwork},
        {"tavo_socket_port", true, "127.0.0.5", QueueTypeNetwork},
        {"Tavo_Named", true, "", QueueTypeNetwork},
        {"Tavo_Usb", true, "USB002", QueueTypeUsb},
        {"Tavo_Usb_Model", true, "USB003", QueueTypeUsb},
        {"Tavo_Usb_Absent", false, "", 0},
        {"Tavo_Ipp", true, "WSD-ipp://127.0.0.1:631/ipp/print", QueueTypeNetwork},
        {"Tavo_Ipps6", true, "WSD-ipps://[::1]/ipp/print", QueueTypeNetwork},
        {"Tavo_Parallel", false, "", 0},
        {"No_Such_Queue", false, "", 0},
    };
    const std::unique_ptr<CupsSpooler> spooler = SpoolerWithUsbDevices();
    for (const Case& c : cases) {
        const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue(c.queue, *spooler);
        // ASSERT stops at the first row whose resolvability is wrong, because the later field
        // checks would dereference an empty optional.
        ASSERT_EQ(queue.has_value(), c.resolves) << c.queue.toStdString();
        if (!queue) {
            continue;
        }
        EXPECT_EQ(queue->type, c.type) << c.queue.toStdString();
        if (c.target.isEmpty()) {
            EXPECT_TRUE(IsLoopback(queue->target)) << queue->target.toStdString();
        } else {
            EXPECT_EQ(queue->target, c.target) << c.queue.toStdString();
        }
    }
}

TEST_F(CupsSpoolerTest, PortsCarryTheirConfiguration) {
    AddQueues({
        {"Tavo_Socket_Port", "socket://127.0.0.5:19100"},
        {"Tavo_Ipp", "ipp://127.0.0.1:631/ipp/print"},
        {"Tavo_Ipps6", "ipps://[::1]/ipp/print"},
    });
    const std::unique_ptr<CupsSpooler> spooler = SpoolerWithUsbDevices();

    const std::optional<QList<SpoolerPort>> ports = spooler->Ports();
    ASSERT_TRUE(ports);
    QStringList names;
    for (const SpoolerPort& port : *ports) {
        names.append(port.name + " " + port.monitor);
    }
    // USB004 is listed although no queue uses it and it cannot be opened.
    EXPECT_TRUE(names.contains("USB004 USBMON.DLL")) << names.join(", ").toStdString(); // present, no queue
    EXPECT_TRUE(names.contains("127.0.0.5:19100 TCPMON.DLL")) << names.join(", ").toStdString();

    // A socket queue's port answers the TCP monitor's configuration keys from its URI, split into
    // address and port number.
    EXPECT_EQ(spooler->XcvData("127.0.0.5:19100", "IPAddress"), "127.0.0.5");
    EXPECT_EQ(spooler->XcvData("127.0.0.5:19100", "PortNumber"), "19100");
    EXPECT_EQ(PortAddress("127.0.0.5:19100", *spooler).code, PortAddressStandardTcpIp);

    EXPECT_TRUE(IsWsdPort("WSD-ipp://127.0.0.1:631/ipp/print", *spooler));
    EXPECT_EQ(ResolveWsdPortHost("WSD-ipp://127.0.0.1:631/ipp/print", *spooler), "127.0.0.1");
    EXPECT_EQ(ResolveWsdPortHost("WSD-ipps://[::1]/ipp/print", *spooler), "::1");
    EXPECT_EQ(AddressFamilyOf("WSD-ipp://127.0.0.1:631/ipp/print", *spooler), 4);
    EXPECT_EQ(AddressFamilyOf("WSD-ipps://[::1]/ipp/print", *spooler), 6);

    // CUPS has no bidirectional-support switch: reported off, and setting it changes nothing.
    const std::optional<SpoolerPrinter> printer = spooler->Printer("TAVO_IPP");
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->attributes & PrinterAttributeEnableBidi, 0u);
    // Setting the flag on an existing queue reports success even though the flag stays off; an
    // unknown queue fails.
    EXPECT_TRUE(spooler->SetPrinterAttributes("Tavo_Ipp", PrinterAttributeEnableBidi));
    EXPECT_FALSE(spooler->SetPrinterAttributes("No_Such_Queue", 0));
}

TEST_F(CupsSpoolerTest, AServerWithoutQueuesHasOnlyTheUsbPorts) {
    const std::unique_ptr<CupsSpooler> spooler = SpoolerWithUsbDevices();
    const std::optional<QList<SpoolerPrinter>> printers = spooler->Printers();
    ASSERT_TRUE(printers);
    EXPECT_TRUE(printers->isEmpty());
    ASSERT_TRUE(spooler->Ports());
    // Four ports: exactly the four present USB devices, since no queue adds a port.
    EXPECT_EQ(spooler->Ports()->size(), 4);
}

TEST(CupsSpoolerWithoutServer, EnumerationFailsCleanly) {
    QTemporaryDir dir;
    UseServer(dir.filePath("no-server.sock"));
    // Without a server and with no USB provider, enumeration fails. PortAddress then reports
    // PortAddressNoMemory, the same code it gives for an unreadable spooler file.
    const CupsSpooler spooler(nullptr);
    EXPECT_FALSE(spooler.Printers());
    EXPECT_FALSE(spooler.Ports());
    EXPECT_EQ(PortAddress("USB001", spooler).code, PortAddressNoMemory);
    EXPECT_FALSE(ResolvePrinterQueue("Tavo", spooler));
}

} // namespace
