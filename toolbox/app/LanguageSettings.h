#pragma once

#include <QString>
#include <optional>

namespace tavo::toolbox {

// Read access to the machine-wide registry keys (HKEY_LOCAL_MACHINE) that hold the language setting.
class LanguageSettings {
public:
    virtual ~LanguageSettings() = default;

    // Whether the key exists and can be opened for reading.
    virtual bool OpenKey(const QString& keyPath) const = 0;
    // A DWORD value; nullopt when the key or value is missing or the value is no 32-bit number.
    virtual std::optional<quint32> ReadDword(const QString& keyPath, const QString& valueName) const = 0;
};

} // namespace tavo::toolbox
