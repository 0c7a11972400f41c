/*
 * Adapts a platform Registry to LanguageSettings, using the local-machine hive by default.
 */
#include "toolbox/app/RegistryLanguageSettings.h"

#include <utility>

namespace tavo::toolbox {

RegistryLanguageSettings::RegistryLanguageSettings() : registry_(platform::RegistryHive::LocalMachine) {}

RegistryLanguageSettings::RegistryLanguageSettings(platform::Registry registry)
    : registry_(std::move(registry)) {}

bool RegistryLanguageSettings::OpenKey(const QString& keyPath) const {
    // Existence alone answers OpenKey; no handle is kept open.
    return registry_.KeyExists(keyPath);
}

std::optional<quint32> RegistryLanguageSettings::ReadDword(const QString& keyPath,
                                                           const QString& valueName) const {
    const platform::RegistryRead<quint32> read = registry_.ReadDword(keyPath, valueName);
    // Any failed read becomes nullopt, so callers cannot tell a missing value from one of the
    // wrong type.
    if (!read.ok()) {
        return std::nullopt;
    }
    return read.value;
}

} // namespace tavo::toolbox
