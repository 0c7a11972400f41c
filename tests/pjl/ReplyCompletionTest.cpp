// When a reply is complete by its structure: the rule that lets a read end without waiting for silence.
#include "toolbox/comm/pjl/ReplyCompletion.h"

#include "toolbox/comm/pjl/PjlExchange.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Echo lines with their CRLF, as ExpectedEchoLines returns them and as the printer echoes them.
const QString Device = QStringLiteral("@PJL INFO IWADEVICE\r\n");
const QString Options = QStringLiteral("@PJL INFO IWAOPTIONS\r\n");
const QString Lock = QStringLiteral("@PJL DINQUIRE IWAPANELLOCK\r\n");

// Builds one well-formed block: the echo line, a body, then CRLF and the form feed that ends it.
QString Block(const QString& echo, const QString& body) {
    return echo + body + QStringLiteral("\r\n\f");
}

TEST(ReplyCompletionTest, QueriesAreTheLinesAnsweredWithOneBlock) {
    // Only the query lines are picked. The lowercase dinquire still counts, a bare LF is turned
    // into CRLF, and the last line gets a CRLF although it has none. DEFAULT, REBOOT, INFOX and a
    // line lacking "@PJL" are left out.
    const QString command = QStringLiteral("@PJL INFO IWADEVICE\r\n"
                                           "@PJL DEFAULT LANG=FRENCH\r\n"
                                           "@pjl dinquire LANG\r\n"
                                           "@PJL INQUIRE TIMEOUT\n"
                                           "@PJL ECHO hello\r\n"
                                           "@PJL IWAPWD PNLENCRYPTPWD=\"AAAA\"\r\n"
                                           "@PJL REBOOT\r\n"
                                           "@PJL INFOX\r\n"
                                           "INFO IWADEVICE\r\n"
                                           "@PJL INFO IWAOPTIONS");
    const QStringList expected{Device,
                               QStringLiteral("@pjl dinquire LANG\r\n"),
                               QStringLiteral("@PJL INQUIRE TIMEOUT\r\n"),
                               QStringLiteral("@PJL ECHO hello\r\n"),
                               QStringLiteral("@PJL IWAPWD PNLENCRYPTPWD=\"AAAA\"\r\n"),
                               Options};
    EXPECT_EQ(ReplyCompletion::ExpectedEchoLines(command), expected);
    // With nothing expected, CompleteLength gives -1 for any text, so an empty command never ends
    // a read early.
    EXPECT_TRUE(ReplyCompletion::ExpectedEchoLines(QString()).isEmpty()) << "the keep-alive asks nothing";
    EXPECT_TRUE(ReplyCompletion::ExpectedEchoLines(QStringLiteral("@PJL DEFAULT LANG=FRENCH\r\n")).isEmpty());
}

// The expected list gives the query echo lines in the order their blocks must arrive.
struct CompletionCase {
    const char* name;
    QStringList expected;
    QString text;
    qsizetype length; // -1: not complete
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

class CompleteLengthTest : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompleteLengthTest, EndsOnlyWhenEveryQueryHasItsBlock) {
    const CompletionCase& c = GetParam();
    // A length is returned only when the text starts with one block per expected line, in the same
    // order. A "?" body, a foreign block first, or a block missing its form feed all give -1.
    const qsizetype length = ReplyCompletion::CompleteLength(c.text, c.expected);
    EXPECT_EQ(length, c.length);
    if (length < 0)
        return;
    // What the rule calls complete parses into exactly one item per query, keyed by its query line.
    PjlExchange exchange;
    // Only the prefix that is called complete is parsed, so bytes after it, such as an unsolicited
    // status block, cannot add items.
    ASSERT_TRUE(exchange.SetReplyText(c.text.left(length), true));
    ASSERT_EQ(exchange.Items().size(), c.expected.size());
    for (qsizetype i = 0; i < c.expected.size(); ++i) {
        const QString& query = c.expected.at(i);
        // PjlExchange splits an echo line holding "=" at that sign, so the IWAPWD echo's key is
        // the text before "=". The second test accepts that form of key.
        EXPECT_TRUE(exchange.Items().at(i).key == query ||
                    query.startsWith(exchange.Items().at(i).key + u'='))
            << "item " << i;
    }
}

// Its body has two lines, so the inner CRLF must not be taken for the end of the block.
const QString DeviceBlock = Block(Device, QStringLiteral("SERVICETAG=7PX3K2Q\r\nFWVER=201404100000"));
const QString OptionsBlock = Block(Options, QStringLiteral("DUPLEX HDD"));
// A block no query asked for. Put first it makes the reply incomplete, and put after the reply it
// is left out of the length.
const QString Unsolicited = Block(QStringLiteral("@PJL USTATUS DEVICE\r\n"), QStringLiteral("CODE=10001"));

INSTANTIATE_TEST_SUITE_P(
    Replies, CompleteLengthTest,
    testing::Values(
        CompletionCase{"OneBlock", {Device}, DeviceBlock, DeviceBlock.size()},
        CompletionCase{"TwoQueriesInOnePiece",
                       {Device, Options},
                       DeviceBlock + OptionsBlock,
                       DeviceBlock.size() + OptionsBlock.size()},
        CompletionCase{"FirstPieceEndsMidBlock", {Device}, DeviceBlock.left(30), -1},
        CompletionCase{"FormFeedMissing", {Device}, DeviceBlock.chopped(1), -1},
        CompletionCase{"SecondBlockMissing", {Device, Options}, DeviceBlock, -1},
        CompletionCase{"SecondBlockHalfThere", {Device, Options}, DeviceBlock + OptionsBlock.left(25), -1},
        CompletionCase{"NotUnderstood", {Device}, Block(Device, QStringLiteral("?")), -1},
        CompletionCase{
            "SecondNotUnderstood", {Device, Options}, DeviceBlock + Block(Options, QStringLiteral("?")), -1},
        CompletionCase{"UnsolicitedBlockFirst", {Device}, Unsolicited + DeviceBlock, -1},
        CompletionCase{"BlocksInAnotherOrder", {Device, Options}, OptionsBlock + DeviceBlock, -1},
        CompletionCase{
            "EchoOfAnotherLine", {Device}, Block(QStringLiteral("@PJL INFO IWADEVICES\r\n"), "A=1"), -1},
        CompletionCase{"BytesAfterTheReplyAreNotPartOfIt",
                       {Lock},
                       Block(Lock, "OFF") + Unsolicited,
                       Block(Lock, "OFF").size()},
        CompletionCase{"EchoWithEmptyBody",
                       {QStringLiteral("@PJL ECHO x\r\n")},
                       QStringLiteral("@PJL ECHO x\r\n\f"),
                       14},
        CompletionCase{"EchoHoldingAnEqualsSign",
                       {QStringLiteral("@PJL IWAPWD PNLENCRYPTPWD=\"QQ\"\r\n")},
                       Block(QStringLiteral("@PJL IWAPWD PNLENCRYPTPWD=\"QQ\"\r\n"), "RESULT=OK"),
                       44},
        CompletionCase{"NothingExpected", {}, DeviceBlock, -1},
        CompletionCase{"EmptyText", {Device}, QString(), -1}),
    [](const testing::TestParamInfo<CompletionCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace tavo::toolbox
