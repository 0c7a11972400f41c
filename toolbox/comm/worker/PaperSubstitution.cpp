/*
 * Puts the paper size into a job's command or file path, and finds the file to read on disk.
 * ResolveFile prefers the exact path, and otherwise takes a single case-insensitive match in the
 * same folder.
 */
#include "toolbox/comm/worker/PaperSubstitution.h"

#include <QDir>
#include <QFileInfo>

namespace tavo::toolbox::PaperSubstitution {

QString Apply(const QString& command, const QString& paperSize) {
    QString result = command;
    const qsizetype at = result.indexOf(QLatin1String("%s"));
    // Example: "pitch_%s.PRN" with "LT" gives "pitch_LT.PRN"; text without "%s" is returned
    // unchanged.
    if (at >= 0)
        result.replace(at, 2, paperSize);
    return result;
}

std::optional<QString> ResolveFile(const QString& path) {
    const QFileInfo exact(path);
    if (exact.isFile())
        return exact.filePath();
    const QDir folder = exact.dir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    std::optional<QString> match;
    for (const QString& entry : entries) {
        if (entry.compare(exact.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the name ambiguous, so no file is chosen.
        if (match)
            return std::nullopt;
        match = folder.filePath(entry);
    }
    return match;
}

} // namespace tavo::toolbox::PaperSubstitution
