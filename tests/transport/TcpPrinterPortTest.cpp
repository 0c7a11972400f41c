#include "toolbox/comm/transport/TcpPrinterPort.h"

#include "LoopbackServer.h"
#include "platform/Timing.h"

#include <QString>
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>

namespace tavo::toolbox {
namespace {

using testing_support::LoopbackServer;

const QByteArray DeviceQuery("@PJL INFO IWADEVICE\r\n");
const QByteArray DeviceReply = DeviceQuery + "MODEL=P7315ex Color Laser\r\nSERIAL=AB123\r\n\f";

// Sends the reply to the first request and then stays silent until the client goes.
LoopbackServer::Handler Answer(QByteArray reply) {
    return [reply](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, reply);
        LoopbackServer::WaitPeerClose(fd);
    };
}

class TcpPrinterPortTest : public testing::Test {
protected:
    void SetUp() override { Timing::setScale(0.05); }

    void Serve(LoopbackServer::Handler handler, const char* address = "127.0.0.1") {
        server_ = std::make_unique<LoopbackServer>(address, std::move(handler));
        ASSERT_TRUE(server_->Listening());
        qputenv("TAVO_PJL_PORT", QByteArray::number(server_->Port()));
    }

    std::unique_ptr<LoopbackServer> server_;
    TcpPrinterPort port_; // goes before the server, so handlers see the close
};

TEST_F(TcpPrinterPortTest, ConnectTwiceKeepsOneSocket) {
    Serve(Answer(DeviceReply));
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(port_.Receive());
    port_.Disconnect();
    EXPECT_FALSE(port_.IsConnected());
    EXPECT_EQ(server_->StopAndCountConnections(), 1);
}

TEST_F(TcpPrinterPortTest, RequestGoesFramedAndReplyIsParsed) {
    QByteArray received;
    Serve([&received](int fd) {
        received = LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, DeviceReply);
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(port_.Receive());
    const PjlReplyItems expected{{DeviceQuery, "MODEL=P7315ex Color Laser\r\nSERIAL=AB123"}};
    EXPECT_EQ(port_.Exchange().Items(), expected);
    port_.Disconnect();
    server_->StopAndCountConnections();
    EXPECT_EQ(received, "\x1b%-12345X" + DeviceQuery + "\x1b%-12345X");
}

TEST_F(TcpPrinterPortTest, TwoPacketsWithinTheSilenceAreOneReplyParsedOnce) {
    Timing::setScale(0.2); // silence 600 ms, packets 200 ms apart
    Serve([](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, DeviceReply.left(30));
        Timing::sleep(std::chrono::milliseconds{1000});
        LoopbackServer::SendAll(fd, DeviceReply.mid(30));
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(port_.Receive());
    EXPECT_EQ(port_.Exchange().ReplyText(), QString::fromLatin1(DeviceReply));
    EXPECT_EQ(port_.Exchange().Items().size(), 1);
    EXPECT_EQ(port_.LastError(), EAGAIN) << "the reply ended by silence";
}

struct ReplyCase {
    const char* name;
    QByteArray reply;
    bool closeAfter;
    bool ok;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class TcpReplyTest : public TcpPrinterPortTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(TcpReplyTest, ReplyEndsBySilenceOrClose) {
    const ReplyCase c = GetParam();
    Serve([c](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, c.reply);
        if (!c.closeAfter)
            LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    EXPECT_EQ(port_.Receive(), c.ok);
    EXPECT_EQ(port_.Exchange().Items().size(), c.ok ? 1 : 0) << "each reply replaces the items";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TcpReplyTest,
    testing::Values(ReplyCase{"CompleteThenSilent", DeviceReply, false, true},
                    ReplyCase{"CompleteThenClosed", DeviceReply, true, true},
                    ReplyCase{"NothingThenSilent", QByteArray(), false, false},
                    ReplyCase{"NothingThenClosed", QByteArray(), true, false},
                    ReplyCase{"NotUnderstood", DeviceQuery + "?\r\n\f", false, false},
                    ReplyCase{"IncompleteBlock", DeviceQuery + "MODEL=", true, false},
                    ReplyCase{"FloodWithoutEnd", QByteArray(PjlExchange::MaxReplyChars + 8192, 'x'), false,
                              false}),
    [](const testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

TEST_F(TcpPrinterPortTest, ReplyItemsAreClearedByTheNextReceive) {
    Serve([](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, DeviceReply);
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, "@PJL INFO IWATCPIP\r\nIP=7F000001\r\n\f");
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(port_.Receive());
    ASSERT_TRUE(port_.SendCommand(QStringLiteral("@PJL INFO IWATCPIP\r\n")));
    ASSERT_TRUE(port_.Receive());
    const PjlReplyItems expected{{"@PJL INFO IWATCPIP\r\n", "IP=7F000001"}};
    EXPECT_EQ(port_.Exchange().Items(), expected);
}

// Names that resolve to IPv6 addresses only on this machine, plus the literal that always does.
QStringList Ipv6OnlyHosts() {
    QStringList hosts{QStringLiteral("::1")};
    for (const char* name : {"ip6-localhost", "ip6-loopback"}) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        if (::getaddrinfo(name, "9100", &hints, &list) != 0)
            continue;
        bool onlyV6 = true;
        for (const addrinfo* entry = list; entry; entry = entry->ai_next)
            onlyV6 = onlyV6 && entry->ai_family == AF_INET6;
        ::freeaddrinfo(list);
        if (onlyV6)
            hosts.append(QString::fromLatin1(name));
    }
    return hosts;
}

TEST_F(TcpPrinterPortTest, HostResolvingToIpv6OnlyIsConnectedOverIpv6) {
    Serve(Answer(DeviceReply), "::1"); // the listener takes IPv6 only
    for (const QString& host : Ipv6OnlyHosts()) {
        SCOPED_TRACE(host.toStdString());
        ASSERT_TRUE(port_.Connect(host));
        ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
        EXPECT_TRUE(port_.Receive());
        port_.Disconnect();
    }
}

TEST_F(TcpPrinterPortTest, FailedConnectLeavesNoSocket) {
    Serve(Answer(DeviceReply));
    const int port = server_->Port();
    server_.reset(); // nobody listens there any more
    qputenv("TAVO_PJL_PORT", QByteArray::number(port));
    for (const QString& host :
         {QStringLiteral("127.0.0.1"), QString(), QString::fromLatin1("127.0.0.1\0x", 11),
          QStringLiteral("no-such-host.invalid")}) {
        EXPECT_FALSE(port_.Connect(host));
        EXPECT_FALSE(port_.IsConnected());
    }
    EXPECT_FALSE(port_.SendCommand(QString()));
    EXPECT_FALSE(port_.Receive());
}

TEST(TcpPrinterPortServiceTest, PortSettingFallsBackTo9100) {
    for (const auto& [setting, service] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "9100"}, {"19100", "19100"}, {"0", "9100"}, {"70000", "9100"}, {"91x", "9100"}}) {
        qputenv("TAVO_PJL_PORT", setting);
        EXPECT_EQ(TcpPrinterPort::Service(), QByteArray(service)) << setting;
    }
}

TEST(TcpPrinterPortDeviceIdTest, OverlongHostFailsCleanly) {
    TcpPrinterPort port;
    port.SetHost(QString(1023, QLatin1Char('h')));
    EXPECT_EQ(port.GetDeviceId(), std::nullopt);
    port.SetHost(QString(256, QLatin1Char('h')));
    EXPECT_EQ(port.GetDeviceId(), std::nullopt);
    port.SetHost(QString());
    EXPECT_EQ(port.GetDeviceId(), std::nullopt);
}

} // namespace
} // namespace tavo::toolbox
