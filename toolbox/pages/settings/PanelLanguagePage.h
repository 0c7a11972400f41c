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

private:
    std::vector<int> controls_;
};

} // namespace tavo::toolbox
