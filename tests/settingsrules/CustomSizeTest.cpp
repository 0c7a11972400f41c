// Custom paper sizes: shown in the unit the printer reports, exchanged in 1/600 inch.
#include "toolbox/pages/settings/CustomSize.h"

#include "../values/QtPrinting.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Only an exact "INCH", in any letter case, selects inches; "INCHES", an empty string and any
// other text fall back to millimetres.
TEST(CustomSize, AnyUnitButInchIsMillimetres) {
    EXPECT_EQ(DisplayUnitOf(u"INCH"), LengthUnit::Inch);
    EXPECT_EQ(DisplayUnitOf(u"inch"), LengthUnit::Inch);
    for (const QStringView other : {u"MILLIMETER", u"", u"CENTIMETER", u"INCHES", u"?"})
        EXPECT_EQ(DisplayUnitOf(other), LengthUnit::Millimetre) << other.toString().toStdString();
    EXPECT_EQ(UnitLabelTextId(LengthUnit::Inch), 7487);
    EXPECT_EQ(UnitLabelTextId(LengthUnit::Millimetre), 7486);
}

// Millimetre choices step by 1 and inch choices by 0.1 across the same range: the tray width runs
// 5.8, 5.9 … 8.5, which is (8.5 - 5.8) / 0.1 + 1 = 28 items.
TEST(CustomSize, ChoicesCoverTheRangeInEitherUnit) {
    const QStringList mm = CustomSizeChoices(MpfHeightRange, LengthUnit::Millimetre);
    EXPECT_EQ(mm.size(), 355 - 127 + 1);
    EXPECT_EQ(mm.front(), "127");
    EXPECT_EQ(mm.back(), "355");
    const QStringList inches = CustomSizeChoices(TrayWidthRange, LengthUnit::Inch);
    EXPECT_EQ(inches.front(), "5.8");
    EXPECT_EQ(inches.back(), "8.5");
    EXPECT_EQ(inches.size(), 28);
    EXPECT_TRUE(CustomSizeChoices(MpfHeightRange, LengthUnit::Inch).contains("11.7"));
    EXPECT_EQ(DefaultCustomSizeText(MpfHeightRange, LengthUnit::Inch), "11.7");
    EXPECT_EQ(DefaultCustomSizeText(MpfWidthRange, LengthUnit::Millimetre), "210");
}

struct ShownCase {
    const char* printerValue;
    CustomSizeRange range;
    LengthUnit unit;
    const char* shown;
};

TEST(CustomSize, PrinterValueShownClampedOrDefault) {
    // The printer value is in 1/600 inch and is shown as the nearest choice: 7016 / 600 = 11.69
    // shows as 11.7, and 7016 × 25.4 / 600 = 297.01 shows as 297.
    const ShownCase cases[] = {
        {"7016", MpfHeightRange, LengthUnit::Millimetre, "297"},
        {"7016", MpfHeightRange, LengthUnit::Inch, "11.7"},
        {"4961", MpfWidthRange, LengthUnit::Millimetre, "210"},
        {"4961", MpfWidthRange, LengthUnit::Inch, "8.3"},
        {"0", MpfHeightRange, LengthUnit::Millimetre, "127"}, // below: the lower end
        {"0", TrayWidthRange, LengthUnit::Inch, "5.8"},
        {"999999", MpfHeightRange, LengthUnit::Millimetre, "355"}, // above: the upper end
        {"999999", MpfWidthRange, LengthUnit::Inch, "8.5"},
        {"-5", MpfHeightRange, LengthUnit::Millimetre, "297"}, // unreadable: the default
        {"", MpfWidthRange, LengthUnit::Inch, "8.3"},
        {"12ab", TrayHeightRange, LengthUnit::Millimetre, "297"},
        {"99999999999999999999", TrayHeightRange, LengthUnit::Millimetre, "297"},
    };
    // A readable value outside the range is clamped to its nearer end. A negative, empty, partly
    // numeric or overflowing text shows the range's default instead, so "0" and "-5" give
    // different results.
    for (const ShownCase& c : cases) {
        const QString shown = CustomSizeText(QString::fromLatin1(c.printerValue), c.range, c.unit);
        EXPECT_EQ(shown, c.shown) << c.printerValue;
        // Whatever is shown must be an item of the choice list, so the clamped texts and the
        // default texts are choices too.
        EXPECT_TRUE(CustomSizeChoices(c.range, c.unit).contains(shown)) << c.printerValue;
    }
}

TEST(CustomSize, TypedSizeInPrinterUnits) {
    // Millimetres round to the nearest 1/600 inch, inches truncate.
    EXPECT_EQ(CustomSizeToPrinter(u"297", LengthUnit::Millimetre), "7016");
    // 210 mm × 600 / 25.4 = 4960.6, which rounds to 4961; 127 mm gives exactly 3000.
    EXPECT_EQ(CustomSizeToPrinter(u"210", LengthUnit::Millimetre), "4961");
    EXPECT_EQ(CustomSizeToPrinter(u"127", LengthUnit::Millimetre), "3000");
    // 11.7 × 600 = 7020 exactly; a tenth of an inch is 60 units, so every inch choice lands on a
    // whole number.
    EXPECT_EQ(CustomSizeToPrinter(u"11.7", LengthUnit::Inch), "7020");
    EXPECT_EQ(CustomSizeToPrinter(u"8.3", LengthUnit::Inch), "4980");
    EXPECT_EQ(CustomSizeToPrinter(u"5.8", LengthUnit::Inch), "3480");
    // Empty or non-numeric input yields an empty string rather than a number.
    EXPECT_EQ(CustomSizeToPrinter(u"", LengthUnit::Inch), "");
    EXPECT_EQ(CustomSizeToPrinter(u"abc", LengthUnit::Millimetre), "");
}

TEST(CustomSize, EveryChoiceSurvivesTheRoundTrip) {
    // What is written and read back shows as the item that was chosen, in both units and every range.
    for (const CustomSizeRange& range : {MpfHeightRange, MpfWidthRange, TrayHeightRange, TrayWidthRange}) {
        for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch}) {
            for (const QString& choice : CustomSizeChoices(range, unit)) {
                const QString printer = CustomSizeToPrinter(choice, unit);
                ASSERT_FALSE(printer.isEmpty()) << choice.toStdString();
                // For instance 297 mm goes to 7016 and back to 297, and 11.7 inches goes to 7020
                // and back to 11.7. An empty printer text would mean that the choice itself could
                // not be parsed.
                EXPECT_EQ(CustomSizeText(printer, range, unit), choice) << choice.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tavo::toolbox
