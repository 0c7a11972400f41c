#pragma once

#include <cstdint>

namespace tavo::statuswindow {

// Window message numbers as the original window system numbers them.
namespace Msg {
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t User = 0x0400;
inline constexpr std::uint32_t PageLaunchDone = User + 21;
inline constexpr std::uint32_t OpenHelp = User + 202;
} // namespace Msg

// Command identifiers (WM_COMMAND).
namespace Cmd {
inline constexpr int Cancel = 2;
inline constexpr int Close = 8;
inline constexpr int OrderSupplies = 135;
inline constexpr int ShowMeHow = 212;
inline constexpr int UsersGuide = 213;
inline constexpr int Refresh = 301;
inline constexpr int Help = 302;
inline constexpr int ViewPrintQueue = 303;
} // namespace Cmd

} // namespace tavo::statuswindow
