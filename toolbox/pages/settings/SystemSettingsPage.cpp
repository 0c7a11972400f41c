/*
 * Adds to the declared System Settings rows the things the generic settings page cannot express:
 * the date and time pickers with their AM/PM combo, groups of controls that are hidden or greyed
 * by printer facts, and a check of the power-off minutes before writing. InitPage sets up the
 * widgets once. ShowValues runs after the base page has filled the declared rows, then sets the
 * pickers from the stored clock values. Edits to the pickers touch the clock value names so they
 * are collected, and CollectInputs overwrites those names with the picker contents before
 * BuildComposite runs. ApplyPickerFormats is called after every show or edit so that the picker
 * formats, the AM/PM state and the minutes' enabling follow the current combo choices.
 */
#include "toolbox/pages/settings/SystemSettingsPage.h"

#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/settings/SystemSettings.h"
#include "toolbox/ui/page/PageSteps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace tavo::toolbox {
namespace {

using namespace system_settings;

// The minutes field accepts at most four characters.
constexpr int PowerOffWrong = 8035; // "The setting of Power Off Timer is wrong."
constexpr int MinutesMaxLength = 4;

// The label ids of the two-sided report, banner sheet, banner tray and letterhead duplex rows,
// listed together with those rows' controls, so the labels hide with them.
constexpr int kDuplexGroup[] = {2229,
                                2232,
                                2233,
                                2236,
                                Control::TwoSidedReport,
                                Control::BannerSheet,
                                Control::BannerTray,
                                Control::LetterheadDuplex};
constexpr int kRamDiskGroup[] = {2234, Control::RamDisk};
// The power-off mode label 2204, the minutes text 2205 and both of their controls.
constexpr int kPowerOffGroup[] = {2204, 2205, Control::PowerOffMinutes, Control::PowerOffMode};
// Only the minutes edit and its trailing text. These are enabled apart from the mode, depending on
// the chosen mode.
constexpr int kPowerOffMinutesGroup[] = {2205, Control::PowerOffMinutes};

// The check boxes read "On"; a screen reader names them by their row.
constexpr std::pair<int, int> kCheckNames[] = {
    {Control::A4LetterSwitch, 7281},  {Control::AutoLog, 7071},        {Control::TextPrint, 7091},
    {Control::LowTonerMessage, 7069}, {Control::UseAnotherTray, 7098},
};

} // namespace

SystemSettingsPage::SystemSettingsPage(QWidget* parent)
    : SettingsPage(system_settings::Declaration(), parent),
      controls_(TemplateControlIds(SystemSettingsTemplate())) {}

const ui::DialogTemplate* SystemSettingsPage::FindTemplate(int templateId) const {
    return templateId == SettingsPageId::SystemSettings ? &SystemSettingsTemplate() : nullptr;
}

// Searches the declaration's rows linearly by name. A name that is not found returns the first row
// instead of failing.
const SettingRow& SystemSettingsPage::Row(QStringView name) const {
    for (const SettingRow& row : Declaration().rows) {
        if (row.name == name)
            return row;
    }
    return Declaration().rows.front();
}

QDateTimeEdit* SystemSettingsPage::DatePicker() const {
    return Controls().Get<QDateTimeEdit>(Control::Date);
}

QDateTimeEdit* SystemSettingsPage::TimePicker() const {
    return Controls().Get<QDateTimeEdit>(Control::Time);
}

// Gives an empty string when the combo is absent or has no selection; otherwise gives the selected
// item's data string, which is the row's keyword.
QString SystemSettingsPage::SelectedKeyword(int comboId) const {
    const auto* combo = Controls().Get<QComboBox>(comboId);
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

void SystemSettingsPage::InitPage() {
    // The guard is held for the whole setup, as in ShowValues and AmPmChosen around their own
    // changes. PickerEdited returns early while UpdatingControls() reports true.
    const ControlUpdate update(*this);
    if (auto* amPm = Controls().Get<QComboBox>(Control::AmPm)) {
        for (const ValueEntry& entry : AmPmValues)
            amPm->addItem(Text(static_cast<int>(entry.textId)), entry.keyword.toString());
        // The combo's accessible name joins the two texts with a slash, since the combo has no
        // label row.
        amPm->setAccessibleName(Text(7822) + u'/' + Text(7823));
        connect(amPm, &QComboBox::activated, this, &SystemSettingsPage::AmPmChosen);
    }
    if (auto* minutes = Controls().Get<QLineEdit>(Control::PowerOffMinutes)) {
        minutes->setMaxLength(MinutesMaxLength);
        minutes->setAccessibleName(ui::WithoutMnemonic(Text(7288)) + u' ' + Text(7291));
    }
    if (QDateTimeEdit* date = DatePicker()) {
        // Limits the picker to the years 2001 to 2099.
        date->setDateRange(QDate(2001, 1, 1), QDate(2099, 12, 31));
        // A date change touches the three date value names, and a time change touches the two time
        // value names.
        connect(date, &QDateTimeEdit::dateTimeChanged, this, [this] { PickerEdited(true); });
    }
    if (QDateTimeEdit* time = TimePicker())
        connect(time, &QDateTimeEdit::dateTimeChanged, this, [this] { PickerEdited(false); });
    for (const auto& [checkId, labelId] : kCheckNames) {
        if (QWidget* check = Controls().Find(checkId))
            check->setAccessibleName(ui::WithoutMnemonic(Text(labelId)));
    }
    // The base InitPage runs last, after the widgets have been given their items, limits and
    // connections.
    SettingsPage::InitPage();
}

void SystemSettingsPage::ReadValues(const PjlReplyItems& items) {
    // The base page stores the declared values first; the default country is then kept on the
    // shared Context for other code to read.
    SettingsPage::ReadValues(items);
    if (const PjlReplyItem* country = FindReplyItem(items, u"@PJL INFO IWADEFAULTCOUNTRY\r\n"))
        Context()->defaultCountry = country->value;
}

void SystemSettingsPage::ShowValues() {
    SettingsPage::ShowValues();
    // Without a window the values stay stored but nothing is shown.
    if (!HasWindow())
        return;
    const ControlUpdate update(*this);
    const PrinterFacts facts = Facts();
    const SettingValues& values = StoredValues();
    // Groups are settled before any keyword is shown, so a hidden or greyed group is already in
    // that state when its values go in.
    ShowGroups();
    // The time zone combo shows one keyword derived from two stored values, TZ_HOUR and TZ_MIN.
    Binding().ShowKeyword(Row(TimeZoneRow),
                          TimeZoneKeyword(values.Value(u"TZ_HOUR"), values.Value(u"TZ_MIN")), facts);
    Binding().ShowKeyword(Row(RamDiskRow),
                          RamDiskKeyword(facts, values.Value(u"RAMDISKDEF"), values.Value(u"IWAMEMFSSW"),
                                         values.Value(u"IWAMEMFS_SIZE")),
                          facts);
    // The pickers are filled from the stored clock parts, after the base page has shown the combos
    // that ApplyPickerFormats reads.
    if (QDateTimeEdit* date = DatePicker())
        date->setDate(ClockDate(values.Value(u"YEAR"), values.Value(u"MON"), values.Value(u"MDAY")));
    if (QDateTimeEdit* time = TimePicker())
        time->setTime(ClockTime(values.Value(u"HOUR"), values.Value(u"MIN")));
    ApplyPickerFormats();
}

void SystemSettingsPage::ShowGroups() {
    const PrinterFacts facts = Facts();
    // The duplex and power-off groups are only ever hidden and disabled here, never shown again.
    // The RAM disk group is enabled or disabled on each call.
    if (!DuplexShown(facts)) {
        EnableControls(kDuplexGroup, false);
        ShowControls(kDuplexGroup, false);
    }
    EnableControls(kRamDiskGroup, RamDiskAvailable(facts, StoredValues().Value(u"RAMDISKDEF")));
    if (!PowerOffShown(facts)) {
        EnableControls(kPowerOffGroup, false);
        ShowControls(kPowerOffGroup, false);
    }
}

// The pickers follow the formats chosen now, the AM/PM choice the time format, and the minutes the power-off
// mode.
void SystemSettingsPage::ApplyPickerFormats() {
    const ControlUpdate update(*this);
    const QString dateFormat = SelectedKeyword(Control::DateFormat);
    // With no date format chosen, the function returns before the time format, the AM/PM combo and
    // the minutes are looked at.
    if (dateFormat.isEmpty())
        return;
    if (QDateTimeEdit* date = DatePicker()) {
        // The shown date is saved and set again around the format change, so the value kept is the
        // one shown before it.
        const QDate shown = date->date();
        date->setDisplayFormat(DatePickerFormat(dateFormat));
        date->setDate(shown);
    }
    const QString timeFormat = SelectedKeyword(Control::TimeFormat);
    if (timeFormat.isEmpty())
        return;
    auto* amPm = Controls().Get<QComboBox>(Control::AmPm);
    if (QDateTimeEdit* time = TimePicker()) {
        const QTime shown = time->time();
        time->setDisplayFormat(TimePickerFormat(timeFormat));
        time->setTime(shown);
        if (amPm != nullptr) {
            const bool twelve = IsTwelveHour(timeFormat);
            amPm->setEnabled(twelve);
            // Index 1 is chosen for an hour of 12 or later in twelve-hour format, otherwise index
            // 0. For example, 14:05 gives 1, and any hour in 24-hour format gives 0 with the combo
            // disabled.
            amPm->setCurrentIndex(twelve && shown.hour() >= 12 ? 1 : 0);
        }
    }
    // The minutes follow the mode only while the power-off group is shown and the mode combo is
    // enabled.
    if (PowerOffShown(Facts()) && Controls().Find(Control::PowerOffMode)->isEnabled())
        EnableControls(kPowerOffMinutesGroup, PowerOffMinutesInUse(SelectedKeyword(Control::PowerOffMode)));
}

void SystemSettingsPage::Edited(const QString& name) {
    // Any edited row can change a format or the power-off mode, so every edit reapplies them.
    Q_UNUSED(name);
    ApplyPickerFormats();
}

void SystemSettingsPage::PickerEdited(bool date) {
    if (UpdatingControls())
        return;
    // A named list: the array behind a braced list chosen in a conditional dies before the loop runs.
    const QStringList parts = date ? QStringList{"YEAR", "MON", "MDAY"} : QStringList{"HOUR", "MIN"};
    for (const QString& part : parts)
        Binding().Touch(part);
    // A picker change does not go through the declared rows' own edit path, so the Apply buttons
    // are enabled here.
    EnableApplyButtons(true);
    ApplyPickerFormats();
}

// "PM" moves a morning hour to the afternoon, "AM" an afternoon hour to the morning (12:30 + PM stays 12:30,
// + AM gives 00:30).
void SystemSettingsPage::AmPmChosen() {
    QDateTimeEdit* time = TimePicker();
    if (time == nullptr)
        return;
    const QTime shown = time->time();
    // The time is set under the guard, and PickerEdited(false) is then called directly, so the
    // touch and the Apply enabling come from that explicit call.
    const bool pm = SelectedKeyword(Control::AmPm) == u"PM";
    int hour = shown.hour();
    // For example, 09:15 with PM becomes 21:15, and 21:15 with AM becomes 09:15.
    if (pm && hour < 12)
        hour += 12;
    else if (!pm && hour >= 12)
        hour -= 12;
    {
        const ControlUpdate update(*this);
        time->setTime(QTime(hour, shown.minute(), shown.second()));
    }
    PickerEdited(false);
}

// The picker parts are stored as plain numbers without leading zeros: the 7th of the 3rd month
// gives MON "3" and MDAY "7".
void SystemSettingsPage::CollectInputs(SettingInputs& inputs) const {
    if (const QDateTimeEdit* date = DatePicker()) {
        const QDate day = date->date();
        inputs.current.insert(QStringLiteral("YEAR"), QString::number(day.year()));
        inputs.current.insert(QStringLiteral("MON"), QString::number(day.month()));
        inputs.current.insert(QStringLiteral("MDAY"), QString::number(day.day()));
    }
    if (const QDateTimeEdit* time = TimePicker()) {
        const QTime clock = time->time();
        inputs.current.insert(QStringLiteral("HOUR"), QString::number(clock.hour()));
        inputs.current.insert(QStringLiteral("MIN"), QString::number(clock.minute()));
    }
    // The RAM disk is written only while its choice can be made.
    const auto* ramDisk = Controls().Find(Control::RamDisk);
    if (ramDisk == nullptr || !ramDisk->isEnabled())
        inputs.current.remove(RamDiskRow.toString());
}

QString SystemSettingsPage::BuildComposite(const SettingRow& row, const SettingInputs& inputs,
                                           const PrinterFacts& facts, SettingValues& values) {
    return system_settings::BuildComposite(row, inputs, facts, values);
}

// Returns true, letting the write go on, when power-off cannot be written, when the chosen mode
// does not use minutes, when there is no minutes field, or when the minutes are valid.
bool SystemSettingsPage::CheckBeforeWrite() {
    if (!PowerOffWritable(Facts()) || !PowerOffMinutesInUse(SelectedKeyword(Control::PowerOffMode)))
        return true;
    auto* minutes = Controls().Get<QLineEdit>(Control::PowerOffMinutes);
    if (minutes == nullptr || PowerOffMinutesValid(minutes->text()))
        return true;
    // On invalid minutes the user is warned, focus moves to the field, and false stops the write.
    ShowMessage(PowerOffWrong, PageTextId::ToolBox, QMessageBox::Warning);
    minutes->setFocus(Qt::OtherFocusReason);
    return false;
}

bool SystemSettingsPage::AsksRestart(const QString& job) const {
    return JobAsksRestart(job);
}

} // namespace tavo::toolbox
