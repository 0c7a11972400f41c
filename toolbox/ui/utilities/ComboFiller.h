#pragma once

#include "platform/ui/ControlMap.h"

#include <QString>
#include <QVariant>
#include <span>

class QComboBox;

namespace tavo::toolbox {

// One localised choice of a combo box: its text id and the data kept with the item (a value table's keyword).
struct ComboChoice {
    int textId;
    QVariant data;
};

// Fills combo boxes with numbers or localised choices. Updates are off while filling; a fill adds to what the
// combo holds. Each returns false when the default cannot be selected (the added items stay).
class ComboFiller {
public:
    explicit ComboFiller(QComboBox* combo) : combo_(combo) {}

    // first..last in steps, each formatted with a printf format taking one int ("%d", "%02d"); with sign,
    // positive values get a leading "+". Then selects the default formatted by the same rule.
    bool FillNumbers(int first, int last, int step, int defaultValue, const char* format = "%d",
                     bool sign = false);
    // The same with one decimal ("%.1f", "+%.1f" for positive values with sign), in tenths. Values are given
    // in tenths (-25 = -2.5) so the walk has no rounding drift.
    bool FillDecimals(int firstTenths, int lastTenths, int stepTenths, int defaultTenths, bool sign = false);
    // The localised text of every choice with its data, in order; then selects the first item whose text
    // begins with the default text id's text.
    bool FillChoices(std::span<const ComboChoice> choices, int defaultTextId, const ui::TextSource& texts);

    // The text FillNumbers adds for value (exposed so callers can select or compare by it).
    static QString FormatNumber(int value, const char* format, bool sign);
    static QString FormatDecimal(int tenths, bool sign);

private:
    QComboBox* combo_;
};

} // namespace tavo::toolbox
