#pragma once

#include "toolbox/app/AppConstants.h"

namespace tavo::toolbox {

class ToolBoxApp;

// Runs the main window modally for the chosen printer, with the application's language, help file, instance
// title and keyboard filter. With TAVO_MESSAGE_LOG set, message boxes and questions are answered OK and their
// text ids appended to that file (runs without a person).
void RunToolBoxMainWindow(ToolBoxApp& app, const PrinterChoice& choice);

} // namespace tavo::toolbox
