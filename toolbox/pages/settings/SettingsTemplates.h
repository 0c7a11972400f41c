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

// Every control id of a template but the focus sink: what a page enables before a read and greys after a
// failed one.
std::vector<int> TemplateControlIds(const ui::DialogTemplate& dialog);

} // namespace tavo::toolbox
