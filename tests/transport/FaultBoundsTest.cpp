// A broken or hostile printer never holds a job: each fault the simulated printer plays ends the job, through
// the real worker, with its result code. The protocol's waits are scaled down and the bounds set to their
// 1 s floor, so every job here ends within seconds.
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/worker/CommRequest.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavo::toolbox {
namespace {

using namespace std::chrono_literals;

// Far beyond what any fault takes here (about 1-2 s), so that only a job that does not end trips it.
constexpr std::chrono::seconds JobDeadline{60};

class SilentNotify final : public NotifyTarget {
public:
    int OnReply(const PjlReplyItems&, quint32) override {
        ++replies;
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}
    std::atomic<int> replies{0};
};

struct FaultCase {
    const char* name;
    bool usb;
    const char* fault;
    bool sendFile; // a large print file instead of a query
    int result;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultBoundsTest : public testing::TestWithParam<FaultCase> {
protected:
    // The silence (600 ms) and the USB reply's six empty reads (600 ms) stay far above the drip's 5 ms even
    // when a busy machine stalls the printer, so a drip is never mistaken for a printer that went quiet; the
    // bounds sit at their 1 s floor.
    void SetUp() override {
        Timing::setScale(0.2);
        qputenv("TAVO_USB_READ_TIMEOUT_MS", "100");
        qunsetenv("TAVO_PJL_PORT"); // the simulated printer's own 9100
        qputenv("TAVO_REPLY_DEADLINE_MS", "3000");
        qputenv("TAVO_SEND_TIMEOUT_MS", "3000");
    }
    void TearDown() override {
        Timing::setScale(1.0);
        qunsetenv("TAVO_REPLY_DEADLINE_MS");
        qunsetenv("TAVO_SEND_TIMEOUT_MS");
    }
};

TEST_P(FaultBoundsTest, JobEndsWithItsResult) {
    const FaultCase& c = GetParam();
    test::PrinterSim sim(test::PrinterSimOptions().withSnmp(!c.usb).withUsb(c.usb));
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    if (c.usb)
        qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(sim.usbDir()));
    else
        qputenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()));
    ASSERT_TRUE(sim.command(QStringLiteral("fault %1").arg(QLatin1String(c.fault))));

    QTemporaryDir folder;
    QString command = QStringLiteral("@PJL INFO IWADEVICE\r\n");
    quint32 flags = CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock;
    if (c.sendFile) {
        ASSERT_TRUE(folder.isValid());
        command = folder.filePath(QStringLiteral("job.prn"));
        QFile file(command);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(20 * 1024 * 1024, 'J')), 20 * 1024 * 1024);
        file.close();
        flags = CommFlag::SendFile | CommFlag::SkipPanelLock;
    }
    if (!c.usb)
        flags |= CommFlag::KeepAlive; // its thread must end with the job too

    PrinterConnection connection;
    SilentNotify notify;
    std::promise<int> ended;
    CommRequest request;
    request.notify = &notify;
    request.onFinished = [&ended](int result) { ended.set_value(result); };
    request.SetConnection(&connection, c.usb ? QStringLiteral("USB001") : sim.address(),
                          c.usb ? PrinterConnection::TypeUsb : PrinterConnection::TypeNetwork);
    request.SetCommand(command, 0, flags, 0, QString());
    ASSERT_TRUE(request.Start());
    std::future<int> result = ended.get_future();
    const bool done = result.wait_for(JobDeadline) == std::future_status::ready;
    EXPECT_TRUE(done) << "the job is still held by the printer after " << JobDeadline.count() << " s";
    if (!done)
        sim.command(QStringLiteral("fault none")); // let the worker go, so the test ends
    EXPECT_EQ(request.Wait(), c.result);
    EXPECT_EQ(notify.replies.load(), 0) << "no reply may be delivered from a broken exchange";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultBoundsTest,
    testing::Values(FaultCase{"TcpDripNeverEnds", false, "drip 5", false, CommResult::NoReply},
                    FaultCase{"TcpFloodWithoutFormFeed", false, "flood 2600000", false, CommResult::NoReply},
                    FaultCase{"TcpResetMidReply", false, "reset", false, CommResult::Failure},
                    FaultCase{"TcpAcceptsAndNeverAnswers", false, "never-answer", false, CommResult::NoReply},
                    FaultCase{"TcpStopsReadingAFile", false, "stop-reading", true, CommResult::Failure},
                    FaultCase{"UsbDripNeverEnds", true, "drip 5", false, CommResult::NoReply},
                    FaultCase{"UsbFloodWithoutFormFeed", true, "flood 2600000", false, CommResult::NoReply},
                    FaultCase{"UsbResetMidReply", true, "reset", false, CommResult::NoReply},
                    FaultCase{"UsbAcceptsAndNeverAnswers", true, "never-answer", false, CommResult::NoReply}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// Each fault is a standing control: it reads back, and "none" ends it.
TEST(PjlFaultControlTest, FaultsAreSetReadAndCleared) {
    test::PrinterSim sim;
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    for (const char* fault :
         {"drip 1000", "flood 2600000", "stop-reading", "reset", "never-answer", "none"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sim.command(QStringLiteral("fault %1").arg(QLatin1String(fault))));
        EXPECT_EQ(sim.control(QStringLiteral("fault")).value(0), QLatin1String(fault));
    }
    for (const char* bad : {"drip", "drip 0", "flood 99999999999", "flood -1", "reset now", "sometimes"})
        EXPECT_FALSE(sim.command(QStringLiteral("fault %1").arg(QLatin1String(bad)))) << bad;
}

// A listener whose accept queue is full: the kernel drops a further connect's SYN and never answers it, as
// an unreachable host does. Connect gives up after its time-out instead of the system's (about 127 s).
TEST(ConnectBoundTest, ConnectThatNeverCompletesGivesUp) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) { // the queue holds backlog + 1; the rest stay in SYN_SENT
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        fillers.push_back(filler);
    }
    qputenv("TAVO_PJL_PORT", QByteArray::number(ntohs(address.sin_port)));
    qputenv("TAVO_CONNECT_TIMEOUT_MS", "500");
    TcpPrinterPort port;
    EXPECT_FALSE(port.Connect(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(port.IsConnected());
    qunsetenv("TAVO_CONNECT_TIMEOUT_MS");
    qunsetenv("TAVO_PJL_PORT");
    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}

} // namespace
} // namespace tavo::toolbox
