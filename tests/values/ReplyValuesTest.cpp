// Query tables and the reading of replies: the read request, the completeness check, value extraction.
#include "QtPrinting.h"
#include "toolbox/ui/values/QueryTable.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Each row pairs a query line with the keys its reply block must hold; the second row's only key
// is its own query line.
constexpr QueryRow deviceAndLanguage[] = {
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG=", u"SERIALNUM="}},
    {u"@PJL DINQUIRE LANG\r\n", {u"@PJL DINQUIRE LANG\r\n"}},
};
// A table that ends early: rows after the empty query line are never sent.
constexpr QueryRow endsEarly[] = {
    {u"@PJL INFO IWAOPTIONS\r\n", {}},
    {u"", {}},
    {u"@PJL INFO IWATCPIP\r\n", {u"IPMODE="}},
};

// The request is the query lines joined in table order, stopping at the first row with an empty
// query; an empty table gives an empty text.
TEST(QueryTables, TheReadRequestIsEveryQueryLineUpToTheEndRow) {
    EXPECT_EQ(BuildQueryText(deviceAndLanguage), "@PJL INFO IWADEVICE\r\n@PJL DINQUIRE LANG\r\n");
    EXPECT_EQ(BuildQueryText(endsEarly), "@PJL INFO IWAOPTIONS\r\n");
    EXPECT_EQ(BuildQueryText({}), "");
}

// Per the cases, a block answers a row when its key equals the query line, CR LF included, without
// regard to case. Its value must then hold each required key in exact case. Block order does not
// matter, and of two blocks for one query only the first is checked.
TEST(QueryTables, AReplyIsCompleteWhenEveryQueryHasItsBlockAndKeys) {
    const PjlReplyItem device{"@PJL INFO IWADEVICE\r\n", "SERVICETAG=7PX3K2Q\r\nSERIALNUM=TV1"};
    const PjlReplyItem language{"@PJL DINQUIRE LANG\r\n", "ENGLISH"};
    struct Case {
        const char* what;
        PjlReplyItems items;
        bool complete;
    };
    const Case cases[] = {
        {"all blocks and keys", {device, language}, true},
        {"blocks in another order", {language, device}, true},
        {"query echoed in another case", {{"@pjl info iwadevice\r\n", device.value}, language}, true},
        {"a block missing", {device}, false},
        {"no blocks at all", {}, false},
        {"a key missing", {{device.key, "SERVICETAG=7PX3K2Q"}, language}, false},
        {"a key in another case", {{device.key, "servicetag=7PX3K2Q\r\nSERIALNUM=TV1"}, language}, false},
        {"presence only: an empty block will do", {device, {language.key, ""}}, true},
        {"query line without its CR LF", {{"@PJL INFO IWADEVICE", device.value}, language}, false},
        // Duplicated blocks: the first one decides.
        {"first of two blocks incomplete", {{device.key, "SERVICETAG=7PX3K2Q"}, device, language}, false},
        {"first of two blocks complete", {device, {device.key, ""}, language}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReplyComplete(c.items, deviceAndLanguage), c.complete) << c.what;
    // An empty table, or one that starts at the end row, asks for nothing, so no items suffice;
    // the full endsEarly table still needs its first block.
    EXPECT_TRUE(IsReplyComplete({}, {}));
    EXPECT_TRUE(IsReplyComplete({}, std::span(endsEarly).subspan(1)));
    EXPECT_FALSE(IsReplyComplete({}, endsEarly));
}

// A key counts only at the start of the text or just after a terminator, and the value runs to the
// next terminator or the end of the text. An empty terminator takes the whole rest, and an empty
// key or text finds nothing.
TEST(QueryTables, ExtractValueTakesTheKeyOnlyWhereALineBegins) {
    const QString tcpip = "IPMODE=DHCP\r\nIPADDRESS=c0a80001";
    const QString overLong(64 * 1024, u'7');
    struct Case {
        const char* what;
        QString text;
        QString key;
        QString terminator;
        QString value;
    };
    const Case cases[] = {
        {"last line without CR LF", tcpip, "IPADDRESS=", "\r\n", "c0a80001"},
        {"first line", tcpip, "IPMODE=", "\r\n", "DHCP"},
        {"missing key", tcpip, "SNMADDRESS=", "\r\n", ""},
        {"key in another case", tcpip, "ipmode=", "\r\n", ""},
        // The key also ends a longer key on an earlier line: only the line that begins with it counts.
        {"longer key first", "VSIPADDRESS=\"::\"\r\nIPADDRESS=c0a80164", "IPADDRESS=", "\r\n", "c0a80164"},
        {"only inside a longer key", "VSIPADDRESS=\"::\"\r\nIPMODE=DHCP", "IPADDRESS=", "\r\n", ""},
        {"inside a value", "NAME=X IPADDRESS=1\r\nIPADDRESS=2", "IPADDRESS=", "\r\n", "2"},
        {"line broken by LF alone", "A=1\nIPADDRESS=0a000001\n", "IPADDRESS=", "\n", "0a000001"},
        {"line broken by CR alone", "A=1\rIPADDRESS=0a000002\r", "IPADDRESS=", "\r", "0a000002"},
        {"duplicated key: the first wins", "A=1\r\nA=2\r\n", "A=", "\r\n", "1"},
        {"empty value", "A=\r\nB=2", "A=", "\r\n", ""},
        {"embedded CR stays in the value", "A=1\r2\r\nB=3", "A=", "\r\n", "1\r2"},
        {"embedded NUL stays in the value", QString("A=1") + QChar(0) + "2\r\nB", "A=", "\r\n",
         QString("1") + QChar(0) + "2"},
        {"over-long value", "A=" + overLong + "\r\nB=1", "A=", "\r\n", overLong},
        {"no terminator given: to the end", "A=1\r\nB=2", "A=", "", "1\r\nB=2"},
        {"empty text", "", "A=", "\r\n", ""},
        {"empty key", "A=1", "", "\r\n", ""},
    };
    // The terminator also decides where lines begin, so with CR LF a lone CR or NUL stays inside
    // the value.
    for (const Case& c : cases)
        EXPECT_EQ(ExtractValue(c.text, c.key, c.terminator), c.value) << c.what;
}

} // namespace
} // namespace tavo::toolbox
