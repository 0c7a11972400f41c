#include "toolbox/app/LanguageChoice.h"

#include "toolbox/ui/shell/LanguageTable.h"

#include <optional>

namespace tavo::toolbox {

namespace {

// The configured value: from the printer's key; from the parent key only when the printer's key opens but
// its value cannot be read.
std::optional<quint32> ConfiguredLanguage(const LanguageSettings& settings, const QString& driverName) {
    const QString printerKey = PrinterSettingsKey(driverName);
    if (!settings.OpenKey(printerKey)) {
        return std::nullopt;
    }
    if (const auto value = settings.ReadDword(printerKey, LanguageValueName)) {
        return value;
    }
    return settings.ReadDword(StatusMonitorKey, LanguageValueName);
}

} // namespace

QString PrinterSettingsKey(const QString& driverName) {
    return StatusMonitorKey + QStringLiteral("\\Printers\\") + driverName;
}

quint16 ChooseLanguage(quint16 systemLanguage, const LanguageSettings& settings, const QString& driverName) {
    if (const auto configured = ConfiguredLanguage(settings, driverName)) {
        const auto language = static_cast<quint16>(*configured & 0xFFFFu);
        if (language != 0 && IsSupportedLanguage(language)) {
            return language;
        }
    }
    return IsSupportedLanguage(systemLanguage) ? systemLanguage : LanguageEnglish;
}

} // namespace tavo::toolbox
