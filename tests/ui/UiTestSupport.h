#pragma once

#include "../support/TestApplication.h"
#include "platform/ui/ControlMap.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>
#include <QtGlobal>
#include <array>

namespace tavo::ui::test {

// The test program's one application.
inline QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

// A fixture's first base: the application exists before the fixture's widgets are made.
struct WithApp {
    WithApp() { App(); }
};

// The nine languages of the Tool Box's string tables.
inline constexpr std::array<quint16, 9> Languages = {1033, 1036, 1040, 1031, 3082, 1043, 1030, 1044, 1053};

// Tool Box texts of one language; a missing id shows as "#id" so a test sees it.
inline TextSource ToolboxTexts(quint16 language) {
    initToolboxStrings();
    return
        [language](int id) { return findToolboxText(language, id).value_or(QStringLiteral("#%1").arg(id)); };
}

// A fixed text table for tests that need exact texts.
inline TextSource FixedTexts(std::initializer_list<std::pair<int, const char*>> texts) {
    QHash<int, QString> table;
    for (const auto& [id, text] : texts)
        table.insert(id, QString::fromUtf8(text));
    return [table](int id) { return table.value(id); };
}

} // namespace tavo::ui::test
