#pragma once

#include "toolbox/ui/page/SettingsPage.h"

#include <vector>

namespace tavo::toolbox {

// "TCP/IP Settings": how the printer obtains its IPv4 address and, in "Panel" mode, its address, mask and
// gateway, for the interface in use. Every Apply that sends something offers the restart. When the printer
// is restarted with a new address and the Tool Box reaches it by a numeric IPv4 address, the Tool Box follows
// it: the worker reconnects to the new address, and the target, the window title, the status line and every
// later read go there.
class TcpIpSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit TcpIpSettingsPage(QWidget* parent = nullptr);

    // Whether the Tool Box follows this target to a new address: a network printer reached by a numeric IPv4
    // address (directly, or through a spooler port that names one). Host names, IPv6 and USB are not.
    static bool FollowsAddressChange(const QString& target, int connectionType);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override { return controls_; }
    void InitPage() override;
    void ShowValues() override;
    void Edited(const QString& name) override;
    void CollectInputs(SettingInputs& inputs) const override;
    QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                           SettingValues& values) override;
    bool CheckBeforeWrite() override;
    bool AsksRestart(const QString& job) const override { return !job.isEmpty(); }
    void Written() override;
    void OnApply(bool restart) override;
    void OnRepeat(CommRequest& request) override;

private:
    void NameAddressParts();
    void EnableAddressGroup(const QString& modeKeyword);
    QString SelectedMode() const;
    void MoveTo(const QString& target);

    std::vector<int> controls_;
    QString jobAddress_;      // the address this job writes (dotted), empty when it writes none
    QString targetBeforeJob_; // where the Tool Box reached the printer when the job started
};

} // namespace tavo::toolbox
