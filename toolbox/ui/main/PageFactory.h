#pragma once

#include <QWidget>
#include <functional>

namespace tavo::toolbox {

class PageBase;

// Makes the page object of a dialog id, as a child of the navigation pane. The program hands the Tool Box's
// catalogue (toolbox/pages/PageCatalogue.h) to the main window; the pane itself knows no page.
using PageFactory = std::function<PageBase*(int dialogId, QWidget* pane)>;

// Every dialog id gets an empty page that reads and sends nothing.
PageFactory EmptyPages();

} // namespace tavo::toolbox
