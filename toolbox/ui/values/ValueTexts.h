#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace tavo::toolbox {

// Where the value tables get their texts: the display text in the user-interface language, and the English
// text that stands in for an entry's empty keyword. A missing id gives an empty text.
struct ValueTexts {
    std::function<QString(int id)> display;
    std::function<QString(int id)> english;

    // The Tool Box's own string tables, displayed in the given language.
    static ValueTexts ForLanguage(quint16 language);
};

} // namespace tavo::toolbox
