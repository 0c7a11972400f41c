/*
 * Finds the help, troubleshooting and user's guide files for a language, and maps printer error
 * codes to troubleshooting pages. Each language id maps to a help file prefix and a
 * troubleshooting subfolder of the help folder; an unknown id gets the first table entry. The page
 * for an error code is the value of its key in the Troubleshooting section of one definition INI
 * file shared by all languages. That value must be a bare file name that still resolves inside the
 * folder after links. Each failure is reported as a HelpWarning, which HelpWarningTextId turns
 * into a string id.
 */
#include "statuswindow/links/HelpLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo::statuswindow {
namespace {

// Entries are looked up by exact lcid. The first entry, 1033, is what HelpLanguageFor returns for
// any other id, and the language fallback treats 1033 as English.
constexpr HelpLanguage helpLanguages[] = {
    {1033, "WKP8RSE", "htm_en"},  {1036, "WKP8RSF", "htm_fr"},  {1040, "WKP8RSI", "htm_it"},
    {1031, "WKP8RSG", "htm_de"},  {3082, "WKP8RSS", "htm_es"},  {1030, "WKP8RSDA", "htm_da"},
    {1043, "WKP8RSNL", "htm_nl"}, {1044, "WKP8RSNO", "htm_no"}, {1053, "WKP8RSSV", "htm_sv"},
};

constexpr qint64 MaxIniBytes = 1024 * 1024;
constexpr qsizetype MaxPageNameLength = 259;

// Needs a regular, readable file; a folder of that name does not count.
bool readableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

QString inFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

} // namespace

HelpLanguage HelpLanguageFor(std::uint16_t lcid) {
    for (const HelpLanguage& language : helpLanguages)
        if (language.lcid == lcid)
            return language;
    return helpLanguages[0];
}

// An empty help folder gives no file rather than a path relative to the working folder. For
// example, lcid 1036 tries WKP8RSF.html, then WKP8RSF.htm.
QString FindHelpFile(const QString& helpFolder, std::uint16_t lcid) {
    if (helpFolder.isEmpty())
        return {};
    const QString prefix = QString::fromLatin1(HelpLanguageFor(lcid).helpPrefix);
    for (const char* extension : {".html", ".htm"}) {
        const QString candidate = inFolder(helpFolder, prefix + QLatin1String(extension));
        if (readableFile(candidate))
            return candidate;
    }
    return {};
}

QString TroubleshootingFolder(const QString& helpFolder, std::uint16_t lcid) {
    if (helpFolder.isEmpty())
        return {};
    return inFolder(helpFolder, QString::fromLatin1(HelpLanguageFor(lcid).troubleshootingFolder));
}

QString TroubleshootingDefinitionFile(const QString& helpFolder) {
    return helpFolder.isEmpty() ? QString() : inFolder(helpFolder, QStringLiteral("WKP8RSZ.INI"));
}

// A warning outside the enumerators, like None, gives 0.
int HelpWarningTextId(HelpWarning warning) {
    switch (warning) {
    case HelpWarning::GuideMissing:
        return 1701;
    case HelpWarning::DefinitionMissing:
        return 1705;
    case HelpWarning::TroubleshootingMissing:
        return 1704;
    case HelpWarning::None:
        break;
    }
    return 0;
}

std::optional<QString> ReadIniValue(const QString& file, QStringView section, QStringView key) {
    QFile ini(file);
    // The size is checked after opening, and at most MaxIniBytes are read and decoded as UTF-8.
    if (!ini.open(QIODevice::ReadOnly) || ini.size() > MaxIniBytes)
        return std::nullopt;
    const QString text = QString::fromUtf8(ini.read(MaxIniBytes));
    bool inSection = false;
    // Lines are split on \n and trimmed, so \r\n endings and indentation do not matter. Lines
    // before the first section header belong to no section.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // A header without ']' matches no section. Whitespace around the name is ignored, so
            // "[ Troubleshooting ]" matches Troubleshooting.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // The first matching key in the section wins, and a line starting with '=' has no key. For
        // example, "016-316 = p316.htm" gives "p316.htm", while "016-316=" gives an empty value,
        // not nothing.
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed().toString();
    }
    return std::nullopt;
}

// Refusing separators and ':' keeps the value from naming another folder or a drive; control
// characters and the two dot names are refused as well.
bool IsPlainPageName(QStringView value) {
    if (value.isEmpty() || value.size() > MaxPageNameLength)
        return false;
    if (value == u"." || value == u"..")
        return false;
    for (QChar c : value)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}

bool HasTroubleshootingPage(const QString& definitionFile, QStringView errorCode) {
    if (definitionFile.isEmpty())
        return false;
    const std::optional<QString> value = ReadIniValue(definitionFile, u"Troubleshooting", errorCode);
    // An empty value counts as no page, as does a file that cannot be read.
    return value && !value->isEmpty();
}

TroubleshootingPage FindTroubleshootingPage(const QString& folder, const QString& definitionFile,
                                            QStringView errorCode) {
    // The checks run in this order, so a missing folder is reported before a missing definition
    // file, and a bad value before a missing page file.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {{}, HelpWarning::TroubleshootingMissing};
    if (definitionFile.isEmpty() || !readableFile(definitionFile))
        return {{}, HelpWarning::DefinitionMissing};
    const std::optional<QString> value = ReadIniValue(definitionFile, u"Troubleshooting", errorCode);
    if (!value || !IsPlainPageName(*value))
        return {{}, HelpWarning::TroubleshootingMissing};
    const QString page = inFolder(folder, *value);
    // A link may point anywhere: what is opened is the file it resolves to, which must stay in the folder.
    const QString resolved = QFileInfo(page).canonicalFilePath();
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, which catches a missing page.
    // Comparing the page's parent with the canonical folder rejects any page that resolves
    // elsewhere.
    if (resolved.isEmpty() || QFileInfo(resolved).absolutePath() != resolvedFolder || !readableFile(resolved))
        return {{}, HelpWarning::TroubleshootingMissing};
    // The resolved path is returned, so the file opened is the one that was checked.
    return {resolved, HelpWarning::None};
}

TroubleshootingPage FindTroubleshootingPageForLanguage(const QString& helpFolder, std::uint16_t lcid,
                                                       QStringView errorCode) {
    constexpr std::uint16_t English = 1033;
    const QString definition = TroubleshootingDefinitionFile(helpFolder);
    const TroubleshootingPage own =
        FindTroubleshootingPage(TroubleshootingFolder(helpFolder, lcid), definition, errorCode);
    // HelpLanguageFor maps an unknown id to 1033, so an unsupported language also skips the second
    // lookup.
    if (own.warning == HelpWarning::None || HelpLanguageFor(lcid).lcid == English)
        return own;
    const TroubleshootingPage english =
        FindTroubleshootingPage(TroubleshootingFolder(helpFolder, English), definition, errorCode);
    // When both lookups fail, the warning for the user's own language folder is reported.
    return english.warning == HelpWarning::None ? english : own;
}

HelpWarning CheckUsersGuide(const QString& guidePath) {
    return !guidePath.isEmpty() && readableFile(guidePath) ? HelpWarning::None : HelpWarning::GuideMissing;
}

} // namespace tavo::statuswindow
