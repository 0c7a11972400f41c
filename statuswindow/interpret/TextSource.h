#pragma once

#include <QString>
#include <functional>

namespace tavo::statuswindow {

// Loads a status window text by string id; an id without text gives an empty text.
using TextSource = std::function<QString(int id)>;

// The texts of the library's own string table in one language.
TextSource StatusWindowTexts(int languageId);

} // namespace tavo::statuswindow
