#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavo::platform {

enum class RegistryHive {
    LocalMachine, // HKEY_LOCAL_MACHINE
    CurrentUser,  // HKEY_CURRENT_USER
};

enum class RegistryStatus {
    Ok,
    NotFound,  // the key or the value does not exist (or the hive's file cannot be read)
    WrongType, // the value exists but holds another type
};

template <typename T> struct RegistryRead {
    RegistryStatus status = RegistryStatus::NotFound;
    T value{};

    bool ok() const { return status == RegistryStatus::Ok; }
};

// The machine's and the user's settings, addressed like the Windows registry: a hive, a key path with
// backslashes ("SOFTWARE\Tavo\Status Monitor") and a value name. Key paths and value names are matched
// ignoring case, as Windows does; a new key keeps the spelling it was first written with.
//
// On Linux each hive is one INI file (see docs/registry.md): HKLM is /etc/tavo/HKLM.ini and HKCU is
// $XDG_CONFIG_HOME/tavo/HKCU.ini (~/.config/tavo/HKCU.ini); TAVO_REGISTRY_ROOT names one folder that holds
// both files instead. Every call opens the file afresh, so objects are cheap, and calls from several threads
// are safe.
class Registry {
public:
    explicit Registry(RegistryHive hive);
    // A hive kept in the given INI file (tests, tools).
    Registry(RegistryHive hive, QString iniFile);

    RegistryHive Hive() const { return hive_; }
    const QString& FileName() const { return file_; }

    // The INI file of a hive, after TAVO_REGISTRY_ROOT.
    static QString DefaultFileName(RegistryHive hive);

    RegistryRead<quint32> ReadDword(const QString& keyPath, const QString& valueName) const;
    RegistryRead<QString> ReadString(const QString& keyPath, const QString& valueName) const;
    RegistryRead<QByteArray> ReadBinary(const QString& keyPath, const QString& valueName) const;

    // false when the hive cannot be written (e.g. HKLM for an ordinary user) or a name is not valid.
    bool WriteDword(const QString& keyPath, const QString& valueName, quint32 value);
    bool WriteString(const QString& keyPath, const QString& valueName, const QString& value);
    bool WriteBinary(const QString& keyPath, const QString& valueName, const QByteArray& value);

    // A key exists while it or one of its subkeys holds a value.
    bool KeyExists(const QString& keyPath) const;
    // Names of the direct subkeys and of the values of a key, as they are spelt in the file.
    QStringList SubKeys(const QString& keyPath) const;
    QStringList ValueNames(const QString& keyPath) const;

    // true when the value (or key, with all below it) is gone afterwards, also when it never existed.
    bool DeleteValue(const QString& keyPath, const QString& valueName);
    bool DeleteKey(const QString& keyPath);

private:
    RegistryHive hive_;
    QString file_;
};

} // namespace tavo::platform
