#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavo::ui {

// The font the templates are drawn for ("MS Shell Dlg" 9 in their numbers). On this desktop it is the
// application's general font family at the given point size; family empty = that family.
QFont DialogFont(const QString& family = {}, int pointSize = 9);

// Dialog units of one font, computed as the original platform computes its dialog base units: the average
// width is the width of "A".."Z""a".."z" divided by 52, rounded; the height is the font's height (ascent plus
// descent). A horizontal dialog unit is a quarter of the average width, a vertical one an eighth of the
// height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int averageWidth, int height); // given base units (tests, fixed layouts)

    int AverageWidth() const { return averageWidth_; }
    int Height() const { return height_; }

    // Pixels for dialog units, rounded to nearest (the platform's MulDiv rounding).
    int ToPixelsX(int dlu) const;
    int ToPixelsY(int dlu) const;
    QPoint ToPixels(QPoint dlu) const;
    QSize ToPixels(QSize dlu) const;
    QRect ToPixels(const QRect& dlu) const; // corners converted, so adjacent rectangles stay adjacent

    // Dialog units for pixels, rounded to nearest (for placing a grown control back into template terms).
    int ToDluX(int px) const;
    int ToDluY(int px) const;

private:
    int averageWidth_;
    int height_;
};

} // namespace tavo::ui
