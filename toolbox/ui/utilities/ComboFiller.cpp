/*
 * Fills a combo box with numeric ranges or localised choices and selects a default. Each fill
 * pauses painting with a scope guard and appends items without clearing. It then selects the
 * default by exact text for numbers and decimals, or by prefix for choices. For ranges the result
 * is true only when both the default was found and the walk was valid.
 */
#include "toolbox/ui/utilities/ComboFiller.h"

#include <QComboBox>
#include <QScopeGuard>

namespace tavo::toolbox {

namespace {

// Updates stay off while a combo is filled, so it paints once.
auto PauseUpdates(QComboBox* combo) {
    combo->setUpdatesEnabled(false);
    // The guard turns updates back on at every return, the early ones included.
    return qScopeGuard([combo] { combo->setUpdatesEnabled(true); });
}

bool SelectText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly);
    // A missing text gives -1, which leaves no current item rather than the earlier selection.
    combo->setCurrentIndex(index);
    return index >= 0;
}

// The walk from first to last in steps; a zero or wrong-signed step would never arrive, so it adds nothing.
template <typename Add> bool Walk(int first, int last, int step, Add add) {
    // Equal ends add that one value whatever the step, even 0.
    if (first == last) {
        add(first);
        return true;
    }
    // Walk(1,5,2) adds 1, 3, 5; Walk(1,6,2) adds 1, 3, 5 too; Walk(5,1,1) adds nothing and returns
    // false.
    if (step == 0 || (step > 0) != (first < last))
        return false;
    // The long long counter lets value += step pass INT_MAX without overflow before the comparison
    // ends the loop.
    for (long long value = first; step > 0 ? value <= last : value >= last; value += step)
        add(static_cast<int>(value));
    return true;
}

} // namespace

QString ComboFiller::FormatNumber(int value, const char* format, bool sign) {
    // The formats are the program's own constants ("%d", "%02d"), never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    QString text = QString::asprintf(format, value);
#pragma GCC diagnostic pop
    // Zero and negatives get no "+"; the format already gives negatives their "-".
    if (sign && value > 0)
        text.prepend(u'+');
    return text;
}

QString ComboFiller::FormatDecimal(int tenths, bool sign) {
    const double value = tenths / 10.0;
    // Example: -25 gives "-2.5"; 15 with sign gives "+1.5"; 0 with sign gives "0.0".
    return QString::asprintf(sign && tenths > 0 ? "+%.1f" : "%.1f", value);
}

bool ComboFiller::FillNumbers(int first, int last, int step, int defaultValue, const char* format,
                              bool sign) {
    if (combo_ == nullptr)
        return false;
    const auto resume = PauseUpdates(combo_);
    const bool walked =
        Walk(first, last, step, [&](int value) { combo_->addItem(FormatNumber(value, format, sign)); });
    // The default is selected even after a refused walk, but then the result is false.
    return SelectText(combo_, FormatNumber(defaultValue, format, sign)) && walked;
}

bool ComboFiller::FillDecimals(int firstTenths, int lastTenths, int stepTenths, int defaultTenths,
                               bool sign) {
    if (combo_ == nullptr)
        return false;
    const auto resume = PauseUpdates(combo_);
    const bool walked = Walk(firstTenths, lastTenths, stepTenths,
                             [&](int tenths) { combo_->addItem(FormatDecimal(tenths, sign)); });
    return SelectText(combo_, FormatDecimal(defaultTenths, sign)) && walked;
}

bool ComboFiller::FillChoices(std::span<const ComboChoice> choices, int defaultTextId,
                              const ui::TextSource& texts) {
    if (combo_ == nullptr)
        return false;
    const auto resume = PauseUpdates(combo_);
    for (const ComboChoice& choice : choices)
        combo_->addItem(texts(choice.textId), choice.data);
    const QString wanted = texts(defaultTextId);
    // The first item whose text starts with the default's wins; an empty default text matches
    // nothing, because any text starts with "".
    for (int index = 0; index < combo_->count(); ++index)
        if (!wanted.isEmpty() && combo_->itemText(index).startsWith(wanted)) {
            combo_->setCurrentIndex(index);
            return true;
        }
    // Without a match the combo shows no selection.
    combo_->setCurrentIndex(-1);
    return false;
}

} // namespace tavo::toolbox
