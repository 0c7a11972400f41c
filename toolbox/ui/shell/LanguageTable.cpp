/*
 * Answers which interface languages are supported and which help start page each uses, by linear
 * search of two fixed tables.
 */
#include "toolbox/ui/shell/LanguageTable.h"

#include <algorithm>

namespace tavo::toolbox {

namespace {

struct HelpFile {
    quint16 language;
    const char* fileName;
};

// The help is HTML, opened with the desktop's handler.
constexpr std::array<HelpFile, 9> HelpFiles = {{
    {1033, "WKB8RSE.html"},
    {1036, "WKB8RSF.html"},
    {1040, "WKB8RSI.html"},
    {1031, "WKB8RSG.html"},
    {3082, "WKB8RSS.html"},
    {1043, "WKB8RSNL.html"},
    {1030, "WKB8RSDA.html"},
    {1044, "WKB8RSNO.html"},
    {1053, "WKB8RSSV.html"},
}};

} // namespace

bool IsSupportedLanguage(quint16 language) {
    return std::find(SupportedLanguages.begin(), SupportedLanguages.end(), language) !=
           SupportedLanguages.end();
}

QString HelpFileName(quint16 language) {
    const auto found = std::find_if(HelpFiles.begin(), HelpFiles.end(),
                                    [language](const HelpFile& file) { return file.language == language; });
    // Falls back to the first entry (LanguageEnglish), so an unknown language still gets a file
    // name, never an empty one.
    return QString::fromLatin1(found != HelpFiles.end() ? found->fileName : HelpFiles.front().fileName);
}

} // namespace tavo::toolbox
