#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tavo {

inline constexpr QStringView toolboxStringsPrefix = u":/toolbox/strings";

// Registers the Tool Box's string tables with Qt's resource system. Resources in a static library need this
// once before the first lookup; calling it again does no harm.
void initToolboxStrings();

// A Tool Box text in the given language, or nothing when that language has no such id.
std::optional<QString> findToolboxText(int languageId, int id);

} // namespace tavo
