#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>

namespace tavo::toolbox {

// Control ids every page template shares.
namespace PageControl {
inline constexpr int FocusSink = 54; // invisible static: a click on the background moves the focus here
inline constexpr int Apply = 50;     // "&Apply New Settings"
inline constexpr int ApplyCopy = 51; // its second copy on long pages
inline constexpr int Restart = 52;   // "&Restart printer to apply new settings"
inline constexpr int RestartCopy = 53;
inline constexpr std::array<int, 4> ApplyButtons = {Apply, ApplyCopy, Restart, RestartCopy};
constexpr bool IsApplyButton(int id) {
    return std::find(ApplyButtons.begin(), ApplyButtons.end(), id) != ApplyButtons.end();
}
} // namespace PageControl

// Request flag sets the pages use.
namespace PageFlags {
inline constexpr quint32 Read = 0x65;            // progress window, no panel-lock check, read the reply
inline constexpr quint32 Apply = 0x41;           // progress window, send
inline constexpr quint32 ApplyRestart = 0x51;    // ... and restart the printer
inline constexpr quint32 PrintReport = 0x61;     // progress window, no panel-lock check, send
inline constexpr quint32 CommandAndReply = 0x45; // progress window, panel-lock check, send and read
} // namespace PageFlags

// Scroll requests (the scroll bar's codes); codes above Bottom are ignored.
namespace ScrollCode {
inline constexpr int LineUp = 0;
inline constexpr int LineDown = 1;
inline constexpr int PageUp = 2;
inline constexpr int PageDown = 3;
inline constexpr int ThumbPosition = 4;
inline constexpr int ThumbTrack = 5;
inline constexpr int Top = 6;
inline constexpr int Bottom = 7;
} // namespace ScrollCode

// Text ids the framework shows.
namespace PageTextId {
inline constexpr int ApplySettings = 7445;
inline constexpr int RestartToApply = 7446;
inline constexpr int ToolBox = 7824;
inline constexpr int CancelChanges =
    7825; // "The setting has been changed. Do you want to cancel the settings?"
inline constexpr int CommunicationFailed = 7830;
inline constexpr int RestartQuestion =
    7852; // "Restart printer for new settings to take effect.\rDo you want to restart printer?"
inline constexpr int ScrollBarName = 8100; // the page scroll bar's accessible name
} // namespace PageTextId

} // namespace tavo::toolbox
