// A job given a web-services spooler port reaches the printer behind it: the worker looks the host up itself,
// on its own thread, before it opens the connection (the caller, usually the GUI thread, never waits for it).
#include "platform/Timing.h"
#include "platform/spooler/FileSpooler.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommRequest.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

class CountingNotify final : public NotifyTarget {
public:
    int OnReply(const PjlReplyItems& items, quint32) override {
        replies += static_cast<int>(items.size());
        return 0;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}
    int replies = 0;
};

// A job on the simulated printer through a spooler file of the test's making. The time scale and the spooler
// file are undone in TearDown, so a test that stops early leaves neither to the next.
class WorkerWsdTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timing::setScale(0.01);
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
        ::setenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()).constData(), 1);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        ::unsetenv("TAVO_SPOOLER_FILE");
        Timing::setScale(1.0);
    }

    void UseSpooler(const platform::SpoolerFileContent& content) {
        const QString file = dir.filePath("spooler.json");
        ASSERT_TRUE(platform::WriteSpoolerFile(file, content));
        ::setenv("TAVO_SPOOLER_FILE", file.toLocal8Bit().constData(), 1);
    }

    // The device query to a target given as the pages give it; it must succeed with a reply.
    void SendDeviceQuery(const QString& target) {
        request.notify = &notify;
        request.SetConnection(&connection, target, PrinterConnection::TypeNetwork);
        request.SetCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n"), 0,
                           CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0,
                           QString());
        ASSERT_TRUE(request.Start());
        EXPECT_EQ(request.Wait(), CommResult::Success);
        EXPECT_GT(notify.replies, 0);
    }

    test::PrinterSim sim{test::PrinterSimOptions{}.withSnmp()};
    QTemporaryDir dir;
    PrinterConnection connection;
    CountingNotify notify;
    CommRequest request;
};

TEST_F(WorkerWsdTargetTest, WebServicesPortLeadsToItsPrinter) {
    platform::SpoolerFileContent content;
    content.ports = {{"WSD-5a1c", "WSD Port", {{"DeviceID", "urn:uuid:5a1c"}}}};
    content.wsdDevices = {
        {R"(\\?\swd#dafwsdprovider#urn:uuid:5a1c#x)", "http://" + sim.address() + ":5357/5a1c/"}};
    ASSERT_NO_FATAL_FAILURE(UseSpooler(content));

    ASSERT_NO_FATAL_FAILURE(SendDeviceQuery(QStringLiteral("WSD-5a1c")));
    EXPECT_TRUE(sim.requests().join().contains("@PJL INFO IWADEVICE"));
}

// A numeric address is a host already: it is never looked up among the spooler's ports (which would ask the
// spooler for its whole port list on every job), even where a port bears the same text.
TEST_F(WorkerWsdTargetTest, NumericAddressIsNeverTakenForAPort) {
    platform::SpoolerFileContent content;
    content.ports = {{sim.address(), QStringLiteral("WSD Port"), {{"DeviceID", "urn:uuid:77aa"}}}};
    // Were the address taken for that port, the job would go to a host where no printer listens.
    content.wsdDevices = {
        {R"(\\?\swd#dafwsdprovider#urn:uuid:77aa#x)",
         QStringLiteral("http://") + test::uniqueLoopbackAddress() + QStringLiteral(":5357/77aa/")}};
    ASSERT_NO_FATAL_FAILURE(UseSpooler(content));

    ASSERT_NO_FATAL_FAILURE(SendDeviceQuery(sim.address()));
    EXPECT_EQ(request.target, sim.address());
}

} // namespace
} // namespace tavo::toolbox
