#pragma once

#include "toolbox/ui/page/SettingsPage.h"

#include <vector>

namespace tavo::toolbox {

// "Panel Language": the language of the printer's operator panel, read when shown and written on Apply.
class PanelLanguagePage : public SettingsPage {
    Q_OBJECT
public:
    explicit PanelLanguagePage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    std::span<const int> ControlTable() const override { return controls_; }
    // The printer's panel language is compared after a write, but a difference never fails it.
    bool DifferenceFailsVerification() const override { return false; }

private:
    std::vector<int> controls_;
};

} // namespace tavo::toolbox
