#pragma once

class QWidget;

namespace tavo::toolbox {

class PageBase;

// Dialog ids of the pages built here.
namespace InfoPageId {
inline constexpr int PrinterInformation = 103;
inline constexpr int MenuSettings = 104;
inline constexpr int Reports = 105;
inline constexpr int TcpIp = 106;
inline constexpr int Trays = 134;
inline constexpr int PanelLanguage = 135;
} // namespace InfoPageId

// The page object of one of these dialog ids as a child of the navigation pane, or nullptr for any other id
// (the caller then makes its own page).
PageBase* MakeInfoPage(int dialogId, QWidget* pane);

} // namespace tavo::toolbox
