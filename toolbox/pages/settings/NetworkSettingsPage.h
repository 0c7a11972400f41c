#pragma once

#include "toolbox/ui/page/SettingsPage.h"
#include "toolbox/ui/utilities/BrowserLauncher.h"

#include <memory>
#include <vector>

namespace tavo::toolbox {

// "Network Settings": the printer's embedded web server on or off, and "Display", which opens the printer's
// print server settings page with the desktop's handler.
class NetworkSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit NetworkSettingsPage(QWidget* parent = nullptr);

    // Tests: how the web page is opened (default: the desktop's handler after a probe).
    void SetBrowser(BrowserLauncher::Starter starter, BrowserLauncher::Prober prober);
    // The address "Display" opens for the context's target.
    QString SettingsPageAddress() const;

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override { return controls_; }
    void InitPage() override;
    bool IsComplete(const PjlReplyItems& items) const override;
    void ReadValues(const PjlReplyItems& items) override;
    void ShowValues() override;
    QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                           SettingValues& values) override;
    bool AsksRestart(const QString& job) const override { return !job.isEmpty(); }
    void ReadFailed() override { UpdateDisplayButton(); }
    void Written() override { UpdateDisplayButton(); }

private:
    void UpdateDisplayButton();
    void OpenSettingsPage();

    std::vector<int> controls_;
    BrowserLauncher::Starter starter_;
    BrowserLauncher::Prober prober_;
    std::unique_ptr<BrowserLauncher> launcher_;
};

} // namespace tavo::toolbox
