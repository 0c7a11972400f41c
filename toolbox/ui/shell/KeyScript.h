#pragma once

#include <QStringList>

class QWidget;

namespace tavo::toolbox {

// Tests and the demo without a person: TAVO_KEY_SCRIPT lists keys by their QKeySequence names, separated by
// spaces ("Down Tab Space Shift+Tab"). They are typed into the window's focused control one at a time, each
// once the window has stood idle for TAVO_KEY_PAUSE_MS (default 500): it is the topmost modal window (no
// progress window or message over it) and no popup is open. The start-up trace gets "key <n> <name>" for each
// key typed and "keys-done" once the window is idle after the last one.
void StartKeyScript(QWidget& window);

// The keys of a script; an empty list when any name is not a single key.
QStringList ParseKeyScript(const QString& script);

} // namespace tavo::toolbox
