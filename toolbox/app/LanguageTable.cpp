/*
 * Answers whether a language id is supported and which compiled help file belongs to it, by a
 * linear search of small fixed tables.
 */
#include "toolbox/app/LanguageTable.h"

#include <algorithm>

namespace tavo::toolbox {

namespace {

struct HelpFile {
    quint16 language;
    const char* fileName;
};

constexpr std::array<HelpFile, 9> HelpFiles = {{
    {1033, "WKB8RSE.CHM"},
    {1036, "WKB8RSF.chm"},
    {1040, "WKB8RSI.chm"},
    {1031, "WKB8RSG.chm"},
    {3082, "WKB8RSS.chm"},
    {1043, "WKB8RSNL.chm"},
    {1030, "WKB8RSDA.chm"},
    {1044, "WKB8RSNO.chm"},
    {1053, "WKB8RSSV.chm"},
}};

} // namespace

bool IsSupportedLanguage(quint16 language) {
    return std::find(SupportedLanguages.begin(), SupportedLanguages.end(), language) !=
           SupportedLanguages.end();
}

QString HelpFileName(quint16 language) {
    const auto found = std::find_if(HelpFiles.begin(), HelpFiles.end(),
                                    [language](const HelpFile& file) { return file.language == language; });
    // An id with no entry gets the first entry's file: HelpFileName(0) yields "WKB8RSE.CHM", while
    // 1036 yields "WKB8RSF.chm".
    return QString::fromLatin1(found != HelpFiles.end() ? found->fileName : HelpFiles.front().fileName);
}

} // namespace tavo::toolbox
