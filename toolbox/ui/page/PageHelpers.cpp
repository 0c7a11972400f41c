/*
 * Reads and writes a page's controls by id through ControlMap. It fills and selects combo boxes,
 * shows report rows, texts, checks and addresses, and turns control contents back into setting
 * commands. Each builder extracts a text from its control, turns missing or malformed input into
 * an empty result, and hands the text to BuildSettingCommand together with the page's
 * SettingState. Items filled by FillChoices carry a keyword as item data, which
 * SelectComboByKeyword matches and SelectedKeyword reads back, so a combo must be filled before it
 * is selected or built from.
 */
#include "toolbox/ui/page/PageHelpers.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/ui/shell/HelpPath.h"
#include "toolbox/ui/utilities/ComboFiller.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <vector>

namespace tavo::toolbox {
namespace {

int FindItemByText(const QComboBox& combo, const QString& text) {
    // An empty text never matches, not even an item with empty text; otherwise the whole text must
    // match, case-sensitively: "Auto" matches "Auto" but not "auto".
    return text.isEmpty() ? -1 : combo.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

int FindItemByKeyword(const QComboBox& combo, const QString& keyword) {
    for (int i = 0; i < combo.count(); ++i) {
        // Compares against item data, not the shown text, ignoring case: keyword "letter" matches
        // an item whose data is "LETTER".
        if (combo.itemData(i).toString().compare(keyword, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> SelectedKeyword(const ui::ControlMap& controls, int comboId) {
    const auto* combo = controls.Get<QComboBox>(comboId);
    if (combo == nullptr || combo->currentIndex() < 0)
        return std::nullopt;
    const QVariant data = combo->currentData();
    // An item without data, one not filled from a value table, gives its shown text instead.
    return data.isValid() ? data.toString() : combo->currentText();
}

QString EditText(const ui::ControlMap& controls, int editId, bool* found) {
    const auto* edit = controls.Get<QLineEdit>(editId);
    *found = edit != nullptr;
    return edit != nullptr ? edit->text() : QString();
}

QString BuildFromAddressField(const ui::ControlMap& controls, int addressId, QStringView format,
                              SettingState& state, bool forceDiffers, bool (*valid)(QStringView)) {
    const QString dotted = AddressControlText(controls, addressId);
    // An incomplete field arrives as an empty text and is rejected the same way as an address that
    // fails the check.
    if (dotted.isEmpty() || !valid(dotted))
        return {};
    const QString hex = DottedAddressToHex(dotted);
    // The hex text is passed as both the remembered and the sent value and is compared in any
    // case, so "0A" and "0a" count as equal.
    return BuildSettingCommand(format, hex, hex, state, Qt::CaseInsensitive, forceDiffers);
}

} // namespace

bool FillChoices(const ui::ControlMap& controls, int comboId, ValueTable table, int defaultTextId,
                 const ValueTexts& texts) {
    auto* combo = controls.Get<QComboBox>(comboId);
    if (combo == nullptr)
        return false;
    std::vector<ComboChoice> choices;
    choices.reserve(table.size());
    // Each table entry becomes a choice made of its text id and its keyword; ComboFiller then
    // fills the combo using defaultTextId and texts.display.
    for (const ValueEntry& entry : table)
        choices.push_back({static_cast<int>(entry.textId), EntryKeyword(entry, texts)});
    return ComboFiller(combo).FillChoices(choices, defaultTextId, texts.display);
}

bool SelectComboByKeyword(const ui::ControlMap& controls, int comboId, const QString& keyword,
                          const QString& fallbackText, bool byText) {
    auto* combo = controls.Get<QComboBox>(comboId);
    if (combo == nullptr)
        return false;
    int index = -1;
    // An empty keyword skips matching entirely and goes straight to the fallback text.
    if (!keyword.isEmpty())
        index = byText ? FindItemByText(*combo, keyword) : FindItemByKeyword(*combo, keyword);
    if (index < 0)
        index = FindItemByText(*combo, fallbackText);
    // Index -1 clears the selection, so when nothing matches the combo shows no item rather than
    // keeping an earlier choice.
    combo->setCurrentIndex(index);
    return index >= 0;
}

bool SelectComboByKeywordId(const ui::ControlMap& controls, int comboId, const QString& keyword,
                            int fallbackTextId, const ValueTexts& texts, bool byText) {
    // The fallback id is resolved to its display text, so the fallback is always matched by text.
    return SelectComboByKeyword(controls, comboId, keyword, texts.display(fallbackTextId), byText);
}

bool FillReportList(const ui::ControlMap& controls, int listId, std::span<const ReportRow> rows, int x, int y,
                    int delta, const ui::TextSource& texts) {
    auto* list = controls.Get<ReportList>(listId);
    // A missing control, or one that is not a ReportList, returns false without any filling.
    return list != nullptr && list->FillReportList(rows, x, y, delta, texts);
}

bool SetReportValue(const ui::ControlMap& controls, int listId, int labelTextId, const QString& value,
                    bool blankIfEmpty, const ui::TextSource& texts) {
    auto* list = controls.Get<ReportList>(listId);
    // The label id is resolved to its text through texts before it is passed to the list.
    return list != nullptr && list->SetReportValue(texts(labelTextId), value, blankIfEmpty, texts);
}

bool SetTextOrFallback(const ui::ControlMap& controls, int controlId, const QString& value,
                       const QString& fallback) {
    QWidget* control = controls.Find(controlId);
    if (control == nullptr)
        return false;
    const QString text = value.isEmpty() ? fallback : value;
    // Line edits get setText; any other kind of control goes through ui::SetControlText.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else
        ui::SetControlText(control, text);
    return true;
}

bool SetTextOrFallbackId(const ui::ControlMap& controls, int controlId, const QString& value,
                         int fallbackTextId, const ValueTexts& texts) {
    // A fallback id of -1 means no fallback, so an empty value clears the control's text.
    return SetTextOrFallback(controls, controlId, value,
                             fallbackTextId == -1 ? QString() : texts.display(fallbackTextId));
}

bool SetCheckFromValue(const ui::ControlMap& controls, int controlId, const QString& value,
                       bool checkedByDefault) {
    auto* check = controls.Get<QAbstractButton>(controlId);
    if (check == nullptr)
        return false;
    // Any non-empty value other than "ON" unchecks the box: "off", "1" and "yes" all give
    // unchecked.
    check->setChecked(value.isEmpty() ? checkedByDefault : value.compare(u"ON", Qt::CaseInsensitive) == 0);
    return true;
}

bool SetAddressControl(const ui::ControlMap& controls, int controlId, const QString& hexValue,
                       const QString& fallbackDotted) {
    auto* address = controls.Get<ui::IpAddressEdit>(controlId);
    if (address == nullptr)
        return false;
    const QString dotted = HexToDottedAddress(hexValue);
    address->SetAddress(dotted.isEmpty() ? fallbackDotted : dotted);
    // False only when a non-empty value fails to convert, and the fallback is shown even then: an
    // empty value gives the fallback and true, while an unconvertible value gives the fallback and
    // false.
    return hexValue.isEmpty() || !dotted.isEmpty();
}

QString AddressControlText(const ui::ControlMap& controls, int controlId) {
    const auto* address = controls.Get<ui::IpAddressEdit>(controlId);
    // A partly filled field counts as no address rather than being read as an incomplete one.
    if (address == nullptr || address->FilledFields() != 4)
        return {};
    return address->Address();
}

int FindTextPair(const ui::ControlMap& controls, int firstId, int secondId, std::span<const TextPair> pairs,
                 const ValueTexts& texts) {
    const QWidget* first = controls.Find(firstId);
    const QWidget* second = controls.Find(secondId);
    if (first == nullptr || second == nullptr)
        return -2;
    // Combo boxes give their current text, line edits their text, and any other control its
    // control text, so the two controls may be of different kinds.
    const auto textOf = [](const QWidget* control) {
        if (const auto* combo = qobject_cast<const QComboBox*>(control))
            return combo->currentText();
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            return edit->text();
        return ui::ControlTextOf(control);
    };
    return FindTextPair(textOf(first), textOf(second), pairs, texts);
}

QString BuildFromValueCombo(const ui::ControlMap& controls, int comboId, QStringView format,
                            SettingState& state) {
    const auto keyword = SelectedKeyword(controls, comboId);
    return keyword ? BuildSettingCommand(format, *keyword, state) : QString();
}

QString BuildFromComboPart(const ui::ControlMap& controls, int comboId, int part, QStringView format,
                           SettingState& state) {
    const auto keyword = SelectedKeyword(controls, comboId);
    // No command is built when there is no selected keyword or when TimePartText cannot give the
    // requested part.
    const auto value = keyword ? TimePartText(*keyword, part) : std::nullopt;
    return value ? BuildSettingCommand(format, *value, state) : QString();
}

QString BuildFromEdit(const ui::ControlMap& controls, int editId, QStringView format, SettingState& state) {
    bool found = false;
    const QString text = EditText(controls, editId, &found);
    // Case-sensitive comparison means that changing only the case of the typed text counts as a
    // change.
    return found ? BuildSettingCommand(format, text, state, Qt::CaseSensitive) : QString();
}

QString BuildFromEditConverted(const ui::ControlMap& controls, int editId, int lengthMode, QStringView format,
                               SettingState& state) {
    bool found = false;
    const QString text = EditText(controls, editId, &found);
    // The remembered value is compared with the converted length, not with the text as typed.
    return found ? BuildSettingCommand(format, LengthToPrinter(text, lengthMode), state) : QString();
}

QString BuildFromBinaryEdit(const ui::ControlMap& controls, int editId, QStringView format,
                            SettingState& state) {
    bool found = false;
    const QString binary = EditText(controls, editId, &found);
    // Rejects an empty text, more than 8 digits, or any character other than 0 and 1, so the value
    // always lies between 0 and 255.
    if (!found || binary.isEmpty() || binary.size() > 8 ||
        !std::all_of(binary.begin(), binary.end(), [](QChar c) { return c == u'0' || c == u'1'; }))
        return {};
    // Example: "101" is remembered as "101" and sent as "5".
    return BuildSettingCommand(format, binary, QString::number(binary.toUInt(nullptr, 2)), state);
}

QString BuildFromCheck(const ui::ControlMap& controls, int checkId, QStringView format, SettingState& state) {
    const auto* check = controls.Get<QAbstractButton>(checkId);
    if (check == nullptr)
        return {};
    // A checked box is compared and sent as "ON", an unchecked one as "OFF", matching how
    // SetCheckFromValue reads the value.
    return BuildSettingCommand(format, check->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF"),
                               state);
}

QString BuildFromDatePart(const ui::ControlMap& controls, int pickerId, int part, QStringView format,
                          SettingState& state) {
    const auto* picker = controls.Get<QDateTimeEdit>(pickerId);
    // A missing picker, or a part that DatePartText cannot give, yields no command.
    const auto value = picker != nullptr ? DatePartText(picker->dateTime(), part) : std::nullopt;
    return value ? BuildSettingCommand(format, *value, state) : QString();
}

QString BuildFromAddress(const ui::ControlMap& controls, int addressId, QStringView format,
                         SettingState& state, bool forceDiffers) {
    // Address and mask differ only in the validity check handed to BuildFromAddressField;
    // forceDiffers is passed through unchanged.
    return BuildFromAddressField(controls, addressId, format, state, forceDiffers, IsValidAddress);
}

QString BuildFromMask(const ui::ControlMap& controls, int addressId, QStringView format, SettingState& state,
                      bool forceDiffers) {
    return BuildFromAddressField(controls, addressId, format, state, forceDiffers, IsValidMask);
}

bool ProgramFileExists(const QString& subfolder, const QString& fileName, QString* path) {
    // path receives the joined path even when no file exists there; a directory at that path gives
    // false because isFile is what is checked.
    const QString joined = JoinPath(JoinPath(QCoreApplication::applicationDirPath(), subfolder), fileName);
    if (path != nullptr)
        *path = joined;
    return QFileInfo(joined).isFile();
}

} // namespace tavo::toolbox
