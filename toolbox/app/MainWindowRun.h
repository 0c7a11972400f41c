#pragma once

#include "toolbox/ui/main/PageFactory.h"
#include "toolbox/ui/shell/AppConstants.h"

namespace tavo::toolbox {

class ToolBoxApp;

// Runs the main window modally for the chosen printer with these pages, the application's language, help
// file, instance title and keyboard filter. With TAVO_MESSAGE_LOG set (runs without a person), message boxes
// only append their text id to that file and questions are answered OK.
void RunToolBoxMainWindow(ToolBoxApp& app, const PrinterChoice& choice, PageFactory pages);

} // namespace tavo::toolbox
