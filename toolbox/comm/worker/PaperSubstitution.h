#pragma once

#include <QString>
#include <optional>

namespace tavo::toolbox {

// The paper size a job's command or file name carries in place of its "%s".
namespace PaperSubstitution {
// Replaces the first "%s" with the size ("A4" or "LT"); any other "%" stays as it is. The command is never
// used as a format string, so outside text cannot reach a formatting routine.
QString Apply(const QString& command, const QString& paperSize);

// The file to read for a path after substitution. Chart files are named in mixed case ("pitch_%s.PRN" is
// shipped as "pitch_LT.prn"), so when the exact name is absent the folder is searched for the one entry whose
// name matches ignoring case. nullopt when there is none or the match is ambiguous.
std::optional<QString> ResolveFile(const QString& path);
} // namespace PaperSubstitution

} // namespace tavo::toolbox
