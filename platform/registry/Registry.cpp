/*
 * Keeps each registry hive as one INI file read and written through QSettings. A backslash key
 * path is split into nested QSettings groups, and each segment and value name is matched against
 * what the file already holds, ignoring case. Every value is stored as text with a type prefix:
 * the Write methods add the prefix, and ReadTyped checks it and converts the rest. Every call
 * opens the file afresh. Writes and removals take one process-wide mutex around their
 * read-change-sync sequence, while reads take no lock.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <mutex>
#include <optional>

namespace tavo::platform {

namespace {

// Values carry their type in the file the way .reg files spell it; a value without a known prefix is a
// string, so that hand-written files stay simple.
const QString DwordPrefix = QStringLiteral("dword:");
// WriteString always adds this prefix, and Classify strips only one prefix, so a string such as
// "dword:12" is stored as "sz:dword:12" and still reads back as the string "dword:12".
const QString StringPrefix = QStringLiteral("sz:");
// Followed by two lowercase hex digits per byte, as produced by QByteArray::toHex.
const QString BinaryPrefix = QStringLiteral("hex:");

// Writers of one process take turns: each one reads the file, changes it and writes it back.
std::mutex& WriteMutex() {
    // A function-local static is built on first use and shared by every Registry in the process,
    // so writes to different hive files also wait for one another.
    static std::mutex mutex;
    return mutex;
}

// QSettings separates groups with '/' and '\': neither may appear inside one key or value name.
bool IsValidName(const QString& name) {
    // An empty name is rejected, so a value with an empty name can be neither read nor written.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

// A '/' anywhere rejects the whole path. Empty parts from leading, trailing or doubled backslashes
// are dropped, so "\SOFTWARE\\Tavo\" gives ["SOFTWARE", "Tavo"]. An empty path gives an empty
// list, which addresses the hive's root.
std::optional<QStringList> SplitKeyPath(const QString& keyPath) {
    if (keyPath.contains(u'/')) {
        return std::nullopt;
    }
    return keyPath.split(u'\\', Qt::SkipEmptyParts);
}

// An exact match wins over case variants. Otherwise the first case-insensitive match in list order
// is returned.
std::optional<QString> FindIgnoringCase(const QStringList& names, const QString& wanted) {
    if (names.contains(wanted)) {
        return wanted;
    }
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

// Enters the groups of an existing key; false when some part of it does not exist.
bool EnterExistingKey(QSettings& settings, const QStringList& segments) {
    for (const QString& segment : segments) {
        // childGroups lists the groups directly under the group entered so far, and each
        // beginGroup nests one level deeper.
        const std::optional<QString> found = FindIgnoringCase(settings.childGroups(), segment);
        if (!found) {
            return false;
        }
        settings.beginGroup(*found);
    }
    return true;
}

// Enters the groups of a key that is about to be written: existing parts in their existing spelling.
void EnterKeyForWriting(QSettings& settings, const QStringList& segments) {
    // Once one segment is missing, every deeper segment is new too, so lookups stop and the
    // caller's spelling is used. With "Software\Tavo" in the file, "SOFTWARE\TAVO\New" enters
    // "Software", "Tavo", "New".
    bool existing = true;
    for (const QString& segment : segments) {
        std::optional<QString> found;
        if (existing) {
            found = FindIgnoringCase(settings.childGroups(), segment);
            existing = found.has_value();
        }
        settings.beginGroup(found.value_or(segment));
    }
}

bool IsHexDigits(const QString& text) {
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

bool IsHexBytes(const QString& text) {
    // Two digits per byte, so "abc" fails. An empty string passes and yields an empty QByteArray.
    return text.size() % 2 == 0 && IsHexDigits(text);
}

enum class StoredType { Dword, String, Binary };

struct StoredValue {
    StoredType type;
    QString text; // without its prefix
};

std::optional<StoredValue> Classify(const QVariant& raw) {
    // An INI value written by setValue with a QString comes back as a QString. Anything else, such
    // as a comma-separated list, is reported as WrongType by the caller.
    if (raw.typeId() != QMetaType::QString) {
        return std::nullopt; // lists and @Variant values are nothing we write
    }
    const QString text = raw.toString();
    if (text.startsWith(DwordPrefix)) {
        return StoredValue{StoredType::Dword, text.mid(DwordPrefix.size())};
    }
    if (text.startsWith(BinaryPrefix)) {
        return StoredValue{StoredType::Binary, text.mid(BinaryPrefix.size())};
    }
    if (text.startsWith(StringPrefix)) {
        return StoredValue{StoredType::String, text.mid(StringPrefix.size())};
    }
    // Prefix matching is case-sensitive, so "DWORD:1" and unprefixed text both read as strings.
    return StoredValue{StoredType::String, text};
}

} // namespace

Registry::Registry(RegistryHive hive) : Registry(hive, DefaultFileName(hive)) {}

Registry::Registry(RegistryHive hive, QString iniFile) : hive_(hive), file_(std::move(iniFile)) {}

QString Registry::DefaultFileName(RegistryHive hive) {
    const QString fileName =
        hive == RegistryHive::LocalMachine ? QStringLiteral("HKLM.ini") : QStringLiteral("HKCU.ini");
    // When set and non-empty, this one folder holds the files of both hives.
    const QString root = qEnvironmentVariable("TAVO_REGISTRY_ROOT");
    if (!root.isEmpty()) {
        return QDir(root).filePath(fileName);
    }
    if (hive == RegistryHive::LocalMachine) {
        return QStringLiteral("/etc/tavo/") + fileName;
    }
    // GenericConfigLocation is the platform's per-user configuration folder, such as ~/.config on
    // Linux.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tavo/") + fileName;
}

namespace {

// The stored value, or the reason there is none.
template <typename T, typename Convert>
RegistryRead<T> ReadTyped(const QString& file, const QString& keyPath, const QString& valueName,
                          StoredType wanted, Convert convert) {
    // The status starts as NotFound, so every early return below reports NotFound.
    RegistryRead<T> result;
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    // An invalid path or value name is reported as NotFound too, not as a status of its own.
    if (!segments || !IsValidName(valueName) || !QFileInfo::exists(file)) {
        return result;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (!EnterExistingKey(settings, *segments)) {
        return result;
    }
    const std::optional<QString> key = FindIgnoringCase(settings.childKeys(), valueName);
    if (!key) {
        return result;
    }
    const std::optional<StoredValue> stored = Classify(settings.value(*key));
    // A prefix of another type is WrongType, so ReadDword on an unprefixed "5", which classifies
    // as a string, gives WrongType.
    if (!stored || stored->type != wanted) {
        result.status = RegistryStatus::WrongType;
        return result;
    }
    // convert yields nullopt for text that does not parse as the wanted type.
    const std::optional<T> value = convert(stored->text);
    if (!value) {
        result.status = RegistryStatus::WrongType; // malformed in the file
        return result;
    }
    result.status = RegistryStatus::Ok;
    result.value = *value;
    return result;
}

bool WriteRaw(const QString& file, const QString& keyPath, const QString& valueName, const QString& stored) {
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || !IsValidName(valueName)) {
        return false;
    }
    // Held across open, change and sync, so two threads of this process cannot lose each other's
    // update. Other processes are not covered by this lock.
    const std::lock_guard lock(WriteMutex());
    // Creates the parent folder so that the first write to a new hive file can succeed. A failure
    // here shows up through isWritable or status below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    if (!settings.isWritable()) {
        return false;
    }
    EnterKeyForWriting(settings, *segments);
    // An existing value keeps its spelling in the file, and a new one takes the caller's spelling.
    const QString key = FindIgnoringCase(settings.childKeys(), valueName).value_or(valueName);
    settings.setValue(key, stored);
    // sync writes the file now and sets the status checked on the next line.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

RegistryRead<quint32> Registry::ReadDword(const QString& keyPath, const QString& valueName) const {
    return ReadTyped<quint32>(file_, keyPath, valueName, StoredType::Dword,
                              [](const QString& text) -> std::optional<quint32> {
                                  // At most 8 hex digits always fit in a quint32, so "100000000"
                                  // is rejected. "0x10" fails on the 'x'.
                                  if (text.isEmpty() || text.size() > 8 || !IsHexDigits(text)) {
                                      return std::nullopt;
                                  }
                                  // Parsed in base 16, so "0000002a" gives 42.
                                  return text.toUInt(nullptr, 16);
                              });
}

RegistryRead<QString> Registry::ReadString(const QString& keyPath, const QString& valueName) const {
    return ReadTyped<QString>(file_, keyPath, valueName, StoredType::String,
                              [](const QString& text) -> std::optional<QString> { return text; });
}

RegistryRead<QByteArray> Registry::ReadBinary(const QString& keyPath, const QString& valueName) const {
    return ReadTyped<QByteArray>(file_, keyPath, valueName, StoredType::Binary,
                                 [](const QString& text) -> std::optional<QByteArray> {
                                     if (!IsHexBytes(text)) {
                                         return std::nullopt;
                                     }
                                     return QByteArray::fromHex(text.toLatin1());
                                 });
}

bool Registry::WriteDword(const QString& keyPath, const QString& valueName, quint32 value) {
    // Zero-padded to 8 lowercase hex digits: 42 is stored as "dword:0000002a".
    return WriteRaw(file_, keyPath, valueName,
                    DwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')));
}

bool Registry::WriteString(const QString& keyPath, const QString& valueName, const QString& value) {
    return WriteRaw(file_, keyPath, valueName, StringPrefix + value);
}

bool Registry::WriteBinary(const QString& keyPath, const QString& valueName, const QByteArray& value) {
    // The bytes {0x01, 0xff} are stored as "hex:01ff".
    return WriteRaw(file_, keyPath, valueName, BinaryPrefix + QString::fromLatin1(value.toHex()));
}

bool Registry::KeyExists(const QString& keyPath) const {
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || !QFileInfo::exists(file_)) {
        return false;
    }
    QSettings settings(file_, QSettings::IniFormat);
    // QSettings lists only groups that hold keys somewhere below them, and allKeys confirms a
    // value under the entered key. The root, an empty path, exists whenever the file exists.
    return EnterExistingKey(settings, *segments) && (segments->isEmpty() || !settings.allKeys().isEmpty());
}

QStringList Registry::SubKeys(const QString& keyPath) const {
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || !QFileInfo::exists(file_)) {
        return {};
    }
    QSettings settings(file_, QSettings::IniFormat);
    if (!EnterExistingKey(settings, *segments)) {
        return {};
    }
    // Names are returned as spelt in the file, not as the caller spelt the path.
    return settings.childGroups();
}

QStringList Registry::ValueNames(const QString& keyPath) const {
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || !QFileInfo::exists(file_)) {
        return {};
    }
    QSettings settings(file_, QSettings::IniFormat);
    if (!EnterExistingKey(settings, *segments)) {
        return {};
    }
    return settings.childKeys();
}

namespace {

// Removes one child (a value or a whole key) of an existing key.
bool RemoveChild(const QString& file, const QStringList& parentSegments, const QString& child, bool isKey) {
    // The lock is taken before the file is inspected, so a concurrent write in this process either
    // finishes before the lookup or waits until the removal is done.
    const std::lock_guard lock(WriteMutex());
    if (!QFileInfo::exists(file)) {
        // When the file, the parent key or the child is absent, there is nothing to remove, and
        // that counts as success.
        return true;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (!EnterExistingKey(settings, parentSegments)) {
        return true;
    }
    const std::optional<QString> found =
        FindIgnoringCase(isKey ? settings.childGroups() : settings.childKeys(), child);
    if (!found) {
        return true;
    }
    // Writability is checked only when something would change, so removing an absent entry
    // succeeds even in a read-only hive.
    if (!settings.isWritable()) {
        return false;
    }
    // Uses the name as spelt in the file. Removing a group also removes every value and subkey
    // below it.
    settings.remove(*found);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

bool Registry::DeleteValue(const QString& keyPath, const QString& valueName) {
    const std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || !IsValidName(valueName)) {
        return false;
    }
    return RemoveChild(file_, *segments, valueName, false);
}

bool Registry::DeleteKey(const QString& keyPath) {
    std::optional<QStringList> segments = SplitKeyPath(keyPath);
    if (!segments || segments->isEmpty()) {
        return false; // never the whole hive
    }
    // The last segment is removed from its parent: "SOFTWARE\Tavo\Old" gives parent ["SOFTWARE",
    // "Tavo"] and child "Old". SplitKeyPath has already ruled out separators and empty parts.
    const QString child = segments->takeLast();
    return RemoveChild(file_, *segments, child, true);
}

} // namespace tavo::platform
