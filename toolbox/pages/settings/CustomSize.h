#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavo::toolbox {

// The unit custom paper sizes are shown and typed in. The printer reports it as IWALENGTHUNIT; custom sizes
// travel in 1/600 inch whatever it says.
enum class LengthUnit { Millimetre, Inch };

// "INCH" (any case) means inches; every other report, the empty one included, means millimetres. Display and
// write use this one rule, so a size is always written in the unit it was shown in.
LengthUnit DisplayUnitOf(QStringView lengthUnit);

// The text id of the unit labels beside the custom-size combos.
int UnitLabelTextId(LengthUnit unit);

// The range a custom-size combo offers, in millimetres and in inches.
struct CustomSizeRange {
    int minMm;
    int maxMm;
    int minTenthInch; // 5.0 inches is 50
    int maxTenthInch;
    int defaultMm;
    int defaultTenthInch;
};

inline constexpr CustomSizeRange MpfHeightRange{127, 355, 50, 140, 297, 117};
inline constexpr CustomSizeRange MpfWidthRange{77, 215, 30, 85, 210, 83};
inline constexpr CustomSizeRange TrayHeightRange{210, 355, 83, 140, 297, 117};
inline constexpr CustomSizeRange TrayWidthRange{148, 215, 58, 85, 210, 83};

// The combo's items: whole millimetres ("%d", step 1) or inches with one decimal ("%.1f", step 0.1).
QStringList CustomSizeChoices(const CustomSizeRange& range, LengthUnit unit);
// The item shown when the printer's value is missing or unreadable ("297" / "11.7").
QString DefaultCustomSizeText(const CustomSizeRange& range, LengthUnit unit);

// The printer's value (1/600 inch) as the combo's item, clamped to the range: millimetres rounded, inches
// rounded to one decimal. The default item for an empty, negative or unreadable value.
QString CustomSizeText(QStringView printerValue, const CustomSizeRange& range, LengthUnit unit);

// The combo's item as the printer's value in 1/600 inch, written in decimal: millimetres rounded to the
// nearest unit, inches truncated. Empty for an unreadable text.
QString CustomSizeToPrinter(QStringView text, LengthUnit unit);

} // namespace tavo::toolbox
