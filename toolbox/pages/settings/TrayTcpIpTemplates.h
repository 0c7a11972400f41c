#pragma once

#include "platform/ui/DialogTemplate.h"

// The templates of the Tray Settings (119) and TCP/IP Settings (117) pages.
namespace tavo::toolbox {

namespace SettingsPageId {
inline constexpr int TcpIpSettings = 117;
inline constexpr int TraySettings = 119;
} // namespace SettingsPageId

const ui::DialogTemplate& TraySettingsTemplate();
const ui::DialogTemplate& TcpIpSettingsTemplate();

} // namespace tavo::toolbox
