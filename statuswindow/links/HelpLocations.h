#pragma once

// Where the help, the troubleshooting pages and the user's guide are, and which troubleshooting page belongs
// to an error code. Files only; opening them is the desktop's handler's job.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tavo::statuswindow {

struct HelpLanguage {
    std::uint16_t lcid;
    const char* helpPrefix;
    const char* troubleshootingFolder;
};

// The help names of a Windows language id; English for a language without its own help.
HelpLanguage HelpLanguageFor(std::uint16_t lcid);

// The help file in the help folder: the language's prefix with ".html", else ".htm"; empty when neither is
// a readable file.
QString FindHelpFile(const QString& helpFolder, std::uint16_t lcid);
QString TroubleshootingFolder(const QString& helpFolder, std::uint16_t lcid);
QString TroubleshootingDefinitionFile(const QString& helpFolder);

// What the warning dialog says when a help source is missing; the numbers are its reasons.
enum class HelpWarning : int {
    None = 0,
    GuideMissing = 1,
    DefinitionMissing = 2,
    TroubleshootingMissing = 4
};
int HelpWarningTextId(HelpWarning warning);

// A value of an INI file, found ignoring case in section and key; nothing when the file cannot be read, is
// larger than an INI file of ours can be, or lacks the value.
std::optional<QString> ReadIniValue(const QString& file, QStringView section, QStringView key);

// A page value names a file directly inside the troubleshooting folder: no folders, no "..", not absolute.
bool IsPlainPageName(QStringView value);

// Whether the definition file has a page for the error code ("016-316").
bool HasTroubleshootingPage(const QString& definitionFile, QStringView errorCode);

struct TroubleshootingPage {
    QString path; // the page to open; empty with a warning
    HelpWarning warning = HelpWarning::None;
};

// The page for an error code. A page value that is not a plain file name, or whose file (after links) lies
// outside the folder, counts as a missing page.
TroubleshootingPage FindTroubleshootingPage(const QString& folder, const QString& definitionFile,
                                            QStringView errorCode);

// The page in the language's folder; a page that language does not have comes from the English folder.
TroubleshootingPage FindTroubleshootingPageForLanguage(const QString& helpFolder, std::uint16_t lcid,
                                                       QStringView errorCode);

// The user's guide: a readable file, else the warning.
HelpWarning CheckUsersGuide(const QString& guidePath);

} // namespace tavo::statuswindow
