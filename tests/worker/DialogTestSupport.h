#pragma once

#include "../support/TestApplication.h"
#include "toolbox/comm/dialogs/DialogSupport.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>

namespace tavo::toolbox::dialogtest {

// One offscreen application for the whole test program.
inline QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

// The real English table; a missing id shows as "#id" so a wrong id is visible in a failure.
inline TextLookup EnglishTexts() {
    initToolboxStrings();
    return [](int id) { return findToolboxText(1033, id).value_or(QStringLiteral("#%1").arg(id)); };
}

} // namespace tavo::toolbox::dialogtest
