#pragma once

#include "toolbox/ui/main/PageFactory.h"

namespace tavo::toolbox {

// The Tool Box's pages: every registered dialog id gets its page (an empty page until its screen exists).
// Each page library answers for its own dialog ids; the program hands this to the main window.
PageFactory ToolBoxPages();

} // namespace tavo::toolbox
