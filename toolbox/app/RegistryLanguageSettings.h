#pragma once

#include "platform/registry/Registry.h"
#include "toolbox/app/LanguageSettings.h"

namespace tavo::toolbox {

// The language keys as the machine's registry (HKEY_LOCAL_MACHINE) holds them.
class RegistryLanguageSettings : public LanguageSettings {
public:
    RegistryLanguageSettings();
    explicit RegistryLanguageSettings(platform::Registry registry);

    bool OpenKey(const QString& keyPath) const override;
    std::optional<quint32> ReadDword(const QString& keyPath, const QString& valueName) const override;

private:
    platform::Registry registry_;
};

} // namespace tavo::toolbox
