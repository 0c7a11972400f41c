#include "platform/ui/DialogUnits.h"

#include "UiTestSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

struct Conversion {
    int averageWidth;
    int height;
    QRect dlu;
    QRect pixels;
};

// Known base units and what the original platform's MapDialogRect gives for them (x * w / 4, y * h / 8,
// rounded half away from zero, corners converted).
TEST(DialogUnits, ConvertsLikeTheOriginalPlatform) {
    const Conversion cases[] = {
        {6, 13, {0, 0, 318, 233}, {0, 0, 477, 379}}, // main window: 233 * 13 / 8 = 378.6
        {6,
         13,
         {8, 46, 135, 81},
         {12, 75, 203, 131}}, // navigation list: 46 * 13 / 8 = 74.75, 143 * 6 / 4 = 214.5
        {7, 16, {280, 30, 31, 14}, {490, 60, 54, 28}}, // "Help" link: 311 * 7 / 4 = 544.25
        {7, 15, {1, 1, 1, 1}, {2, 2, 2, 2}},           // 7 / 4 = 1.75 -> 2; 15 / 8 = 1.875 -> 2
        {6, 12, {2, 4, 2, 4}, {3, 6, 3, 6}},           // exact halves round up: 2 * 6 / 4 = 3
        {5, 12, {-2, -1, 4, 3}, {-3, -2, 6, 5}},       // -2.5 rounds away from zero; -1.5 too
    };
    for (const Conversion& c : cases) {
        const DialogUnits units(c.averageWidth, c.height);
        EXPECT_EQ(units.ToPixels(c.dlu), c.pixels)
            << c.averageWidth << "x" << c.height << " dlu " << c.dlu.x() << "," << c.dlu.y() << " "
            << c.dlu.width() << "x" << c.dlu.height();
    }
}

TEST(DialogUnits, AdjacentTemplateRectanglesStayAdjacent) {
    const DialogUnits units(7, 15);
    // Eleven buttons 14 units high, 23 apart, as a column of report buttons: gaps never vanish or overlap.
    for (int y = 0; y <= 230; y += 23) {
        const QRect upper = units.ToPixels(QRect(5, y, 113, 14));
        const QRect lower = units.ToPixels(QRect(5, y + 14, 113, 9));
        EXPECT_EQ(upper.bottom() + 1, lower.top()) << "at y " << y;
    }
}

TEST(DialogUnits, BaseUnitsComeFromTheFontsLettersAndHeight) {
    test::App();
    for (int pixelSize : {9, 11, 12, 13, 15, 17, 20}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixelSize);
        const DialogUnits units(font);
        const QFontMetrics metrics(font);
        const double letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The average is the 52 letters' width / 52 rounded to nearest (not truncated, not the font's own
        // average character width); the height leaves the external leading out.
        EXPECT_EQ(units.AverageWidth(), static_cast<int>(letters / 52.0 + 0.5)) << "pixel size " << pixelSize;
        EXPECT_EQ(units.Height(), metrics.ascent() + metrics.descent()) << "pixel size " << pixelSize;
        EXPECT_EQ(units.ToPixelsY(8), units.Height()) << "8 vertical units are one line";
        EXPECT_EQ(units.ToPixelsX(4), units.AverageWidth()) << "4 horizontal units are one average character";
    }
}

TEST(DialogUnits, PixelsBackToUnits) {
    const DialogUnits units(7, 15);
    for (int dlu : {0, 1, 8, 14, 50, 318}) {
        EXPECT_EQ(units.ToDluX(units.ToPixelsX(dlu)), dlu);
        EXPECT_EQ(units.ToDluY(units.ToPixelsY(dlu)), dlu);
    }
    EXPECT_EQ(DialogUnits(0, 0).ToDluX(10), 0) << "no division by a zero base";
}

TEST(DialogUnits, DialogFontIsNinePointsOfTheDesktopFamily) {
    test::App();
    EXPECT_EQ(DialogFont().pointSize(), 9);
    EXPECT_EQ(DialogFont().family(), QApplication::font().family());
    EXPECT_EQ(DialogFont(QStringLiteral("DejaVu Serif"), 11).family(), QStringLiteral("DejaVu Serif"));
}

} // namespace
} // namespace tavo::ui
