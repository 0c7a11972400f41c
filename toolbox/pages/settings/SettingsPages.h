#pragma once

class QWidget;

namespace tavo::toolbox {

class PageBase;

// The page object of a settings page's dialog id as a child of the navigation pane, or nullptr for any other
// id (the catalogue then asks the next library).
PageBase* MakeSettingsPage(int dialogId, QWidget* pane);

} // namespace tavo::toolbox
