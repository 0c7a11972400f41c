/*
 * Tests for the parser of tab-separated string tables, in which each line is a decimal id, a tab
 * and an escaped UTF-8 text, and comment lines starting with '#', blank lines and a leading byte
 * order mark are skipped. Each test feeds bytes to StringTable::parse, which collects errors with
 * their line numbers in a list. The result is then queried through find, text, contains and ids.
 * The last test feeds escape output back through parse to check the round trip.
 */
#include "platform/strings/StringTable.h"

#include <gtest/gtest.h>
#include <string>

namespace tavo {
namespace {

QString parsedText(QByteArrayView file, int id) {
    QList<StringTableError> errors;
    const StringTable table = StringTable::parse(file, &errors);
    // value(0) gives a default-constructed error when the list is empty, so the streamed message
    // is valid on success too.
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).message.toStdString();
    const std::optional<QString> text = table.find(id);
    EXPECT_TRUE(text.has_value());
    return text.value_or(QStringLiteral("<missing>"));
}

TEST(StringTableParse, KeepsTextsExactlyIncludingEscapesAndTrailingBlanks) {
    struct Case {
        const char* line;
        QString expected;
    };
    // Each C string is the raw file line, so "\\r" is a backslash and an r in the file, which
    // decodes to a carriage return. "\\\\r" decodes to one backslash followed by a plain r, and a
    // '#' after the tab is ordinary text.
    const Case cases[] = {
        {"7852\tRestart.\\rDo you?", QStringLiteral("Restart.\rDo you?")},
        {"7860\tThere is no file. ", QStringLiteral("There is no file. ")},
        {"1\t  lead and trail  ", QStringLiteral("  lead and trail  ")},
        {"2\ta\\nb\\tc\\\\d", QStringLiteral("a\nb\tc\\d")},
        {"3\t\\\\r stays a backslash and r", QStringLiteral("\\r stays a backslash and r")},
        {"5\t", QString()},
        {"6\t&Apply %s of %d", QStringLiteral("&Apply %s of %d")},
        {"7\tGr\xC3\xBC\xC3\x9F"
         "e \xE2\x80\x94 \xC2\xB0",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x80\x94 \xC2\xB0")},
        {"8\t# not a comment inside a text", QStringLiteral("# not a comment inside a text")},
    };
    for (const Case& c : cases) {
        const QByteArray line(c.line);
        // The id is the digits before the first tab, so "7852\tRestart..." is looked up as 7852.
        const int id = line.left(line.indexOf('\t')).toInt();
        EXPECT_EQ(parsedText(line, id), c.expected) << c.line;
    }
}

TEST(StringTableParse, SkipsCommentsBlankLinesAndByteOrderMarkAndReadsALastLineWithoutNewline) {
    // The commented "# 7001" line must not become an entry, or the real 7001 would be reported as
    // a duplicate. The last line has no newline and must still be read.
    const QByteArray file = "\xEF\xBB\xBF# header\n\n7000\tOK\n# 7001\tnot an entry\n7001\tCancel";
    QList<StringTableError> errors;
    const StringTable table = StringTable::parse(file, &errors);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(table.ids(), (QList<int>{7000, 7001}));
    EXPECT_EQ(table.text(7000), QStringLiteral("OK"));
    EXPECT_EQ(table.text(7001), QStringLiteral("Cancel"));
}

TEST(StringTableParse, ReportsEachMalformedLineWithItsNumberAndKeepsTheGoodOnes) {
    struct Case {
        const char* line;
        const char* messagePart;
    };
    // Signs, blanks, letters, an empty id and anything above 65535 are rejected as ids. A CRLF
    // line ending leaves a raw '\r', which is reported like any other control character.
    const Case cases[] = {
        {"abc\tText", "bad string id"},
        {"70a0\tText", "bad string id"},
        {"-1\tText", "bad string id"},
        {"+7\tText", "bad string id"},
        {" 7\tText", "bad string id"},
        {"\tText", "bad string id"},
        {"65536\tText", "bad string id"},
        {"123456\tText", "bad string id"},
        {"7000 Text without a tab", "no tab"},
        {"7000", "no tab"},
        {"7000\tA\\qB", "unknown escape"},
        {"7000\tA\\\"B", "unknown escape"},
        {"7000\tends in a backslash\\", "backslash at the end"},
        {"7000\tcarriage return from a CRLF file\r", "raw control character"},
        {"7000\ta\traw tab", "raw control character"},
        {"7000\tnot UTF-8 \xFF\xFE", "UTF-8"},
    };
    for (const Case& c : cases) {
        // The bad line is always the third line, behind a comment and a good entry, so the
        // reported line must be 3; this shows comment lines are counted. Good entries on both
        // sides show parsing goes on after an error.
        const QByteArray file = QByteArray("# first\n1\tgood before\n") + c.line + "\n2\tgood after\n";
        QList<StringTableError> errors;
        const StringTable table = StringTable::parse(file, &errors);
        ASSERT_EQ(errors.size(), 1) << c.line;
        EXPECT_EQ(errors[0].line, 3) << c.line;
        EXPECT_TRUE(errors[0].message.contains(QLatin1String(c.messagePart)))
            << c.line << " -> " << errors[0].message.toStdString();
        EXPECT_EQ(table.ids(), (QList<int>{1, 2})) << c.line;
    }
}

TEST(StringTableParse, ADuplicateIdIsAnErrorAndTheFirstTextWins) {
    QList<StringTableError> errors;
    const StringTable table = StringTable::parse("7824\tTool Box\n7000\tOK\n7824\tOther\n", &errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_TRUE(errors[0].message.contains(QLatin1String("duplicate")));
    EXPECT_EQ(table.text(7824), QStringLiteral("Tool Box"));
}

// Ids 0 and 65535 are the two ends of the accepted range, and "007" is read as decimal 7.
TEST(StringTableParse, TheHighestIdAndIdZeroAreAccepted) {
    EXPECT_EQ(parsedText("65535\tlast", 65535), QStringLiteral("last"));
    EXPECT_EQ(parsedText("0\tfirst", 0), QStringLiteral("first"));
    EXPECT_EQ(parsedText("007\tleading zeros", 7), QStringLiteral("leading zeros"));
}

// find tells an absent id (nullopt) from a present empty text, while text returns an empty string
// for both, so only find or contains can tell them apart.
TEST(StringTableLookup, AMissingIdIsAbsentWhileAnEmptyTextIsPresent) {
    const StringTable table = StringTable::parse("5\t\n");
    EXPECT_EQ(table.find(5), std::optional<QString>(QString()));
    EXPECT_FALSE(table.find(6).has_value());
    EXPECT_TRUE(table.text(6).isEmpty());
    EXPECT_FALSE(table.contains(6));
}

TEST(StringTableEscape, WritesTextsThatParseBackUnchanged) {
    const QString texts[] = {
        QStringLiteral("Restart printer.\rDo you want to restart printer?"),
        QStringLiteral("trailing blank "),
        QStringLiteral("back\\slash, \\r literally, tab\tand\nnewline"),
        QString::fromUtf8("\xC3\x86\xC3\x98\xC3\x85 \xC2\xB0"),
        QString(),
    };
    for (const QString& text : texts) {
        // The escaped text must contain no newline, since a raw one would split the entry. It must
        // also parse back identical, with a literal backslash-r kept distinct from a carriage
        // return.
        const QByteArray line = "42\t" + StringTable::escape(text);
        EXPECT_EQ(line.count('\n'), 0);
        EXPECT_EQ(parsedText(line, 42), text) << line.toStdString();
    }
}

} // namespace
} // namespace tavo
