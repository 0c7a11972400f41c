#pragma once

#include "platform/ui/DialogTemplate.h"

#include <vector>

// The templates of the System Settings (109), Panel Language (140) and Network Settings (118) pages.
namespace tavo::toolbox {

namespace SettingsPageId {
inline constexpr int SystemSettings = 109;
inline constexpr int NetworkSettings = 118;
inline constexpr int PanelLanguage = 140;
} // namespace SettingsPageId

const ui::DialogTemplate& SystemSettingsTemplate();
const ui::DialogTemplate& PanelLanguageTemplate();
const ui::DialogTemplate& NetworkSettingsTemplate();

// The Apply and Restart buttons of a settings page at y, one above the other (the restart button's text is
// long in several languages); together they take ApplyButtonsHeight dialog units.
inline constexpr int ApplyButtonsHeight = 34;
void AddApplyButtons(std::vector<ui::ControlTemplate>& controls, int applyId, int restartId, int y);

// Every control id of a template but the focus sink: what a page enables before a read and greys after a
// failed one.
std::vector<int> TemplateControlIds(const ui::DialogTemplate& dialog);

} // namespace tavo::toolbox
