/*
 * Tests TcpPrinterPort against LoopbackServer peers whose handlers script what the printer sends
 * and count each sent reply in sent_. Tests wait on that count before Receive, so the silence that
 * ends a read measures the client and not the server thread. The cases cover a repeated Connect,
 * request framing, a reply split into two packets, how replies end (silence, close, not
 * understood, incomplete, flood), items replaced by each Receive, and IPv6-only hosts. They also
 * cover failed connects, the port setting, and overlong hosts for the device-ID lookup.
 */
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
using testing_support::SentReplies;

const QByteArray DeviceQuery("@PJL INFO IWADEVICE\r\n");
// Once parsed, the key is the query line and the value is the body without its last CRLF and the
// form feed.
const QByteArray DeviceReply = DeviceQuery + "MODEL=P7315ex Color Laser\r\nSERIAL=AB123\r\n\f";

class TcpPrinterPortTest : public testing::Test {
protected:
    // A 150 ms silence ends a read. A test that expects a reply reads only once the reply waits in the socket
    // (sent_), so the silence has to outlast the gap between two recv calls, never the server's thread.
    void SetUp() override { Timing::setScale(0.05); }

    // Sends the reply to the first request and then stays silent until the client goes.
    LoopbackServer::Handler Answer(QByteArray reply) {
        // WaitPeerClose keeps the socket open, so a Receive here ends by silence or a complete
        // block, never by EOF.
        return [this, reply](int fd) {
            LoopbackServer::ReadRequest(fd);
            LoopbackServer::SendAll(fd, reply);
            sent_.Add();
            LoopbackServer::WaitPeerClose(fd);
        };
    }

    // Replaces any earlier server and points TAVO_PJL_PORT at the new listener so Connect reaches
    // it.
    void Serve(LoopbackServer::Handler handler, const char* address = "127.0.0.1") {
        server_ = std::make_unique<LoopbackServer>(address, std::move(handler));
        ASSERT_TRUE(server_->Listening());
        qputenv("TAVO_PJL_PORT", QByteArray::number(server_->Port()));
    }

    SentReplies sent_; // outlives the server whose handlers count into it
    std::unique_ptr<LoopbackServer> server_;
    TcpPrinterPort port_; // goes before the server, so handlers see the close
};

// A second Connect to the same host reuses the socket, so the server counts a single connection.
TEST_F(TcpPrinterPortTest, ConnectTwiceKeepsOneSocket) {
    Serve(Answer(DeviceReply));
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    ASSERT_TRUE(port_.Receive());
    // Disconnecting first lets the handler's WaitPeerClose return, so stopping the server can
    // finish.
    port_.Disconnect();
    EXPECT_FALSE(port_.IsConnected());
    EXPECT_EQ(server_->StopAndCountConnections(), 1);
}

TEST_F(TcpPrinterPortTest, RequestGoesFramedAndReplyIsParsed) {
    QByteArray received;
    Serve([this, &received](int fd) {
        received = LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, DeviceReply);
        sent_.Add();
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    ASSERT_TRUE(port_.Receive());
    const PjlReplyItems expected{{DeviceQuery, "MODEL=P7315ex Color Laser\r\nSERIAL=AB123"}};
    EXPECT_EQ(port_.Exchange().Items(), expected);
    port_.Disconnect();
    // The handler thread writes received, so the server is stopped before the value is checked.
    server_->StopAndCountConnections();
    // The request goes out wrapped in the same escape sequence before and after the query.
    EXPECT_EQ(received, "\x1b%-12345X" + DeviceQuery + "\x1b%-12345X");
}

TEST_F(TcpPrinterPortTest, TwoPacketsWithinTheSilenceAreOneReplyParsedOnce) {
    // Silence 1.5 s, packets 200 ms apart: the server thread may wake 1.3 s late from its sleep.
    Timing::setScale(0.5);
    Serve([](int fd) {
        LoopbackServer::ReadRequest(fd);
        // Splitting at 30 cuts the body mid-line, so neither packet alone is a block.
        LoopbackServer::SendAll(fd, DeviceReply.left(30));
        Timing::sleep(std::chrono::milliseconds{400});
        LoopbackServer::SendAll(fd, DeviceReply.mid(30));
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    // Sent raw, the request expects no block, so only the silence can end the reply (a query's reply would
    // end complete at the second packet: ReplyEndTest).
    ASSERT_TRUE(port_.SendRaw("\x1b%-12345X" + DeviceQuery + "\x1b%-12345X"));
    ASSERT_TRUE(port_.Receive());
    EXPECT_EQ(port_.Exchange().ReplyText(), QString::fromLatin1(DeviceReply));
    EXPECT_EQ(port_.Exchange().Items().size(), 1);
    EXPECT_EQ(port_.LastError(), EAGAIN) << "the reply ended by silence";
}

// closeAfter makes the server close right after sending instead of waiting; ok is what Receive
// should return.
struct ReplyCase {
    const char* name;
    QByteArray reply;
    bool closeAfter;
    bool ok;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses the fixture's Serve and sent_ with a ReplyCase as the parameter.
class TcpReplyTest : public TcpPrinterPortTest, public testing::WithParamInterface<ReplyCase> {};

// Each case sends one reply and then closes or waits. Only a complete block makes Receive true and
// leaves exactly one item.
TEST_P(TcpReplyTest, ReplyEndsBySilenceOrClose) {
    const ReplyCase c = GetParam();
    Serve([this, c](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, c.reply);
        sent_.Add();
        if (!c.closeAfter)
            LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    // A read that fails does so whenever the bytes come; a flood only fits the socket while it is read.
    if (c.ok) {
        ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    }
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

// The handler answers two requests on one connection; after the second Receive, only the new block
// is left.
TEST_F(TcpPrinterPortTest, ReplyItemsAreClearedByTheNextReceive) {
    Serve([this](int fd) {
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, DeviceReply);
        sent_.Add();
        LoopbackServer::ReadRequest(fd);
        LoopbackServer::SendAll(fd, "@PJL INFO IWATCPIP\r\nIP=7F000001\r\n\f");
        sent_.Add();
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
    ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    ASSERT_TRUE(port_.Receive());
    ASSERT_TRUE(port_.SendCommand(QStringLiteral("@PJL INFO IWATCPIP\r\n")));
    ASSERT_TRUE(sent_.WaitFor(2)) << "the loopback printer never answered the second request";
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
        // A name the resolver does not know is skipped.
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
    // A throwaway listener checks whether ::1 can be bound at all.
    if (!LoopbackServer("::1", [](int) {}).Listening())
        GTEST_SKIP() << "no IPv6 loopback: nothing can listen on ::1 here";
    Serve(Answer(DeviceReply), "::1"); // the listener takes IPv6 only
    int replies = 0;
    for (const QString& host : Ipv6OnlyHosts()) {
        SCOPED_TRACE(host.toStdString());
        ASSERT_TRUE(port_.Connect(host));
        ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(DeviceQuery)));
        // Each host gets a new connection that the handler answers, so the expected count grows by
        // one per host.
        ASSERT_TRUE(sent_.WaitFor(++replies)) << "the loopback printer never answered";
        EXPECT_TRUE(port_.Receive());
        port_.Disconnect();
    }
}

// With the listener gone, every host fails and none leaves the port connected: the refused
// address, an empty name, a name with an embedded NUL, and an unresolvable name. Send and receive
// then fail as well.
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

// Empty, zero, above 65535, or not wholly numeric, the setting falls back to 9100; a valid number
// is used as it stands.
TEST(TcpPrinterPortServiceTest, PortSettingFallsBackTo9100) {
    for (const auto& [setting, service] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "9100"}, {"19100", "19100"}, {"0", "9100"}, {"70000", "9100"}, {"91x", "9100"}}) {
        qputenv("TAVO_PJL_PORT", setting);
        EXPECT_EQ(TcpPrinterPort::Service(), QByteArray(service)) << setting;
    }
}

// Hosts of 1023 and 256 characters, and an empty host, all give nullopt.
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
