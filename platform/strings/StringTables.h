#pragma once

#include "platform/strings/StringTable.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>

namespace tavo {

// A language the deliverables carry: its Windows language id and the name of its table file.
struct StringLanguage {
    int languageId;
    const char* fileStem; // "en" -> <prefix>/en.txt
};

// English, French, Italian, German, Spanish, Danish, Dutch, Norwegian (Bokmål), Swedish.
inline constexpr std::array<StringLanguage, 9> stringLanguages{{
    {1033, "en"},
    {1036, "fr"},
    {1040, "it"},
    {1031, "de"},
    {3082, "es"},
    {1030, "da"},
    {1043, "nl"},
    {1044, "nb"},
    {1053, "sv"},
}};

inline constexpr int englishLanguageId = 1033;

// The file name of a language's table ("de.txt"), or an empty text for a language we do not carry.
QString stringTableFileName(int languageId);

// The string tables compiled into the programs as Qt resources, one per deliverable (a resource prefix such
// as
// ":/toolbox/strings") and language. Each table is read once, on first use, and is read-only afterwards, so
// lookups are safe from any thread. There is deliberately no fall-back to another language: a missing text
// is reported as missing and the caller shows what it shows for a missing string.
class StringTables {
public:
    // The table, or null when the deliverable has no table for that language.
    static std::shared_ptr<const StringTable> table(QStringView resourcePrefix, int languageId);

    static std::optional<QString> find(QStringView resourcePrefix, int languageId, int id);
    // The text, or an empty text when it is missing.
    static QString text(QStringView resourcePrefix, int languageId, int id);
};

} // namespace tavo
