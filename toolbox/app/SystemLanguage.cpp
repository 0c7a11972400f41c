/*
 * Translates a QLocale into a Windows LANGID through a table of language and territory pairs, and
 * answers that id for the system locale.
 */
#include "toolbox/app/SystemLanguage.h"

#include <array>

namespace tavo::toolbox {

namespace {

// One table row: a Qt language and territory and the LANGID they map to.
struct LocaleId {
    QLocale::Language language;
    QLocale::Territory territory;
    quint16 id;
};

// Windows LANGIDs (primary language | sublanguage << 10) of the languages the Tool Box knows.
constexpr std::array<LocaleId, 31> LocaleIds = {{
    {QLocale::English, QLocale::UnitedStates, 1033},    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},       {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},      {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::French, QLocale::France, 1036},           {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},           {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},       {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Italian, QLocale::Switzerland, 2064},     {QLocale::German, QLocale::Germany, 1031},
    {QLocale::German, QLocale::Switzerland, 2055},      {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Luxembourg, 4103},       {QLocale::German, QLocale::Liechtenstein, 5127},
    {QLocale::Spanish, QLocale::Spain, 3082},           {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Argentina, 11274},      {QLocale::Spanish, QLocale::Chile, 13322},
    {QLocale::Spanish, QLocale::Colombia, 9226},        {QLocale::Spanish, QLocale::UnitedStates, 21514},
    {QLocale::Danish, QLocale::Denmark, 1030},          {QLocale::Dutch, QLocale::Netherlands, 1043},
    {QLocale::Dutch, QLocale::Belgium, 2067},           {QLocale::NorwegianBokmal, QLocale::Norway, 1044},
    {QLocale::NorwegianNynorsk, QLocale::Norway, 2068}, {QLocale::Swedish, QLocale::Sweden, 1053},
    {QLocale::Swedish, QLocale::Finland, 2077},
}};

} // namespace

quint16 WindowsLanguageId(const QLocale& locale) {
    // The C locale is answered directly as 1033, the value of the English/UnitedStates row.
    if (locale.language() == QLocale::C) {
        return 1033;
    }
    // Both language and territory must match: French/Canada gives 3084 (12 | 3 << 10 = 12 + 3072),
    // not France's 1036, and a pair missing from the table, such as English/India, gives 0.
    for (const LocaleId& entry : LocaleIds) {
        if (entry.language == locale.language() && entry.territory == locale.territory()) {
            return entry.id;
        }
    }
    return 0;
}

// Uses whatever QLocale::system() reports, so an unlisted system locale yields 0.
quint16 SystemDefaultLanguageId() {
    return WindowsLanguageId(QLocale::system());
}

} // namespace tavo::toolbox
