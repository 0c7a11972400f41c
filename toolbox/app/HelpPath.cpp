/*
 * Joins a folder and a relative path, climbing one folder for each leading parent step, and builds
 * a language's help file path from the program folder.
 */
#include "toolbox/app/HelpPath.h"

#include "toolbox/app/LanguageTable.h"

#include <algorithm>

namespace tavo::toolbox {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

bool StartsWithParent(const QString& path) {
    return path.size() >= 3 && path.startsWith(QStringLiteral("..")) && IsSeparator(path.at(2));
}

QString WithoutTrailingSeparators(QString folder) {
    // Keeps one character, so "/" stays the root instead of becoming empty.
    while (folder.size() > 1 && IsSeparator(folder.back())) {
        folder.chop(1);
    }
    return folder;
}

// The folder one level up; the root (or a bare name) stays as it is.
QString ParentFolder(const QString& folder) {
    const qsizetype last = std::max(folder.lastIndexOf(u'/'), folder.lastIndexOf(u'\\'));
    if (last < 0) {
        return folder;
    }
    // "/a/b" gives "/a"; "/a" and "/" both give "/".
    return last == 0 ? folder.left(1) : folder.left(last);
}

} // namespace

QString JoinPath(const QString& first, const QString& second) {
    QString folder = WithoutTrailingSeparators(first);
    QString rest = second;
    while (StartsWithParent(rest)) {
        folder = ParentFolder(folder);
        rest.remove(0, 3);
    }
    // With no folder left, the relative part stands alone.
    if (folder.isEmpty()) {
        return rest;
    }
    if (rest.isEmpty()) {
        return folder;
    }
    // Example: "/opt/tavo/bin/" with "../Help/x" strips to "/opt/tavo/bin", climbs to "/opt/tavo"
    // and gives "/opt/tavo/Help/x"; a folder already ending in a separator, such as the root, gets
    // none added.
    return IsSeparator(folder.back()) ? folder + rest : folder + u'/' + rest;
}

QString HelpFilePath(const QString& programFolder, quint16 language) {
    return JoinPath(programFolder, QStringLiteral("Help/") + HelpFileName(language));
}

} // namespace tavo::toolbox
