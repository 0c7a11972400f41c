#pragma once

#include "toolbox/ui/page/SettingsPage.h"

#include <vector>

namespace tavo::toolbox {

// "Tray Settings": paper size, type, custom size and pop-up of the MPF, tray 1 and tray 2, the MPF mode and
// the tray priority. Its rows are declared in TraySettings; the page adds the custom sizes in the unit the
// printer reports, the groups that follow the mode and the sizes, the tray 2 rows that follow the options,
// and the check of forbidden MPF size and type pairs.
class TraySettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit TraySettingsPage(QWidget* parent = nullptr);

    // The text of the last forbidden-pair message (tests; the box shows it too).
    const QString& LastRefusal() const { return lastRefusal_; }

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override { return controls_; }
    void InitPage() override;
    void ShowValues() override;
    void Edited(const QString& name) override;
    QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                           SettingValues& values) override;
    bool CheckBeforeWrite() override;

private:
    void ShowCustomSizes();
    void ShowPriority();
    void SwitchGroups();
    QString SelectedKeyword(int comboId) const;

    std::vector<int> controls_;
    QString lastRefusal_;
};

} // namespace tavo::toolbox
