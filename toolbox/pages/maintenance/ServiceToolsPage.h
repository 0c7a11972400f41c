#pragma once

#include "toolbox/ui/page/SettingsPage.h"

#include <QStringView>
#include <array>

namespace tavo::toolbox {

// "Service Tools": the paper densities, the toner permission and the altitude are read and written as
// settings; the nine registration offsets always start at 0 and go out as the two registration lines when
// any is not 0; four buttons each send one maintenance command at once (the two that cannot be undone ask
// first).
class ServiceToolsPage : public SettingsPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 139;

    struct OneCommand {
        int buttonId;
        QStringView command;
        quint32 flags;
        quint32 statusOption;
        int delayAfterSendMs;
        int questionId; // 0: sent without asking
    };
    static const std::array<OneCommand, 4>& OneCommands();

    explicit ServiceToolsPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override;
    void InitPage() override;
    QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                           SettingValues& values) override;
    void OnApply(bool restart) override;

private:
    void Run(const OneCommand& command);
    void ResetRegistration();

    bool registrationInJob_ = false;
};

} // namespace tavo::toolbox
