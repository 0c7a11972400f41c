/*
 * Links a settings page's rows to its controls by id, keeping the user's edits apart from what the
 * page sets itself. Fill loads each combo's choices and shows the defaults, and Show displays
 * stored values and forgets edits. CurrentKeyword and Inputs read the keywords back for a write.
 * Edits are caught by connecting each control's user-only signal once; they are ignored while the
 * page is inside a ControlUpdate, so changes made during Fill and Show never count.
 */
#include "toolbox/ui/page/SettingsBinding.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/values/Conversions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace tavo::toolbox {
namespace {

int FindKeyword(const QComboBox& combo, const QString& keyword) {
    for (int i = 0; i < combo.count(); ++i) {
        // Items are matched by their keyword data, not their shown text, case-insensitively; -1
        // when no item matches.
        if (combo.itemData(i).toString().compare(keyword, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

SettingsBinding::SettingsBinding(PageBase& page, SettingTable rows)
    : QObject(&page), page_(page), rows_(rows) {}

const SettingRow* SettingsBinding::RowOfControl(int controlId) const {
    for (const SettingRow& row : rows_) {
        // Id 0 marks a row without a control and never matches.
        if (row.controlId == controlId && controlId != 0)
            return &row;
    }
    return nullptr;
}

void SettingsBinding::Fill(const PrinterFacts& facts) {
    const PageBase::ControlUpdate update(page_);
    const ValueTexts texts = page_.Values();
    for (const SettingRow& row : rows_) {
        auto* combo = page_.Controls().Get<QComboBox>(row.controlId);
        if (combo != nullptr) {
            combo->clear();
            // Number rows use each number text as both the shown text and the keyword.
            if (row.kind == SettingKind::Number) {
                for (const QString& number : NumberTexts(row.range))
                    combo->addItem(number, number);
            } else {
                for (const ValueEntry& entry : ChoicesOf(row, facts))
                    combo->addItem(texts.display(static_cast<int>(entry.textId)), EntryKeyword(entry, texts));
            }
        }
        ShowKeyword(row, DefaultOf(row, facts), facts);
        // Fill runs again on each ShowValues; Connect makes sure a control is connected only once.
        Connect(row);
    }
}

void SettingsBinding::Connect(const SettingRow& row) {
    QWidget* control = page_.Controls().Find(row.controlId);
    // The "settingBound" property marks a connected control, so a later Fill does not connect it
    // twice and record each edit twice.
    if (control == nullptr || control->property("settingBound").toBool())
        return;
    control->setProperty("settingBound", true);
    const QString name = row.name.toString();
    const auto edited = [this, name] {
        if (page_.UpdatingControls())
            return;
        touched_.insert(name);
        emit this->edited(name);
    };
    // activated, clicked and textEdited fire on user action, not when the value is set in code.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::activated, this, edited);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, edited);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textEdited, this, edited);
    else if (auto* address = qobject_cast<ui::IpAddressEdit*>(control))
        connect(address, &ui::IpAddressEdit::edited, this, edited);
}

void SettingsBinding::Show(const SettingValues& values, const PrinterFacts& facts) {
    for (const SettingRow& row : rows_) {
        if (row.kind != SettingKind::Composite && row.controlId != 0)
            ShowKeyword(row, values.Value(row.name), facts);
    }
    touched_.clear();
}

void SettingsBinding::ShowKeyword(const SettingRow& row, const QString& keyword, const PrinterFacts& facts) {
    QWidget* control = page_.Controls().Find(row.controlId);
    if (control == nullptr)
        return;
    const PageBase::ControlUpdate update(page_);
    const QString shown = ShownKeyword(row, keyword, facts, page_.Values());
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        int index = FindKeyword(*combo, shown);
        if (index < 0)
            index = FindKeyword(*combo, DefaultOf(row, facts));
        // When neither the keyword nor the default is found, the index is -1 and no item is
        // selected.
        combo->setCurrentIndex(index);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Any keyword other than "ON" (in any case) leaves the check box unchecked.
        button->setChecked(shown.compare(u"ON", Qt::CaseInsensitive) == 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(shown);
    } else if (auto* address = qobject_cast<ui::IpAddressEdit*>(control)) {
        // The stored form is hexadecimal; the field shows the dotted form.
        address->SetAddress(HexToDottedAddress(shown));
    }
}

QString SettingsBinding::CurrentKeyword(const SettingRow& row) const {
    const QWidget* control = page_.Controls().Find(row.controlId);
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF");
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* address = qobject_cast<const ui::IpAddressEdit*>(control)) {
        // A partly filled or invalid address reads as empty rather than as a partial value.
        if (address->FilledFields() != 4 || !IsValidAddress(address->Address()))
            return {};
        return DottedAddressToHex(address->Address());
    }
    return {};
}

SettingInputs SettingsBinding::Inputs() const {
    SettingInputs inputs;
    for (const SettingRow& row : rows_) {
        // Rows without a control are left out of current.
        if (row.controlId != 0)
            inputs.current.insert(row.name.toString(), CurrentKeyword(row));
    }
    inputs.touched = touched_;
    return inputs;
}

} // namespace tavo::toolbox
