#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace tavo::toolbox::cli {

// The settings of one printer as toolbox-cli exports and imports them (docs/settings-document.md).
struct SettingsDocument {
    static constexpr int Version = 2; // 2: the TCP/IP settings; version 1 documents are read as well

    QString model;
    QString serviceTag;
    QString firmware;
    QString options;
    QString country;
    QMap<QString, QString> settings; // PJL name -> value, as the printer spells it
};

struct DocumentError {
    QString message;
};

// Documents are a few kilobytes; anything far bigger is refused before it is parsed.
inline constexpr qint64 MaxDocumentBytes = 1024 * 1024;
inline constexpr char DocumentSchemaName[] = "tavo-toolbox-settings";

// What a setting may hold: nullopt when the value is one of its values, else the reason. Unknown names
// are refused by the caller's catalogue (nullopt from knows).
struct SettingRules {
    std::function<bool(const QString& name)> knows;
    std::function<std::optional<QString>(const QString& name, const QString& value)> check;
};

// Parses and checks a document: JSON syntax, the schema name and version (a newer one is refused), the model,
// every key and type, and each setting's value. Every refusal names the key.
std::variant<SettingsDocument, DocumentError> ParseSettingsDocument(const QByteArray& bytes,
                                                                    const SettingRules& rules);

// The document as JSON text (keys sorted, two-space indent free; compact enough to diff by eye).
QByteArray SerializeSettingsDocument(const SettingsDocument& document);

} // namespace tavo::toolbox::cli
