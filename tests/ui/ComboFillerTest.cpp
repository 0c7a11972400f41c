/*
 * Tests ComboFiller, which fills a QComboBox with whole numbers, tenths or labelled choices and
 * then selects a default. Each Fill call returns whether the default was found and selected, and
 * the items it added stay even when the default was not found. Items collects the shown texts so a
 * whole combo can be compared with one list.
 */
#include "toolbox/ui/utilities/ComboFiller.h"

#include "UiTestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using ui::test::App;

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

struct NumbersCase {
    int first, last, step, defaultValue;
    const char* format;
    bool sign;
    QStringList items;
    QString selected; // empty: nothing selected
    bool result;
};

TEST(ComboFiller, FillNumbers) {
    App();
    // With sign set, positive values get a '+' and zero shows bare; the format applies to each
    // value, so 0 with %02d shows 00.
    const NumbersCase cases[] = {
        {-9,
         9,
         1,
         0,
         "%d",
         true,
         {"-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7",
          "+8", "+9"},
         "0",
         true},
        {0, 59, 15, 30, "%02d", false, {"00", "15", "30", "45"}, "30", true},
        {5, 20, 10, 15, "%d", false, {"5", "15"}, "15", true},      // the last step overshoots: stop before
        {10, 0, -5, 5, "%d", true, {"+10", "+5", "0"}, "+5", true}, // counting down
        {1, 3, 1, 7, "%d", false, {"1", "2", "3"}, "", false},      // default not among them: items stay
        {3, 1, 1, 1, "%d", false, {}, "", false},                   // a step that never arrives adds nothing
        {4, 4, 0, 4, "%d", false, {"4"}, "4", true},                // one value
    };
    for (const NumbersCase& c : cases) {
        QComboBox combo;
        EXPECT_EQ(ComboFiller(&combo).FillNumbers(c.first, c.last, c.step, c.defaultValue, c.format, c.sign),
                  c.result)
            << c.first << ".." << c.last;
        EXPECT_EQ(Items(combo), c.items) << c.first << ".." << c.last;
        EXPECT_EQ(combo.currentText(), c.selected) << c.first << ".." << c.last;
        // Filling must leave updates enabled when it finishes.
        EXPECT_TRUE(combo.updatesEnabled());
    }
}

TEST(ComboFiller, FillDecimalsCountsInTenthsWithoutDrift) {
    App();
    QComboBox signedCombo;
    // The arguments are in tenths: −15 to 10 by 5 gives −1.5 to +1.0, and the default 0 selects
    // "0.0", which has no sign, just as zero has none in FillNumbers.
    EXPECT_TRUE(ComboFiller(&signedCombo).FillDecimals(-15, 10, 5, 0, true));
    EXPECT_EQ(Items(signedCombo), (QStringList{"-1.5", "-1.0", "-0.5", "0.0", "+0.5", "+1.0"}));
    EXPECT_EQ(signedCombo.currentText(), QStringLiteral("0.0"));

    // Thirty-one steps of a tenth end exactly on 3.0, which summing 0.1 in floating point would miss.
    QComboBox tenths;
    EXPECT_TRUE(ComboFiller(&tenths).FillDecimals(0, 30, 1, 30, false));
    EXPECT_EQ(tenths.count(), 31);
    EXPECT_EQ(tenths.itemText(30), QStringLiteral("3.0"));
    EXPECT_EQ(tenths.currentIndex(), 30);
    // FormatDecimal formats a single value in tenths the same way, so −5 becomes −0.5.
    EXPECT_EQ(ComboFiller::FormatDecimal(-5, true), QStringLiteral("-0.5"));
}

TEST(ComboFiller, FillChoicesKeepsDataAndSelectsByTheDefaultsText) {
    App();
    const ui::TextSource texts =
        ui::test::FixedTexts({{1, "Plain"}, {2, "Plain Thick"}, {3, "Labels"}, {9, "Letter"}});
    // The choices are listed in an order that differs from their ids, and the combo keeps the
    // listed order.
    const ComboChoice choices[] = {{2, "THICK"}, {1, "PLAIN"}, {3, "LABEL"}};

    QComboBox combo;
    // Default id 1 has the text "Plain", and "Plain Thick" comes first and begins with it, so
    // index 0 is chosen and not the exact "Plain" at index 1.
    EXPECT_TRUE(ComboFiller(&combo).FillChoices(choices, 1, texts));
    EXPECT_EQ(Items(combo), (QStringList{"Plain Thick", "Plain", "Labels"}));
    EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("LABEL"));
    // The first item whose text begins with the default's text, as the value tables expect.
    EXPECT_EQ(combo.currentIndex(), 0);

    QComboBox missing;
    // No item text begins with "Letter", so nothing is selected and false is returned.
    EXPECT_FALSE(ComboFiller(&missing).FillChoices(choices, 9, texts));
    EXPECT_EQ(missing.count(), 3) << "what was added stays";
    EXPECT_EQ(missing.currentIndex(), -1);

    // A null combo returns false.
    EXPECT_FALSE(ComboFiller(nullptr).FillChoices(choices, 1, texts));
}

} // namespace
} // namespace tavo::toolbox
