#pragma once

#include <QWidget>
#include <functional>

namespace tavo::toolbox {

class PageBase;

// Makes the page object of a dialog id, as a child of the navigation pane. Pages of later screens are added
// in PageCatalogue.cpp; the pane itself does not change.
using PageFactory = std::function<PageBase*(int dialogId, QWidget* pane)>;

// The Tool Box's pages: every registered dialog id gets its page (an empty page until its screen exists).
PageFactory ToolBoxPages();

} // namespace tavo::toolbox
