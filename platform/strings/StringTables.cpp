/*
 * Finds and caches the string tables kept as Qt resources. table maps a language id to a file name
 * and builds the path under the resource prefix. It then returns the cached table or loads and
 * caches a new one; find and text are lookups through it. The cache is one process-wide hash
 * guarded by a mutex.
 */
#include "platform/strings/StringTables.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace tavo {

namespace {

struct TableCache {
    QMutex mutex;
    // Only tables that exist are kept: a table looked for before its resources were registered is found
    // later.
    QHash<QString, std::shared_ptr<const StringTable>> tables;
};

TableCache& cache() {
    static TableCache instance;
    return instance;
}

// Null only when the file cannot be opened. Parse errors are logged as path:line: message, and the
// table still keeps every well-formed line.
std::shared_ptr<const StringTable> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QList<StringTableError> errors;
    auto table = std::make_shared<const StringTable>(StringTable::parse(file.readAll(), &errors));
    for (const StringTableError& error : errors) {
        qWarning("%s:%d: %s", qPrintable(path), error.line, qPrintable(error.message));
    }
    return table;
}

} // namespace

QString stringTableFileName(int languageId) {
    for (const StringLanguage& language : stringLanguages) {
        if (language.languageId == languageId) {
            return QLatin1String(language.fileStem) + QLatin1String(".txt");
        }
    }
    return {};
}

std::shared_ptr<const StringTable> StringTables::table(QStringView resourcePrefix, int languageId) {
    const QString fileName = stringTableFileName(languageId);
    if (fileName.isEmpty()) {
        return nullptr;
    }
    // For example, prefix ":/toolbox/strings" and language 1031 give ":/toolbox/strings/de.txt";
    // the full path is the cache key.
    const QString path = resourcePrefix.toString() + QLatin1Char('/') + fileName;
    TableCache& tables = cache();
    // The lock is held while loading, so two threads asking for the same table at once load it
    // only once.
    const QMutexLocker lock(&tables.mutex);
    const auto it = tables.tables.constFind(path);
    if (it != tables.tables.cend()) {
        return *it;
    }
    auto loaded = load(path);
    if (loaded) {
        tables.tables.insert(path, loaded);
    }
    return loaded;
}

std::optional<QString> StringTables::find(QStringView resourcePrefix, int languageId, int id) {
    const auto found = table(resourcePrefix, languageId);
    if (!found) {
        return std::nullopt;
    }
    return found->find(id);
}

QString StringTables::text(QStringView resourcePrefix, int languageId, int id) {
    return find(resourcePrefix, languageId, id).value_or(QString());
}

} // namespace tavo
