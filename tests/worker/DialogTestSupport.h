#pragma once

#include "toolbox/comm/dialogs/DialogSupport.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>

namespace tavo::toolbox::dialogtest {

// One offscreen application for the whole test program.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "dialog-test";
    static char* argv[] = {name, nullptr};
    // Kept for the whole process: destroying it among the static destructors crashes in Qt's input devices.
    static QApplication* const app = new QApplication(argc, argv);
    return *app;
}

// The real English table; a missing id shows as "#id" so a wrong id is visible in a failure.
inline TextLookup EnglishTexts() {
    initToolboxStrings();
    return [](int id) { return findToolboxText(1033, id).value_or(QStringLiteral("#%1").arg(id)); };
}

} // namespace tavo::toolbox::dialogtest
