// The status text, its remedy and the advice line, in English.
#include "statuswindow/interpret/StatusText.h"

#include "platform/strings/StringTables.h"
#include "statuswindow/res/StatusWindowStrings.h"
#include "tests/app/QtPrinting.h"

#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// High part in the upper 16 bits; Code(16, 316) prints as "016-316".
constexpr std::uint32_t Code(std::uint32_t high, std::uint32_t low) {
    return (high << 16) | low;
}

// Built on the first call and shared by every test in this file.
const TextSource& English() {
    static const TextSource texts = StatusWindowTexts(1033);
    return texts;
}

struct TextCase {
    const char* name;
    // Status code, error code, detail, paper request and the colour toner flag, in that order.
    StatusTextInput input;
    int messageId;
    const char16_t* text;
    // Compared with the English text stored under this id, not with a literal.
    int remedyId; // 0: no remedy shown
};

// 0xFFFFFFFF means no value, both as a detail and as an error code.
constexpr std::uint32_t none = 0xFFFFFFFFu;

// When a code is listed, its entry's message and remedy show with the code, and a detail follows
// in lowercase hex ("-1f"). On record 8, an unlisted code shows the default message, the code and
// remedy 2007, and a detail follows as "0x%08X" ("-0x00000ABC"). Parts of 0 or 255 high, or 255 or
// 65535 low, count as no code there: the text is shown with no code and no remedy. Other records
// show only their default for unlisted codes. Status 0, 42 and -1 give nothing.
const TextCase textCases[] = {
    {"printer error with its code", {8, Code(16, 316), 0, {}, false}, 2175, u"Printer error.\n016-316", 2176},
    {"code followed by the detail in lowercase hex",
     {8, Code(16, 316), 0x1F, {}, false},
     2175,
     u"Printer error.\n016-316-1f",
     2176},
    {"detail 0xFFFFFFFF is no detail",
     {8, Code(16, 316), none, {}, false},
     2175,
     u"Printer error.\n016-316",
     2176},
    {"unlisted printer error, high 16 bits 255",
     {8, Code(255, 1), 0x1F, {}, false},
     2006,
     u"Printer error.",
     0},
    {"unlisted printer error, high 16 bits 0", {8, Code(0, 5), 0, {}, false}, 2006, u"Printer error.", 0},
    {"unlisted printer error, low 16 bits 65535",
     {8, Code(32, 65535), 0, {}, false},
     2006,
     u"Printer error.",
     0},
    {"unlisted printer error, low 16 bits 255", {8, Code(32, 255), 0, {}, false}, 2006, u"Printer error.", 0},
    {"error code 0xFFFFFFFF", {8, none, none, {}, false}, 2006, u"Printer error.", 0},
    {"unlisted printer error with a real code",
     {8, Code(32, 5), 0, {}, false},
     2006,
     u"Printer error.\n032-005",
     2007},
    {"unlisted printer error with a detail",
     {8, Code(32, 5), 0xABC, {}, false},
     2006,
     u"Printer error.\n032-005-0x00000ABC",
     2007},
    {"code parts beyond three digits",
     {8, Code(1000, 65534), 0, {}, false},
     2006,
     u"Printer error.\n1000-65534",
     2007},
    {"listed cover", {9, Code(77, 300), 0, {}, false}, 2009, u"The Front Cover is open.\n077-300", 2010},
    {"unlisted cover: default only, never the printer error rule",
     {9, Code(32, 5), 7, {}, false},
     2008,
     u"The cover is open.",
     0},
    {"empty code table", {14, Code(16, 316), 0, {}, false}, 2052, u"The CTD sensor is dirty.", 0},
    {"listed code without a remedy",
     {17, Code(91, 400), 0, {}, false},
     2356,
     u"It is time to replace the Waste Toner Box soon.\n091-400",
     0},
    {"not a genuine toner",
     {39, Code(193, 700), 0x55, {}, false},
     2465,
     u"Ready to print.\rHowever, the installed toner is not a genuine product.",
     0},
    {"ready", {39, Code(193, 701), 0, {}, false}, 2144, u"Ready to print.", 0},
    {"printing while a colour toner is out", {32, 0, 0, {}, true}, 2132, u"Printing...", 0},
    {"printing", {32, 0, 0, {}, false}, 2131, u"Printing...", 0},
    {"ready ignores the toner colour flag", {39, 0, 0, {}, true}, 2144, u"Ready to print.", 0},
    {"no status", {41, Code(16, 316), 0, {}, false}, 2999, u"Cannot get printer status.", 0},
    {"record 0 has no text", {0, 0, 0, {}, false}, 0, u"", 0},
    {"a status code beyond the table", {42, 0, 0, {}, false}, 0, u"", 0},
    {"a negative status code", {-1, 0, 0, {}, false}, 0, u"", 0},
};

// One SCOPED_TRACE per row, so a failure names the case.
TEST(ComposeText, GivesTheTextAndRemedy) {
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        const StatusText result = ComposeStatusText(c.input, English());
        EXPECT_EQ(result.messageId, c.messageId);
        EXPECT_EQ(result.text, QString::fromUtf16(c.text));
        EXPECT_EQ(result.remedyId, c.remedyId);
        if (c.remedyId == 0)
            EXPECT_TRUE(result.remedy.isEmpty());
        else
            EXPECT_EQ(result.remedy, *findStatusWindowText(1033, c.remedyId));
        // errorCode always formats the raw input, even when the text does not show the code.
        EXPECT_EQ(result.errorCode, FormatErrorCode(c.input.hwError));
    }
}

struct PaperCase {
    const char* name;
    int statusCode;
    // Must be a code listed for the status, so that its remedy is a paper template.
    std::uint32_t hwError;
    PaperRequest paper;
    const char16_t* remedy;
};

// Tray 2001 is named MPF. Only bits 0..1 of the orientation count, and 2 gives the rotated size
// name: 0xFE rotates, 3 does not. Codes outside the tables, and size 0, read as "Unknown".
const PaperCase paperCases[] = {
    {"tray 1, A4 plain",
     19,
     Code(24, 910),
     {1, 9, 0, 0},
     u"Set the specified paper in Tray 1. \rPaper size: A4 (210x297mm)\rPaper type:  Plain"},
    {"MPF, rotated Monarch, a type without text",
     27,
     Code(24, 969),
     {2001, 37, 35, 2},
     u"Set the specified paper in MPF. \rPaper size: Monarch Env. L (7.5x3.9\") \rPaper type:  "},
    {"only bits 0..1 of the orientation count",
     18,
     Code(24, 966),
     {2, 27, 42, 0xFE},
     u"Set the specified paper in Tray 2. \rPaper size: DL Env. L (220x110mm)\rPaper type:  Color S2"},
    {"orientation 3 is not rotated",
     18,
     Code(24, 966),
     {2, 27, 4, 3},
     u"Set the specified paper in Tray 2. \rPaper size: DL Env. (110x220mm)\rPaper type:  Recycled"},
    {"codes outside the tables",
     18,
     Code(24, 965),
     {1, 0xFFFF, 0xFF, 0xFF},
     u"Set the specified paper in Tray 1. \rPaper size: Unknown\rPaper type:  Unknown"},
    {"size 0 is not a size",
     19,
     Code(24, 914),
     {2001, 0, 46, 0},
     u"Set the specified paper in MPF. \rPaper size: Unknown \rPaper type:  Unknown"},
};

TEST(PaperRemedy, NamesTheRequestedPaper) {
    for (const PaperCase& c : paperCases) {
        SCOPED_TRACE(c.name);
        const StatusText result = ComposeStatusText({c.statusCode, c.hwError, 0, c.paper, false}, English());
        EXPECT_EQ(result.remedy, QString::fromUtf16(c.remedy));
    }
}

// Same status and paper in every language. The remedy must hold that language's texts 4002 and
// 4101 for size 9 and type 0, with no placeholder left.
TEST(PaperRemedy, EveryLanguageFillsBothPlaceholders) {
    for (const StringLanguage& language : stringLanguages) {
        // Texts are built fresh for each language rather than taken from the cached English
        // source.
        const StatusText result = ComposeStatusText({27, Code(24, 966), 0, {2, 9, 0, 0}, false},
                                                    StatusWindowTexts(language.languageId));
        const QString a4 = *findStatusWindowText(language.languageId, 4002);
        const QString plain = *findStatusWindowText(language.languageId, 4101);
        EXPECT_TRUE(result.remedy.contains(a4)) << language.fileStem;
        EXPECT_TRUE(result.remedy.contains(plain)) << language.fileStem;
        EXPECT_FALSE(result.remedy.contains(QStringLiteral("%s"))) << language.fileStem;
    }
}

// "%s" is replaced by the arguments in order. An argument containing "%s" goes in as is and is not
// filled again. A missing argument leaves empty text, extra arguments are dropped, and a lone "%"
// or "%d" stays.
TEST(FillPlaceholders, TakesArgumentsInTurnWithoutRescanningThem) {
    const struct {
        const char16_t* templ;
        QStringList arguments;
        const char16_t* expected;
    } cases[] = {
        {u"a %s b %s c", {S(u"1"), S(u"2")}, u"a 1 b 2 c"}, {u"%s%s", {S(u"%s"), S(u"x")}, u"%sx"},
        {u"%s and %s", {S(u"only")}, u"only and "},         {u"no placeholder", {S(u"x")}, u"no placeholder"},
        {u"100% sure %", {S(u"x")}, u"100% sure %"},        {u"%d stays", {S(u"x")}, u"%d stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillPlaceholders(QString::fromUtf16(c.templ), c.arguments), QString::fromUtf16(c.expected));
}

// Each half in decimal, padded to three digits but never cut: 0xFFFFFFFF gives "65535-65535".
TEST(FormatErrorCode, HighAndLowPartsInDecimal) {
    EXPECT_EQ(FormatErrorCode(Code(16, 316)), S(u"016-316"));
    EXPECT_EQ(FormatErrorCode(0), S(u"000-000"));
    EXPECT_EQ(FormatErrorCode(0xFFFFFFFFu), S(u"65535-65535"));
}

// With no attention flag, the result is 0 whatever the colour flag. It is 1212 only while printing
// (32) with toner attention and the colour flag set. Every other attention case gives 1581,
// including ready with both.
TEST(AdviceLine, AsksForAttentionOnlyWhenAConsumableDoes) {
    const struct {
        int statusCode;
        bool toner, drum, consumables, colour;
        int expected;
    } cases[] = {
        {39, false, false, false, true, 0},    {32, false, false, false, true, 0},
        {39, true, false, false, false, 1581}, {39, false, true, false, false, 1581},
        {39, false, false, true, false, 1581}, {32, true, false, false, true, 1212},
        {32, false, true, false, false, 1581}, {39, true, false, false, true, 1581},
    };
    for (const auto& c : cases) {
        ConsumableFlags flags;
        flags.tonerAttention = c.toner;
        flags.drumAttention = c.drum;
        flags.consumablesAttention = c.consumables;
        flags.tonerColour = c.colour;
        // The failure message shows the status code and the toner and drum flags run together.
        EXPECT_EQ(AdviceTextId(c.statusCode, flags), c.expected) << c.statusCode << c.toner << c.drum;
    }
}

} // namespace
} // namespace tavo::statuswindow
