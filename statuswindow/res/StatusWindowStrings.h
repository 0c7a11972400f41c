#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tavo {

inline constexpr QStringView statusWindowStringsPrefix = u":/statuswindow/strings";

// Registers the status window's string tables with Qt's resource system. Resources in a static library need
// this once before the first lookup; calling it again does no harm.
void initStatusWindowStrings();

// A status window text in the given language, or nothing when that language has no such id.
std::optional<QString> findStatusWindowText(int languageId, int id);

} // namespace tavo
