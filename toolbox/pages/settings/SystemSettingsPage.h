#pragma once

#include "toolbox/ui/page/SettingsPage.h"

#include <vector>

class QDateTimeEdit;

namespace tavo::toolbox {

// "System Settings": power saver and power-off timers, time-outs, the printer's clock, the audio tones and
// the output settings. Its rows are declared in toolbox/settings/SystemSettings; the page adds the clock
// pickers and their AM/PM choice, the groups that show by option and country, and the power-off check.
class SystemSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit SystemSettingsPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override { return controls_; }
    void InitPage() override;
    void ReadValues(const PjlReplyItems& items) override;
    void ShowValues() override;
    void Edited(const QString& name) override;
    void CollectInputs(SettingInputs& inputs) const override;
    QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                           SettingValues& values) override;
    bool CheckBeforeWrite() override;
    bool AsksRestart(const QString& job) const override;

private:
    QDateTimeEdit* DatePicker() const;
    QDateTimeEdit* TimePicker() const;
    QString SelectedKeyword(int comboId) const;
    void ShowGroups();
    void ApplyPickerFormats();
    void PickerEdited(bool date);
    void AmPmChosen();
    const SettingRow& Row(QStringView name) const;

    std::vector<int> controls_;
};

} // namespace tavo::toolbox
