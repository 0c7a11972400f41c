// A read ends as soon as every query has its block, over TCP and USB; anything else ends by the silence
// rule as before. The printer is scripted: a loopback TCP peer, and a USB device that hands out one piece
// per read (so the number of reads shows whether the reply ended at once or after the empty reads).
#include "LoopbackServer.h"
#include "platform/Timing.h"
#include "support/FakeSpooler.h"
#include "support/FakeUsb.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <gtest/gtest.h>
#include <thread>

namespace tavo::toolbox {
namespace {

using testing_support::FakeUsbProvider;
using testing_support::LoopbackServer;
using testing_support::SentReplies;

const QByteArray Device("@PJL INFO IWADEVICE\r\n");
const QByteArray Options("@PJL INFO IWAOPTIONS\r\n");
const QByteArray Lock("@PJL DINQUIRE IWAPANELLOCK\r\n");
const QByteArray DeviceBlock = Device + "SERVICETAG=7PX3K2Q\r\nFWVER=201404100000\r\n\f";
const QByteArray OptionsBlock = Options + "DUPLEX HDD\r\n\f";
const QByteArray LockBlock = Lock + "OFF\r\n\f";
const QByteArray Unsolicited("@PJL USTATUS DEVICE\r\nCODE=10001\r\n\f");

struct EndCase {
    const char* name;
    QByteArray command;
    QList<QByteArray> pieces; // what the printer sends, one piece after the other
    bool complete;            // ended because every block was there, not by silence
    bool parsed;
    int items;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

const EndCase Cases[] = {
    {"OneQueryOneBlock", Device, {DeviceBlock}, true, true, 1},
    {"FirstPieceEndsMidBlock", Device, {DeviceBlock.left(25), DeviceBlock.mid(25)}, true, true, 1},
    {"BlocksSplitAtTheirBoundary", Device + Options, {DeviceBlock, OptionsBlock}, true, true, 2},
    {"TwoQueriesAnsweredInOnePiece", Device + Options, {DeviceBlock + OptionsBlock}, true, true, 2},
    {"OneBlockMissing", Device + Options, {DeviceBlock}, false, true, 1},
    {"UnsolicitedBlockBeforeTheAnswer", Device, {Unsolicited + DeviceBlock}, false, true, 2},
    {"NotUnderstood", Device, {Device + "?\r\n\f"}, false, false, 0},
    {"CommandThatAsksNothing", "@PJL DEFAULT LANG=FRENCH\r\n", {DeviceBlock}, false, true, 1},
};

// TCP: 1.5 s of silence, 75 times the pieces' 20 ms gap: a busy machine may stretch the gap that much.
class TcpReplyEndTest : public testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { Timing::setScale(0.5); }

    void Serve(QList<QByteArray> pieces) {
        server_ = std::make_unique<LoopbackServer>("127.0.0.1", [this, pieces](int fd) {
            LoopbackServer::ReadRequest(fd);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds{20});
                LoopbackServer::SendAll(fd, pieces.at(i));
            }
            sent_.Add();
            LoopbackServer::WaitPeerClose(fd);
        });
        ASSERT_TRUE(server_->Listening());
        qputenv("TAVO_PJL_PORT", QByteArray::number(server_->Port()));
    }

    SentReplies sent_;
    std::unique_ptr<LoopbackServer> server_;
    TcpPrinterPort port_;
};

TEST_P(TcpReplyEndTest, EndsWhenEveryQueryHasItsBlock) {
    const EndCase& c = GetParam();
    Serve(c.pieces);
    ASSERT_TRUE(port_.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(c.command)));
    if (!c.complete) { // only the silence ends these: it counts from the last piece
        ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    }
    EXPECT_EQ(port_.Receive(), c.parsed);
    EXPECT_EQ(port_.LastReplyWasComplete(), c.complete);
    EXPECT_EQ(port_.LastError(), c.complete ? 0 : EAGAIN) << "0: ended complete; EAGAIN: ended by silence";
    EXPECT_EQ(port_.Exchange().ReplyText(), QString::fromLatin1(c.pieces.join()));
    EXPECT_EQ(port_.Exchange().Items().size(), c.items);
}

INSTANTIATE_TEST_SUITE_P(Replies, TcpReplyEndTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<EndCase>& param) {
                             return std::string(param.param.name);
                         });

class UsbReplyEndTest : public testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { Timing::setScale(0.001); }

    std::shared_ptr<FakeUsbProvider> provider_ = std::make_shared<FakeUsbProvider>();
    UsbPrinterPort port_{provider_, std::make_shared<testing_support::FakeSpooler>()};
};

TEST_P(UsbReplyEndTest, EndsWhenEveryQueryHasItsBlock) {
    const EndCase& c = GetParam();
    const auto device = provider_->Add(1);
    for (const QByteArray& piece : c.pieces)
        device->reads.append(piece);
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    ASSERT_TRUE(port_.SendCommand(QString::fromLatin1(c.command)));
    ASSERT_TRUE(port_.Receive());
    EXPECT_EQ(port_.LastReplyWasComplete(), c.complete);
    const qsizetype emptyReads = c.complete ? 0 : UsbPrinterPort::EmptyReadsPerReply;
    EXPECT_EQ(device->readCalls, c.pieces.size() + emptyReads) << "a complete reply needs no empty read";
    EXPECT_EQ(port_.Parse(), c.parsed);
    EXPECT_EQ(port_.Exchange().Items().size(), c.items);
    if (c.complete) {
        EXPECT_EQ(port_.Exchange().ReplyText(), QString::fromLatin1(c.pieces.join()));
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, UsbReplyEndTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<EndCase>& param) {
                             return std::string(param.param.name);
                         });

// What follows a complete reply is not lost and not mixed into it: the next read on the same connection gets
// it (a page's "read more"); closing the connection discards it.
TEST(ReplyLeftoverTest, BytesAfterACompleteReplyGoToTheNextReadOnTheSameConnection) {
    Timing::setScale(0.05); // 150 ms of silence ends the second read; its bytes are already there
    SentReplies sent;
    LoopbackServer server("127.0.0.1", [&sent](int fd) {
        for (int request = 0; request < 2; ++request) {
            if (LoopbackServer::ReadRequest(fd).isEmpty())
                return;
            LoopbackServer::SendAll(fd, LockBlock + Unsolicited);
            sent.Add();
        }
        LoopbackServer::WaitPeerClose(fd);
    });
    ASSERT_TRUE(server.Listening());
    qputenv("TAVO_PJL_PORT", QByteArray::number(server.Port()));
    TcpPrinterPort port;
    ASSERT_TRUE(port.Connect(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(port.SendCommand(QString::fromLatin1(Lock)));
    ASSERT_TRUE(sent.WaitFor(1)) << "the loopback printer never answered";
    ASSERT_TRUE(port.Receive());
    EXPECT_EQ(port.Exchange().ReplyText(), QString::fromLatin1(LockBlock));
    ASSERT_TRUE(port.Receive()) << "the next read starts with what followed";
    EXPECT_FALSE(port.LastReplyWasComplete());
    EXPECT_EQ(port.Exchange().ReplyText(), QString::fromLatin1(Unsolicited));

    ASSERT_TRUE(port.SendCommand(QString::fromLatin1(Lock)));
    ASSERT_TRUE(sent.WaitFor(2)) << "the loopback printer never answered the second request";
    ASSERT_TRUE(port.Receive());
    port.Disconnect();
    ASSERT_TRUE(port.Connect(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(port.Receive()) << "a new connection starts empty";
    EXPECT_TRUE(port.Exchange().ReplyText().isEmpty());
}

TEST(ReplyLeftoverTest, UsbKeepsWhatFollowsACompleteReplyUntilTheHandleCloses) {
    Timing::setScale(0.001);
    const auto provider = std::make_shared<FakeUsbProvider>();
    const auto device = provider->Add(1);
    device->reads = {LockBlock + Unsolicited};
    UsbPrinterPort port(provider, std::make_shared<testing_support::FakeSpooler>());
    ASSERT_TRUE(port.Open(QStringLiteral("USB001")));
    ASSERT_TRUE(port.SendCommand(QString::fromLatin1(Lock)));
    ASSERT_TRUE(port.Receive());
    EXPECT_EQ(port.Exchange().ReplyText(), QString::fromLatin1(LockBlock));
    ASSERT_TRUE(port.Receive());
    EXPECT_EQ(port.Exchange().ReplyText(), QString::fromLatin1(Unsolicited));

    device->reads = {LockBlock + Unsolicited};
    device->readCalls = 0;
    ASSERT_TRUE(port.SendCommand(QString::fromLatin1(Lock)));
    ASSERT_TRUE(port.Receive());
    port.Close();
    device->reads.clear();
    ASSERT_TRUE(port.Reopen());
    ASSERT_TRUE(port.Receive());
    EXPECT_TRUE(port.Exchange().ReplyText().isEmpty()) << "closing discards what was kept";
}

} // namespace
} // namespace tavo::toolbox
