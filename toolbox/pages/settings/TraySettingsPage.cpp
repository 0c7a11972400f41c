/*
 * Runs the tray settings page on top of SettingsPage. The constructor supplies the row declaration
 * from TraySettings and the control ids taken from the tray template. ShowValues lets the base
 * class fill the controls first. It then refills the custom-size combos in the stored unit,
 * rebuilds the priority choices for the printer's facts and enables or disables the control groups
 * from the current selections. Every edit re-runs that group switching. CheckBeforeWrite can
 * refuse a write and keeps the refusal text in lastRefusal_.
 */
#include "toolbox/pages/settings/TraySettingsPage.h"

#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/pages/settings/TrayRules.h"
#include "toolbox/pages/settings/TraySettings.h"
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"
#include "toolbox/ui/page/PageHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace tavo::toolbox {

using namespace tray_settings;

namespace {

constexpr int ForbiddenPairText = 7855;
constexpr int ToolBoxText = 7824;

// Labels 2401, 2402 and 2407 of the MPF pop-up, size and type rows plus their three controls,
// switched together by the MPF mode.
constexpr int kMpfGroup[] = {2401, 2402, 2407, Control::MpfSize, Control::MpfType, Control::MpfPopup};
// The label and unit-label ids the template gives the MPF custom height and width rows, plus their
// two combos; the tray 1 and tray 2 tables below follow the same pattern.
constexpr int kMpfSizeGroup[] = {2403, 2404, 2405, 2406, Control::MpfHeight, Control::MpfWidth};
constexpr int kTray1SizeGroup[] = {2410, 2411, 2412, 2413, Control::Tray1Height, Control::Tray1Width};
constexpr int kTray2SizeGroup[] = {2417, 2418, 2419, 2420, Control::Tray2Height, Control::Tray2Width};
// Tray 2's pop-up, size and type rows with their labels; its custom-size rows are switched
// separately through kTray2SizeGroup.
constexpr int kTray2Group[] = {2415, 2416, 2421, Control::Tray2Size, Control::Tray2Type, Control::Tray2Popup};
// The unit labels placed right of each custom-size combo, six in all, retitled together by
// ShowCustomSizes.
constexpr int kUnitLabels[] = {2404, 2406, 2411, 2413, 2418, 2420};

// Check boxes read "On"; each is named after its row's label instead.
struct CheckName {
    int checkId;
    int labelText;
};
constexpr CheckName kCheckNames[] = {
    {Control::MpfPopup, 7335}, {Control::Tray1Popup, 7156}, {Control::Tray2Popup, 7157}};

} // namespace

// ControlTable returns controls_, so the page's control ids come from the same template that
// FindTemplate hands out.
TraySettingsPage::TraySettingsPage(QWidget* parent)
    : SettingsPage(tray_settings::Declaration(), parent),
      controls_(TemplateControlIds(TraySettingsTemplate())) {}

const ui::DialogTemplate* TraySettingsPage::FindTemplate(int templateId) const {
    // Only the tray page id has a template here; any other id gets nullptr.
    return templateId == SettingsPageId::TraySettings ? &TraySettingsTemplate() : nullptr;
}

void TraySettingsPage::InitPage() {
    // The labels are looked up through Text and stripped of their mnemonic marker before
    // SettingsPage::InitPage runs.
    for (const CheckName& check : kCheckNames) {
        if (QWidget* box = Controls().Find(check.checkId))
            box->setAccessibleName(ui::WithoutMnemonic(Text(check.labelText)));
    }
    SettingsPage::InitPage();
}

QString TraySettingsPage::SelectedKeyword(int comboId) const {
    const auto* combo = Controls().Get<QComboBox>(comboId);
    // Empty when the combo is missing or has no selection (index -1); SwitchGroups reads empty as
    // "leave the group as it is".
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

void TraySettingsPage::ShowValues() {
    // The base class fills the controls first, so the selections read by SwitchGroups below are
    // the freshly shown ones.
    SettingsPage::ShowValues();
    // Without a window there are no controls to adjust.
    if (!HasWindow())
        return;
    const ControlUpdate update(*this);
    // Tray 2's rows are enabled only when the printer's options report tray 2.
    const bool tray2 = HasTray2(Facts().options);
    EnableControls(kTray2Group, tray2);
    ShowCustomSizes();
    ShowPriority();
    SwitchGroups();
}

void TraySettingsPage::ShowCustomSizes() {
    // One unit for all six custom-size combos, taken from the stored values.
    const LengthUnit unit = UnitOf(StoredValues());
    for (const int label : kUnitLabels) {
        if (auto* unitLabel = Controls().Get<QLabel>(label))
            unitLabel->setText(Text(UnitLabelTextId(unit)));
    }
    for (const CustomSizeControl& custom : CustomSizeControls()) {
        auto* combo = Controls().Get<QComboBox>(custom.controlId);
        if (combo == nullptr)
            continue;
        // Each combo is cleared and refilled, so a change of unit replaces every choice; each
        // item's data is its own text.
        combo->clear();
        for (const QString& choice : CustomSizeChoices(custom.range, unit))
            combo->addItem(choice, choice);
        const QString shown = CustomSizeText(StoredValues().Value(custom.row), custom.range, unit);
        // findData returns -1 when the stored size, formatted in this unit, is not among the
        // choices; the combo then shows no selection.
        combo->setCurrentIndex(combo->findData(shown));
    }
}

void TraySettingsPage::ShowPriority() {
    // The choices depend on tray 2, which the printer's options tell only after a read.
    const PrinterFacts facts = Facts();
    const SettingRow* row = Binding().RowOfControl(Control::Priority);
    auto* combo = Controls().Get<QComboBox>(Control::Priority);
    // Nothing to rebuild when the row or the combo is missing.
    if (row == nullptr || combo == nullptr)
        return;
    combo->clear();
    const ValueTexts texts = Values();
    for (const ValueEntry& entry : ChoicesOf(*row, facts))
        combo->addItem(texts.display(static_cast<int>(entry.textId)), EntryKeyword(entry, texts));
    // The combo's data carries each entry's keyword, and Binding selects the one the stored values
    // and facts call current.
    Binding().ShowKeyword(*row, CurrentPriorityKeyword(StoredValues(), facts), facts);
}

void TraySettingsPage::SwitchGroups() {
    // A combo without a selection leaves its group as it is.
    const QString mode = SelectedKeyword(Control::MpfMode);
    if (!mode.isEmpty()) {
        // Matched case-insensitively; any other non-empty mode disables the MPF rows and forces
        // the MPF custom-size rows off.
        const bool mpf = mode.compare(PanelSpecified, Qt::CaseInsensitive) == 0;
        EnableControls(kMpfGroup, mpf);
        if (!mpf)
            EnableControls(kMpfSizeGroup, false);
    }
    const auto follow = [this](int sizeCombo, std::span<const int> group, bool allowed) {
        const QString size = SelectedKeyword(sizeCombo);
        if (!size.isEmpty())
            EnableControls(group, allowed && IsCustomSize(size));
    };
    // Read after kMpfGroup is switched, so a disabled MPF size combo keeps the MPF custom-size
    // rows disabled even when a custom size is selected.
    const QWidget* mpfSize = Controls().Find(Control::MpfSize);
    follow(Control::MpfSize, kMpfSizeGroup, mpfSize != nullptr && mpfSize->isEnabled());
    follow(Control::Tray1Size, kTray1SizeGroup, true);
    follow(Control::Tray2Size, kTray2SizeGroup, HasTray2(Facts().options));
}

void TraySettingsPage::Edited(const QString& name) {
    Q_UNUSED(name);
    // The edited row's name is ignored; any edit re-evaluates every group.
    SwitchGroups();
}

QString TraySettingsPage::BuildComposite(const SettingRow& row, const SettingInputs& inputs,
                                         const PrinterFacts& facts, SettingValues& values) {
    return tray_settings::BuildComposite(row, inputs, facts, values);
}

bool TraySettingsPage::CheckBeforeWrite() {
    const int pair =
        FindTextPair(Controls(), Control::MpfSize, Control::MpfType, ForbiddenMpfPairs(), Values());
    if (pair < 0)
        return true;
    const TextPair& forbidden = ForbiddenMpfPairs()[static_cast<std::size_t>(pair)];
    const QStringList texts{Text(forbidden.firstId), Text(forbidden.secondId)};
    // The message is kept for LastRefusal as well as shown; returning false stops the write.
    lastRefusal_ = ForbiddenPairMessage(Text(ForbiddenPairText), texts[0], texts[1]);
    ShowMessage(ForbiddenPairText, ToolBoxText, QMessageBox::Warning, QMessageBox::Ok, texts);
    return false;
}

} // namespace tavo::toolbox
