// The conversions between what the printer says and what a page shows or a user types.
#include "toolbox/ui/values/Conversions.h"

#include "QtPrinting.h"
#include "platform/strings/StringTables.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

TEST(Conversions, AddressesAndMasks) {
    struct Case {
        QString dotted;
        bool address;
        bool mask;
    };
    const Case cases[] = {
        {"10.0.0.1", true, false},
        {"192.168.0.1", true, false},
        {"0.0.0.0", true, true},
        {"127.0.0.1", false, false},
        {"1.2.3", false, false},
        {"1.2.3.4.5", false, false},
        {"1..3.4", false, false},
        {"256.1.1.1", false, false},
        {"1.1.1.256", false, false},
        {"1.1.1.1000", false, false},
        {"1.1.1.a", false, false},
        {" 1.1.1.1", false, false},
        {"", false, false},
        {"255.255.0.0", true, true},
        {"255.255.255.0", true, true},
        {"255.255.255.254", true, true},
        {"255.255.255.255", true, false},
        {"255.0.255.0", true, false},
        {"255.128.128.0", true, false},
        {"255.255.255.1", true, false},
        {"128.0.0.0", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidAddress(c.dotted), c.address) << c.dotted.toStdString();
        EXPECT_EQ(IsValidMask(c.dotted), c.mask) << c.dotted.toStdString();
    }
}

// The hex form is eight digits, high byte first: c0 a8 00 01 reads as 192.168.0.1. Both cases of
// digits are read alike, and DottedAddressToHex writes lower case.
TEST(Conversions, HexadecimalAndDottedAddressesBothWays) {
    struct Case {
        QString hex;
        QString dotted;
    };
    const Case pairs[] = {{"c0a80001", "192.168.0.1"},   {"0a000001", "10.0.0.1"},
                          {"00000000", "0.0.0.0"},       {"ffffffff", "255.255.255.255"},
                          {"ffffff00", "255.255.255.0"}, {"7f000001", "127.0.0.1"}};
    for (const Case& c : pairs) {
        EXPECT_EQ(DottedAddressToHex(c.dotted), c.hex) << c.dotted.toStdString();
        EXPECT_EQ(HexToDottedAddress(c.hex), c.dotted) << c.hex.toStdString();
        EXPECT_EQ(HexToDottedAddress(c.hex.toUpper()), c.dotted) << c.hex.toStdString();
    }
    EXPECT_EQ(HexToDottedAddress(u"a000001"), "10.0.0.1"); // leading zero left out by the printer
    // Nine digits, a 0x prefix, blanks, a sign or a line break each give an empty text rather than
    // a partial address.
    for (const char* notHex : {"", "c0a8000g", "c0a800011", "0x0a0001", " c0a80001", "-1", "c0a8\r\n01"})
        EXPECT_EQ(HexToDottedAddress(QString::fromUtf8(notHex)), "") << notHex;
    for (const char* notDotted : {"", "1.2.3", "256.0.0.1", "a.b.c.d", "1.2.3.4 "})
        EXPECT_EQ(DottedAddressToHex(QString::fromUtf8(notDotted)), "") << notDotted;
    // AddressFieldsText joins four fields with dots, but yields nothing when any field is absent.
    EXPECT_EQ(AddressFieldsText({10, 0, 0, 1}), "10.0.0.1");
    EXPECT_EQ(AddressFieldsText({10, 0, std::nullopt, 1}), "");
}

// Factors traced from the cases: mode 0 uses 6000 units per inch (8.5 gives 51000), and modes 2
// and 4 use 600. Mode 1 uses 60000 per 254 mm (100 mm gives 23622), and modes 3 and 5 use a tenth
// of that. For 1 mm, mode 3 gives 24 while mode 5 gives 23, so only mode 3 rounds 23.6 up.
TEST(Conversions, LengthsToThePrinterInEveryMode) {
    struct Case {
        int mode;
        QString typed;
        QString printer;
    };
    const Case cases[] = {
        {0, "8.5", "51000"},
        {0, "1", "6000"},
        {0, ".5", "3000"},
        {0, "11.69", "70140"},
        {1, "254", "60000"},
        {1, "100", "23622"},
        {1, "1", "236"},
        {2, "8.5", "5100"},
        {2, "11.69", "7014"},
        {4, "3", "1800"},
        {3, "100", "2362"},
        {3, "1", "24"},
        {5, "100", "2362"},
        {5, "1", "23"},
        {3, "0", "0"},
        {0, "0", "0"},
        // Unreadable, negative or too long for the printer: nothing.
        {0, "", ""},
        {1, "", ""},
        {0, "abc", ""},
        {1, "12.5", ""},
        {1, "-5", ""},
        {0, "-1.5", ""},
        {2, "1e3", ""},
        {0, "715828", ""},
        {1, "71583", "16909370"},
        {1, "4294967295", ""},
        {5, "99999999999", ""},
        {0, ".", ""},
        {6, "10", ""},
        {-1, "10", ""},
        {2, "1,5", ""},
    };
    // A result must fit 32 bits unsigned: 715828 inches would be 4294968000 units and is refused,
    // while 71583 mm gives 16909370. Millimetre modes take whole numbers only, so 12.5 is refused,
    // and modes outside 0 to 5 give nothing.
    for (const Case& c : cases)
        EXPECT_EQ(LengthToPrinter(c.typed, c.mode), c.printer)
            << "mode " << c.mode << " " << c.typed.toStdString();
}

// The printer's number is turned back into a length, held between min and max, then shown. Inch
// modes keep the two decimals asked for (6000 gives 3.00). Millimetre modes drop the fraction, so
// a clamp to 76.9 shows 76.
TEST(Conversions, LengthsFromThePrinterInEveryModeClamped) {
    struct Case {
        int mode;
        QString printer;
        double min;
        double max;
        QString shown;
    };
    const Case cases[] = {
        {0, "51000", 3, 14, "8.50"},
        {0, "6000", 3, 14, "3.00"},
        {0, "999999", 3, 14, "14.00"},
        {1, "60000", 0, 1000, "254"},
        {1, "60000", 0, 200, "200"},
        {1, "0", 76.9, 356, "76"},
        {2, "5100", 3, 14, "8.50"},
        {4, "1800", 3, 14, "3.00"},
        {2, "0", 3, 14, "3.00"},
        {3, "2362", 0, 1000, "100"},
        {5, "2362", 0, 1000, "100"},
        {3, "4294967295", 0, 1e12, "181820282"},
        {1, "4294967295", 0, 1e12, "18182028"},
        {0, "", 3, 14, ""},
        {1, "12a", 0, 1000, ""},
        {1, "-6000", 0, 1000, ""},
        {1, "4294967296", 0, 1e12, ""},
        {6, "100", 0, 1000, ""},
    };
    // A sign, a non-digit or a value above 4294967295 gives an empty text instead of a clamped
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(LengthFromPrinter(c.printer, c.mode, c.min, c.max, 2), c.shown)
            << "mode " << c.mode << " " << c.printer.toStdString();
}

// What the user typed comes back from the printer as typed.
TEST(Conversions, LengthsSurviveTheWayThereAndBack) {
    const QStringList inches = {"3.00", "5.83", "8.27", "8.50", "11.00", "11.69", "14.00"};
    const QStringList millimetres = {"76", "90", "100", "148", "210", "216", "254", "297", "356"};
    for (const int mode : {0, 2, 4}) {
        for (const QString& typed : inches)
            EXPECT_EQ(LengthFromPrinter(LengthToPrinter(typed, mode), mode, 0, 100, 2), typed)
                << "mode " << mode << " " << typed.toStdString();
    }
    // Millimetre modes round-trip whole numbers, e.g. 100 mm in mode 1 goes out as 23622 and comes
    // back as 100.
    for (const int mode : {1, 3, 5}) {
        for (const QString& typed : millimetres)
            EXPECT_EQ(LengthFromPrinter(LengthToPrinter(typed, mode), mode, 0, 1000, 0), typed)
                << "mode " << mode << " " << typed.toStdString();
    }
}

// A date code is twelve digits: year, month, day, hour, minute. The result is 0 when equal, 2 when
// the first is later and 1 when the second is later. Either code not being twelve digits gives -1.
TEST(Conversions, DateCodes) {
    struct Case {
        QString a;
        QString b;
        int order;
    };
    const Case cases[] = {
        {"201302250000", "201302250000", 0},   {"201404100000", "201302250000", 2},
        {"201302250000", "201404100000", 1},   {"201302251200", "201302250930", 2},
        {"201302250930", "201302251200", 1},   {"20130225000", "201302250000", -1},
        {"201302250000", "2013022500000", -1}, {"", "", -1},
        {"2024/13/4500", "201302250000", -1},  {"201302250000", "20130225 000", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDateCodes(c.a, c.b), c.order) << c.a.toStdString() << " " << c.b.toStdString();
}

// The code is read as a trimmed integer: empty gives -1, a non-number 0, an overflow 2147483647.
// Every CR and LF is stripped from the target. In these cases 1, 2, 3, 5 and 7 replace the target
// with NG(n), while 0, 8, 12 and negatives leave its text.
TEST(Conversions, ErrorCodeTexts) {
    struct Case {
        QString code;
        QString target;
        int number;
        QString after;
    };
    const Case cases[] = {
        {"3", "OK\r\n", 3, "NG(3)"},
        {"1", "", 1, "NG(1)"},
        {"7", "x", 7, "NG(7)"},
        {"0", "OK\r\n", 0, "OK"},
        {"8", "OK", 8, "OK"},
        {"", "OK\r\n\r\n", -1, "OK"},
        {"12", "a\r\nb", 12, "ab"},
        {"x", "OK", 0, "OK"},
        {"-3", "OK", -3, "OK"},
        {" 2\r\n", "OK", 2, "NG(2)"},
        {"99999999999999", "OK", 2147483647, "OK"},
        {"5", "A\rB\n", 5, "NG(5)"},
    };
    for (const Case& c : cases) {
        // A copy, because ErrorCodeText rewrites the text it is given.
        QString target = c.target;
        EXPECT_EQ(ErrorCodeText(c.code, target), c.number) << c.code.toStdString();
        EXPECT_EQ(target, c.after) << c.code.toStdString();
    }
}

// On and off match without regard to case, and anything else has no text. A registration step from
// 1 to 9 gains a plus sign, while negatives and 12 are shown as they come.
TEST(Conversions, SmallTexts) {
    const ValueTexts english = ValueTexts::ForLanguage(englishLanguageId);
    EXPECT_EQ(OnOffText("on", english), "On");
    EXPECT_EQ(OnOffText("OFF", english), "Off");
    EXPECT_EQ(OnOffText("AUTO", english), "");
    EXPECT_EQ(RegistrationText("-3", english), "-3");
    EXPECT_EQ(RegistrationText("5", english), "+5");
    EXPECT_EQ(RegistrationText("12", english), "12");

    // IsBinary8 accepts exactly eight characters, each 0 or 1.
    for (const char* binary : {"00000000", "10101010", "11111111"})
        EXPECT_TRUE(IsBinary8(QString::fromUtf8(binary))) << binary;
    for (const char* notBinary : {"", "1010101", "101010101", "1010101a", "2000000"})
        EXPECT_FALSE(IsBinary8(QString::fromUtf8(notBinary))) << notBinary;

    struct Binary {
        QString text;
        int base;
        QString binary;
    };
    // ToBinaryText keeps only the low eight bits (256 gives 0, 257 gives 1) and drops leading
    // zeros. It gives nothing for a sign, a blank, a non-number or base 40.
    const Binary binaries[] = {{"5", 10, "101"},  {"0", 10, "0"},   {"255", 10, "11111111"},
                               {"256", 10, "0"},  {"257", 10, "1"}, {"ff", 16, "11111111"},
                               {"101", 2, "101"}, {"", 10, ""},     {"x", 10, ""},
                               {"-1", 10, ""},    {"12", 40, ""},   {"1 ", 10, ""}};
    for (const Binary& b : binaries)
        EXPECT_EQ(ToBinaryText(b.text, b.base), b.binary) << b.text.toStdString() << " base " << b.base;
    EXPECT_EQ(ToDecimalText(170, 10), "170");
    EXPECT_EQ(ToDecimalText(170, 2), "10101010");
    EXPECT_EQ(ToDecimalText(170, 1), "");
}

// Part 5 is the hour and part 6 the minute of an h:mm text. A leading zero or plus sign is
// dropped, but the hour keeps a minus. No colon, or any other part, gives no value, and an empty
// side gives an empty text.
TEST(Conversions, PartsOfTimesAndDates) {
    struct TimeCase {
        QString text;
        int part;
        std::optional<QString> value;
    };
    const TimeCase times[] = {
        {"5:30", 5, "5"},   {"5:30", 6, "30"},  {"0:00", 5, "0"},         {"0:00", 6, "0"},
        {"-9:00", 5, "-9"}, {"-3:30", 6, "30"}, {"12:00", 5, "12"},       {"05:45", 5, "5"},
        {"+5:00", 5, "5"},  {"0+5:00", 5, "5"}, {"530", 5, std::nullopt}, {"5:30", 4, std::nullopt},
        {":", 6, ""},
    };
    for (const TimeCase& t : times)
        EXPECT_EQ(TimePartText(t.text, t.part), t.value) << t.text.toStdString() << " part " << t.part;

    // For a date, parts 0, 1 and 2 are year, month and day, and 5, 6 and 7 are hour, minute and
    // second, all without leading zeros. Parts 3 and 4, and an invalid date, give no value.
    const QDateTime when(QDate(2013, 6, 14), QTime(9, 5, 7));
    const std::pair<int, std::optional<QString>> dateParts[] = {
        {0, "2013"}, {1, "6"}, {2, "14"}, {3, std::nullopt}, {4, std::nullopt}, {5, "9"}, {6, "5"}, {7, "7"}};
    for (const auto& [part, value] : dateParts)
        EXPECT_EQ(DatePartText(when, part), value) << "part " << part;
    EXPECT_EQ(DatePartText(QDateTime(), 0), std::nullopt);
}

// FindTextPair gives the index of the first pair whose two texts match the given ones without
// regard to case, or -1; the third pair shows both halves may use one id.
TEST(Conversions, TextPairs) {
    const ValueTexts english = ValueTexts::ForLanguage(englishLanguageId);
    const TextPair pairs[] = {{7795, 7796}, {7796, 7795}, {7795, 7795}};
    EXPECT_EQ(FindTextPair("on", "OFF", pairs, english), 0);
    EXPECT_EQ(FindTextPair("Off", "On", pairs, english), 1);
    EXPECT_EQ(FindTextPair("On", "On", pairs, english), 2);
    EXPECT_EQ(FindTextPair("Off", "Off", pairs, english), -1);
}

} // namespace
} // namespace tavo::toolbox
