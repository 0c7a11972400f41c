#pragma once

#include <QLocale>
#include <QtGlobal>

namespace tavo::toolbox {

// The Windows language id (LANGID) of a locale: the nine user-interface languages in their home countries and
// the other countries of those languages with their own ids, so that, as on Windows, French of Canada is not
// French of France. 0 for a locale without a known id. The "C" locale counts as English of the USA.
quint16 WindowsLanguageId(const QLocale& locale);

// The system's language as GetSystemDefaultLangID would answer it.
quint16 SystemDefaultLanguageId();

} // namespace tavo::toolbox
