#pragma once

#include "toolbox/settings/SettingsModel.h"

// The Panel Language page's one setting.
namespace tavo::toolbox::panel_language {

namespace Control {
inline constexpr int Label = 2450;
inline constexpr int Language = 2451;
} // namespace Control

const SettingsDeclaration& Declaration();

} // namespace tavo::toolbox::panel_language
