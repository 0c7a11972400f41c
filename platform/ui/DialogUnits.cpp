/*
 * Converts between pixels and dialog units, based on a font's average character width and height.
 * Both directions go through MulDiv, which multiplies in 64 bits and rounds half away from zero.
 */
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <cmath>

namespace tavo::ui {

namespace {

// The platform's MulDiv: value * numerator / denominator rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // For example, 10 units at average width 7 is 70/4 = 17.5, which gives (70+2)/4 = 18; -10
    // gives (-70-2)/4 = -18.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int AverageCharWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving width/26 after adding 1 rounds width/52: a 364-pixel alphabet gives 364/26 = 14,
    // then (14+1)/2 = 7.
    return (width / 26 + 1) / 2;
}

} // namespace

QFont DialogFont(const QString& family, int pointSize) {
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSize(pointSize);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
    : averageWidth_(AverageCharWidth(font)),
      height_(QFontMetrics(font).ascent() + QFontMetrics(font).descent()) {}

DialogUnits::DialogUnits(int averageWidth, int height) : averageWidth_(averageWidth), height_(height) {}

int DialogUnits::ToPixelsX(int dlu) const {
    return MulDiv(dlu, averageWidth_, 4);
}

int DialogUnits::ToPixelsY(int dlu) const {
    return MulDiv(dlu, height_, 8);
}

QPoint DialogUnits::ToPixels(QPoint dlu) const {
    return {ToPixelsX(dlu.x()), ToPixelsY(dlu.y())};
}

QSize DialogUnits::ToPixels(QSize dlu) const {
    return {ToPixelsX(dlu.width()), ToPixelsY(dlu.height())};
}

QRect DialogUnits::ToPixels(const QRect& dlu) const {
    const int left = ToPixelsX(dlu.x());
    const int top = ToPixelsY(dlu.y());
    const int right = ToPixelsX(dlu.x() + dlu.width());
    const int bottom = ToPixelsY(dlu.y() + dlu.height());
    // With corners converted, x 1 and width 2 at average width 7 give left 2 and right
    // MulDiv(3,7,4) = 5, so width 3; converting the width alone would give MulDiv(2,7,4) = 4 and
    // overlap a neighbour starting at x 3.
    return {left, top, right - left, bottom - top};
}

int DialogUnits::ToDluX(int px) const {
    // A zero or negative base unit gives 0 instead of being divided by.
    return averageWidth_ > 0 ? MulDiv(px, 4, averageWidth_) : 0;
}

int DialogUnits::ToDluY(int px) const {
    return height_ > 0 ? MulDiv(px, 8, height_) : 0;
}

} // namespace tavo::ui
