/*
 * Locates the chart files that the Chart Print page sends. It holds the fixed table of six charts
 * and the program's "CHARTFILE" folder. Its lookup resolves a name by the worker's own rule and
 * accepts only a regular, non-empty file that opens for reading. It also builds the
 * folder-plus-pattern path the worker expands.
 */
#include "toolbox/pages/maintenance/ChartFiles.h"

#include "toolbox/comm/worker/PaperSubstitution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo::toolbox::charts {

const std::array<Chart, 6>& Charts() {
    // The table is a static constexpr, so references into it stay valid for the whole program;
    // ChartPrintPage keeps &chart in its button handlers.
    static constexpr std::array<Chart, 6> charts{{
        {3600, 7435, u"pitch_LT.prn", u"pitch_A4.prn", u"pitch_%s.PRN"},
        {3601, 7436, u"ghost_LT.prn", u"ghost_A4.prn", u"ghost_%s.PRN"},
        {3602, 7437, u"4colors_LT.prn", u"4colors_A4.prn", u"4colors_%s.PRN"},
        {3603, 7438, u"banding_LT.prn", u"banding_A4.prn", u"banding_%s.PRN"},
        {3604, 7439, u"MQ_LT.PRN", u"MQ_A4.PRN", u"MQ_%s.PRN"},
        {3605, 7440, u"alignment_LT.prn", u"alignment_A4.prn", u"alignment_%s.PRN"},
    }};
    return charts;
}

QString ProgramChartFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CHARTFILE"));
}

// Every failed check gives nullopt: an empty folder or name, no resolved path, not a regular file,
// a size of 0, or a file that does not open. The file is opened only as a test and closes when it
// goes out of scope.
std::optional<QString> FindChartFile(const QString& folder, QStringView name) {
    if (folder.isEmpty() || name.isEmpty())
        return std::nullopt;
    // The worker's own rule finds the file it will send for the name.
    const std::optional<QString> path =
        PaperSubstitution::ResolveFile(QDir(folder).filePath(name.toString()));
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.isFile() || info.size() <= 0)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return path;
}

QString PathPattern(const QString& foundFile, QStringView pattern) {
    // For example, a found file "/x/CHARTFILE/pitch_LT.prn" with the pattern "pitch_%s.PRN" gives
    // "/x/CHARTFILE/pitch_%s.PRN".
    return QFileInfo(foundFile).dir().filePath(pattern.toString());
}

} // namespace tavo::toolbox::charts
