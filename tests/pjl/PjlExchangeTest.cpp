/*
 * Pins down how PjlExchange turns a printer's reply text into key/value items and how it wraps an
 * outgoing command. A table of replies is fed to SetReplyText with clearing on, and each case
 * compares the success flag and the resulting items. The replies are split into blocks ended by
 * form feeds, and each block's echo line becomes the key. Further tests check that ParseReply and
 * SetReplyText without clearing add to earlier items, and that Frame surrounds a command with exit
 * sequences and keeps both forms of it.
 */
#include "toolbox/comm/pjl/PjlExchange.h"

#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Each reply block ends with a form feed, so every well-formed case ends with Ff.
const QString Ff = QStringLiteral("\f");
// Keys keep the echo line's CRLF, which is why the expected items use this whole string as the
// key.
const QString DeviceQuery = QStringLiteral("@PJL INFO IWADEVICE\r\n");

// When ok is false, items still lists what was kept from blocks that parsed before the failure.
struct ParseCase {
    const char* name;
    QString reply;
    bool ok;
    PjlReplyItems items;
};

// Makes gtest print the case's name rather than the raw reply text when a case fails.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseReplyTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseReplyTest, YieldsTheDocumentedItems) {
    PjlExchange exchange;
    // Passing true drops earlier items first, so Items holds only what this one reply yields.
    EXPECT_EQ(exchange.SetReplyText(GetParam().reply, true), GetParam().ok);
    EXPECT_EQ(exchange.Items(), GetParam().items);
}

// The inner CRLF stays in the value: only the final CRLF before the form feed is removed.
const QString TwoLines = QStringLiteral("MODEL=P7315ex Color Laser\r\nSERIAL=AB123");

INSTANTIATE_TEST_SUITE_P(
    Replies, ParseReplyTest,
    testing::Values(
        ParseCase{"OneBlockKeyIsEchoLineValueWithoutLastCrLf",
                  DeviceQuery + TwoLines + "\r\n" + Ff,
                  true,
                  {{DeviceQuery, TwoLines}}},
        ParseCase{"TwoBlocksInOrder",
                  DeviceQuery + "A=1\r\n" + Ff + "@PJL INFO IWATCPIP\r\nB=2\r\n" + Ff,
                  true,
                  {{DeviceQuery, "A=1"}, {"@PJL INFO IWATCPIP\r\n", "B=2"}}},
        ParseCase{"QuestionBodyFails", DeviceQuery + "?\r\n" + Ff, false, {}},
        ParseCase{"QuestionBodyAfterGoodBlockKeepsIt",
                  DeviceQuery + "A=1\r\n" + Ff + "@PJL INFO X\r\n?\r\n" + Ff + DeviceQuery + "B\r\n" + Ff,
                  false,
                  {{DeviceQuery, "A=1"}}},
        ParseCase{"FirstBlockWithoutFormFeedFails", DeviceQuery + "A=1\r\n", false, {}},
        ParseCase{"IncompleteBlockAfterCompleteOneSucceeds",
                  DeviceQuery + "A=1\r\n" + Ff + DeviceQuery + "B=2",
                  true,
                  {{DeviceQuery, "A=1"}}},
        ParseCase{"NoCrLfSucceedsWithoutItems", QStringLiteral("@PJL INFO IWADEVICE"), true, {}},
        ParseCase{"EqualsInEchoLineThenFormFeed",
                  QStringLiteral("@PJL DINQUIRE X=ON\r\n\f"),
                  true,
                  {{"@PJL DINQUIRE X", "ON\r\n"}}},
        ParseCase{"EqualsFirstGivesEmptyKey", QStringLiteral("=ON\r\n\f"), true, {{"", "ON\r\n"}}},
        ParseCase{"BodyReplacesEchoValue",
                  QStringLiteral("@PJL DINQUIRE X=ON\r\nOFF\r\n\f"),
                  true,
                  {{"@PJL DINQUIRE X", "OFF"}}},
        ParseCase{"EmptyBodyKeepsEmptyValue", DeviceQuery + "\r\n" + Ff, true, {{DeviceQuery, ""}}},
        ParseCase{"FormFeedRightAfterEchoGivesEmptyBody", DeviceQuery + Ff, true, {{DeviceQuery, ""}}},
        ParseCase{"BodyWithoutCrLfLosesItsLastTwoCharacters",
                  DeviceQuery + "ABCD" + Ff,
                  true,
                  {{DeviceQuery, "AB"}}},
        ParseCase{"TrailingTextWithoutCrLfIsIgnored",
                  DeviceQuery + "A\r\n" + Ff + "junk",
                  true,
                  {{DeviceQuery, "A"}}},
        ParseCase{"NulCharactersAreKept",
                  DeviceQuery + QString(2, QChar(0)) + "\r\n" + Ff,
                  true,
                  {{DeviceQuery, QString(2, QChar(0))}}},
        ParseCase{"OnlyFormFeeds", QStringLiteral("\f\f\f"), true, {}},
        ParseCase{"EmptyTextFails", QString(), false, {}}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

// Traces the item count: set with clearing gives 1, ParseReply on the same text appends a second
// copy (2), setting without clearing appends a third (3), and setting with clearing starts again
// at 1.
TEST(PjlExchangeTest, ParseAppendsWhileSetReplyTextCanClear) {
    PjlExchange exchange;
    const QString reply = DeviceQuery + "A=1\r\n" + Ff;
    ASSERT_TRUE(exchange.SetReplyText(reply, true));
    ASSERT_TRUE(exchange.ParseReply());
    EXPECT_EQ(exchange.Items().size(), 2);
    ASSERT_TRUE(exchange.SetReplyText(reply, false));
    EXPECT_EQ(exchange.Items().size(), 3);
    ASSERT_TRUE(exchange.SetReplyText(reply, true));
    EXPECT_EQ(exchange.Items().size(), 1);
    // An empty reply fails, yet with clearing on it still empties both the items and the stored
    // reply text.
    EXPECT_FALSE(exchange.SetReplyText(QString(), true));
    EXPECT_TRUE(exchange.Items().isEmpty());
    EXPECT_TRUE(exchange.ReplyText().isEmpty());
}

TEST(PjlExchangeTest, EmptyCommandFramesToEighteenBytes) {
    PjlExchange exchange;
    // Each exit sequence is 9 characters, so an empty command framed by two of them encodes to 18
    // bytes.
    const QByteArray wire = toAnsi(exchange.Frame(QString()));
    EXPECT_EQ(wire, QByteArray("\x1b%-12345X\x1b%-12345X"));
    EXPECT_EQ(wire.size(), 18);
}

TEST(PjlExchangeTest, FrameWrapsCommandAndRemembersBoth) {
    PjlExchange exchange;
    const QString framed = exchange.Frame(DeviceQuery);
    EXPECT_EQ(framed, QStringLiteral("\x1b%-12345X@PJL INFO IWADEVICE\r\n\x1b%-12345X"));
    // Frame keeps the unwrapped command and the framed string it returned, so both can be read
    // back later.
    EXPECT_EQ(exchange.RawCommand(), DeviceQuery);
    EXPECT_EQ(exchange.FramedCommand(), framed);
}

} // namespace
} // namespace tavo::toolbox
