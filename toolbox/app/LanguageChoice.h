#pragma once

#include "toolbox/app/LanguageSettings.h"

#include <QString>
#include <QtGlobal>

namespace tavo::toolbox {

inline const QString StatusMonitorKey = QStringLiteral("SOFTWARE\\Tavo\\Status Monitor");
inline const QString LanguageValueName = QStringLiteral("LangID");

// The key of one printer driver's settings under the status monitor's key.
QString PrinterSettingsKey(const QString& driverName);

// The user-interface language: "LangID" under the driver's key (or, when that value cannot be read, under the
// status monitor's key) when it names one of the nine languages, otherwise the system language when it is one
// of them, otherwise English.
quint16 ChooseLanguage(quint16 systemLanguage, const LanguageSettings& settings, const QString& driverName);

} // namespace tavo::toolbox
