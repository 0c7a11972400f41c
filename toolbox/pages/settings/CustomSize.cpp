/*
 * Converts custom paper sizes between the printer's values in 1/600 inch and combo items in whole
 * millimetres or inches with one decimal. DisplayUnitOf picks the unit for both showing and
 * writing. The item list, the default item and the reading all use the same CustomSizeRange, while
 * the length arithmetic is left to LengthFromPrinter and LengthToPrinter with mode 2 or 3.
 */
#include "toolbox/pages/settings/CustomSize.h"

#include "toolbox/ui/values/Conversions.h"

namespace tavo::toolbox {
namespace {

// Length modes of the conversions: 1/600 inch against inches (2) or whole millimetres, rounded (3).
constexpr int InchMode = 2;
constexpr int MillimetreMode = 3;
constexpr int MillimetresTextId = 7486;
constexpr int InchesTextId = 7487;

// Splits tenths into a whole part and one decimal, so 117 gives "11.7" and 50 gives "5.0".
QString TenthsText(int tenths) {
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

LengthUnit DisplayUnitOf(QStringView lengthUnit) {
    // Only the exact word "INCH" in any case selects inches; "INCHES" or an empty report gives
    // millimetres.
    return lengthUnit.compare(u"INCH", Qt::CaseInsensitive) == 0 ? LengthUnit::Inch : LengthUnit::Millimetre;
}

int UnitLabelTextId(LengthUnit unit) {
    return unit == LengthUnit::Inch ? InchesTextId : MillimetresTextId;
}

QStringList CustomSizeChoices(const CustomSizeRange& range, LengthUnit unit) {
    QStringList choices;
    // For MpfWidthRange, inches give "3.0" to "8.5" (56 items) and millimetres give "77" to "215"
    // (139 items).
    if (unit == LengthUnit::Inch) {
        // Counted in tenths, so no step of 0.1 adds up to a rounding error.
        for (int tenths = range.minTenthInch; tenths <= range.maxTenthInch; ++tenths)
            choices.append(TenthsText(tenths));
    } else {
        for (int mm = range.minMm; mm <= range.maxMm; ++mm)
            choices.append(QString::number(mm));
    }
    return choices;
}

QString DefaultCustomSizeText(const CustomSizeRange& range, LengthUnit unit) {
    return unit == LengthUnit::Inch ? TenthsText(range.defaultTenthInch) : QString::number(range.defaultMm);
}

QString CustomSizeText(QStringView printerValue, const CustomSizeRange& range, LengthUnit unit) {
    // The inch bounds are handed over as tenths / 10, so 50 becomes 5.0. The last argument is 1
    // for the one-decimal inch items and 0 for the whole millimetre items.
    const QString shown = unit == LengthUnit::Inch
                              ? LengthFromPrinter(printerValue, InchMode, range.minTenthInch / 10.0,
                                                  range.maxTenthInch / 10.0, 1)
                              : LengthFromPrinter(printerValue, MillimetreMode, range.minMm, range.maxMm, 0);
    // An empty conversion falls back to the default item, which for the height ranges is "297" or
    // "11.7".
    return shown.isEmpty() ? DefaultCustomSizeText(range, unit) : shown;
}

QString CustomSizeToPrinter(QStringView text, LengthUnit unit) {
    // The same mode numbers serve both directions, so a size goes back in the unit it was shown
    // in.
    return LengthToPrinter(text, unit == LengthUnit::Inch ? InchMode : MillimetreMode);
}

} // namespace tavo::toolbox
