/*
 * Builds help-file paths by joining folders with relative paths that may climb with "../", maps
 * dialog ids to topic file names, and picks the first help file that exists. HelpFilePath names a
 * language's start page under "Help". HelpCandidates derives from it up to four paths: the topic
 * beside the language's file, the topic beside the English file, then the two files themselves.
 * FindHelpFile returns the first of these found on disk. JoinPath is the one place where
 * separators and parent steps are resolved, so every candidate passes through it.
 */
#include "toolbox/ui/shell/HelpPath.h"

#include "toolbox/ui/shell/LanguageTable.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

namespace tavo::toolbox {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

bool StartsWithParent(const QString& path) {
    // The size check comes before at(2); "..foo" is not a parent step and stays in the path as it
    // is.
    return path.size() >= 3 && path.startsWith(QStringLiteral("..")) && IsSeparator(path.at(2));
}

QString WithoutTrailingSeparators(QString folder) {
    // Stops at one character so a root "/" survives; "/a//" becomes "/a" and "/" stays "/".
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
    // A separator at index 0 keeps the root: "/a/b" gives "/a", "/a" gives "/", and "/" gives "/"
    // again, so repeated "../" never empties a rooted path.
    return last == 0 ? folder.left(1) : folder.left(last);
}

struct HelpTopic {
    int dialogId;
    const char* fileName;
};

// One topic per page of the navigation pane and one for the selection window.
constexpr std::array<HelpTopic, 15> HelpTopics = {{
    {103, "printer-information.html"},
    {104, "menu-settings.html"},
    {105, "reports.html"},
    {106, "tcpip-report.html"},
    {134, "tray-report.html"},
    {135, "panel-language-report.html"},
    {109, "system-settings.html"},
    {139, "maintenance.html"},
    {119, "tray-settings.html"},
    {140, "panel-language.html"},
    {117, "tcpip-settings.html"},
    {118, "network-settings.html"},
    {124, "chart-print.html"},
    {127, "environment-sensor.html"},
    {SelectPrinterHelpTopic, "select-printer.html"},
}};

// "<folder>/WKB8RSF.html" -> "<folder>/WKB8RSF/<topic>".
QString TopicBeside(const QString& helpFile, const QString& topic) {
    const QFileInfo info(helpFile);
    // completeBaseName drops only the last extension, so the topic folder is named like the help
    // file without ".html".
    return JoinPath(info.path(), info.completeBaseName() + u'/' + topic);
}

} // namespace

QString JoinPath(const QString& first, const QString& second) {
    QString folder = WithoutTrailingSeparators(first);
    QString rest = second;
    // Example: folder "/opt/app/bin" and "../Help/x.html" give folder "/opt/app", rest
    // "Help/x.html", result "/opt/app/Help/x.html".
    while (StartsWithParent(rest)) {
        folder = ParentFolder(folder);
        rest.remove(0, 3);
    }
    if (folder.isEmpty()) {
        return rest;
    }
    if (rest.isEmpty()) {
        return folder;
    }
    // The folder can still end in a separator only when it is a root such as "/", which avoids
    // "//x".
    return IsSeparator(folder.back()) ? folder + rest : folder + u'/' + rest;
}

QString HelpFilePath(const QString& programFolder, quint16 language) {
    return JoinPath(programFolder, QStringLiteral("Help/") + HelpFileName(language));
}

QString HelpTopicFileName(int dialogId) {
    const auto found = std::find_if(HelpTopics.begin(), HelpTopics.end(), [dialogId](const HelpTopic& topic) {
        return topic.dialogId == dialogId;
    });
    // Dialog id 0 or any id not in the table gives an empty name, which HelpCandidates reads as no
    // topic.
    return found != HelpTopics.end() ? QString::fromLatin1(found->fileName) : QString();
}

QStringList HelpCandidates(const QString& helpFilePath, int dialogId) {
    if (helpFilePath.isEmpty())
        return {};
    // The English file is looked for in the same folder as the given help file.
    const QString english = JoinPath(QFileInfo(helpFilePath).path(), HelpFileName(LanguageEnglish));
    QStringList candidates;
    if (const QString topic = HelpTopicFileName(dialogId); !topic.isEmpty())
        candidates << TopicBeside(helpFilePath, topic) << TopicBeside(english, topic);
    candidates << helpFilePath << english;
    // When the given help file already is the English one, the identical entries go, so each path
    // is tried only once.
    candidates.removeDuplicates();
    return candidates;
}

QString FindHelpFile(const QString& helpFilePath, int dialogId) {
    for (const QString& candidate : HelpCandidates(helpFilePath, dialogId))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

} // namespace tavo::toolbox
