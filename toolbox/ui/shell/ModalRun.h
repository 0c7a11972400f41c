#pragma once

class QDialog;

namespace tavo::toolbox {

// Runs a window modally. With TAVO_AUTOCLOSE_MS set (demo and tests without a person) the window ends with
// Cancel after that many milliseconds.
int RunModal(QDialog& dialog);

} // namespace tavo::toolbox
