#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace tavo::toolbox {

inline constexpr quint16 LanguageEnglish = 1033;

// The nine user-interface languages in table order.
inline constexpr std::array<quint16, 9> SupportedLanguages = {1033, 1036, 1040, 1031, 3082,
                                                              1030, 1043, 1044, 1053};

bool IsSupportedLanguage(quint16 language);

// The help file (start page) of a language (any other language gets the English one).
QString HelpFileName(quint16 language);

} // namespace tavo::toolbox
