/*
 * Turns JSON bytes into a SettingsDocument and back. Parsing is one fixed chain over the root
 * object: a size cap, JSON syntax, the header (schema, version, model), the set of top-level keys,
 * the "printer" identity object and the "settings" map. The first failure ends the chain and comes
 * back as a DocumentError whose message starts with the dotted key path. Every text value passes
 * the same length and control-character test, and setting names and values are also judged by the
 * caller's SettingRules. The IdentityFields table drives both reading and writing of "printer", so
 * a field added there is parsed and serialized alike.
 */
#include "toolbox/cli/SettingsDocument.h"

#include "toolbox/comm/pjl/DeviceIdField.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace tavo::toolbox::cli {
namespace {

// Counted in QString units (UTF-16 code units), so a character outside the Basic Multilingual
// Plane counts twice: 128 such characters make 256 units and are refused.
constexpr int MaxTextLength = 255;

// The identity fields of "printer" and where they go.
struct IdentityField {
    // JSON key inside the "printer" object; it is also the suffix of the path in error messages,
    // as in "printer.country".
    const char* key;
    // Pointer to member, applied as document.*field, so one loop reads or writes all four identity
    // strings.
    QString SettingsDocument::*field;
};
// The order of this array is the order the keys are read, so when several identity fields are
// wrong the first one listed here is reported. It also yields the list of known keys for
// UnknownKey.
constexpr IdentityField IdentityFields[] = {
    {"serviceTag", &SettingsDocument::serviceTag},
    {"firmware", &SettingsDocument::firmware},
    {"options", &SettingsDocument::options},
    {"country", &SettingsDocument::country},
};

// Joins the key path and the problem, e.g. Error("printer.country", "missing") gives
// "printer.country: missing".
DocumentError Error(const QString& key, const QString& problem) {
    return DocumentError{QStringLiteral("%1: %2").arg(key, problem)};
}

// A text fit for the document: no control character (a value must never add a PJL line), bounded length.
std::optional<QString> TextProblem(const QString& text) {
    // Length is checked first, so a text that is both too long and holds a control character is
    // reported as too long.
    if (text.size() > MaxTextLength)
        return QStringLiteral("longer than %1 characters").arg(MaxTextLength);
    // Refuses code units 0x00 to 0x1F (tab, CR and LF among them) and 0x7F; every other character
    // is accepted.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("holds a control character");
    return std::nullopt;
}

// path is the prefix of the reported key ("" at the root, "printer." inside it). On any error into
// is left as it was.
std::optional<DocumentError> ReadText(const QJsonObject& object, const QString& path, const char* key,
                                      QString& into) {
    const QJsonValue value = object.value(QLatin1String(key));
    const QString name = path + QLatin1String(key);
    // A JSON null is not undefined, so an explicit null is reported as "must be a string" rather
    // than "missing".
    if (value.isUndefined())
        return Error(name, QStringLiteral("missing"));
    if (!value.isString())
        return Error(name, QStringLiteral("must be a string"));
    if (const std::optional<QString> problem = TextProblem(value.toString()))
        return Error(name, *problem);
    // into is written only after every check has passed.
    into = value.toString();
    return std::nullopt;
}

// Reports only the first key, in the object's key order, that is not in known; an empty object
// passes.
std::optional<DocumentError> UnknownKey(const QJsonObject& object, const QString& path,
                                        const QStringList& known) {
    for (const QString& key : object.keys())
        if (!known.contains(key))
            return Error(path + key, QStringLiteral("unknown key"));
    return std::nullopt;
}

// Checks schema, then version, then model, each failure naming its key.
std::optional<DocumentError> ReadHeader(const QJsonObject& root, SettingsDocument& document) {
    const QJsonValue schema = root.value(QLatin1String("schema"));
    // toString gives an empty string for a missing or non-string value, so both of those fall to
    // the same "must be" message.
    if (schema.toString() != QLatin1String(DocumentSchemaName))
        return Error(QStringLiteral("schema"),
                     QStringLiteral("must be \"%1\"").arg(QLatin1String(DocumentSchemaName)));
    const QJsonValue version = root.value(QLatin1String("version"));
    // JSON numbers are doubles, so a whole number is required by comparing the value with its
    // toInt form: 2.5 fails that test, and 0 or -1 fail the lower bound.
    if (!version.isDouble() || version.toDouble() != static_cast<double>(version.toInt()) ||
        version.toInt() < 1)
        return Error(QStringLiteral("version"), QStringLiteral("must be a whole number from 1"));
    // Any version from 1 up to SettingsDocument::Version passes; only a higher one is refused,
    // with both numbers in the message.
    if (version.toInt() > SettingsDocument::Version)
        return Error(QStringLiteral("version"),
                     QStringLiteral("the document has version %1, newer than this toolbox-cli reads (%2)")
                         .arg(version.toInt())
                         .arg(SettingsDocument::Version));
    // The model goes through the common text checks before it is compared.
    if (const auto error = ReadText(root, QString(), "model", document.model))
        return error;
    // Compared without regard to case, so the stored model keeps the spelling the document used.
    if (document.model.compare(QLatin1String(SupportedModel), Qt::CaseInsensitive) != 0)
        return Error(QStringLiteral("model"), QStringLiteral("the document is for \"%1\", not \"%2\"")
                                                  .arg(document.model, QLatin1String(SupportedModel)));
    return std::nullopt;
}

// "printer" must be an object holding exactly the four identity keys, each a valid text. Missing
// keys are checked before stray ones, so a document with both faults reports the missing key.
std::optional<DocumentError> ReadIdentity(const QJsonObject& root, SettingsDocument& document) {
    const QJsonValue printer = root.value(QLatin1String("printer"));
    if (!printer.isObject())
        return Error(QStringLiteral("printer"),
                     printer.isUndefined() ? QStringLiteral("missing") : QStringLiteral("must be an object"));
    const QJsonObject object = printer.toObject();
    QStringList known;
    for (const IdentityField& field : IdentityFields) {
        known.append(QLatin1String(field.key));
        if (const auto error = ReadText(object, QStringLiteral("printer."), field.key, document.*field.field))
            return error;
    }
    return UnknownKey(object, QStringLiteral("printer."), known);
}

// Each entry of "settings" must be a name the rules know, with a string value that passes the
// common text test and then rules.check. An empty object is accepted and gives an empty map.
// document.settings is filled as the loop goes, and the first failure returns at once.
std::optional<DocumentError> ReadSettings(const QJsonObject& root, const SettingRules& rules,
                                          SettingsDocument& document) {
    const QJsonValue settings = root.value(QLatin1String("settings"));
    if (!settings.isObject())
        return Error(QStringLiteral("settings"), settings.isUndefined()
                                                     ? QStringLiteral("missing")
                                                     : QStringLiteral("must be an object"));
    const QJsonObject object = settings.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = QStringLiteral("settings.") + it.key();
        // Both rule functions must be set: calling an empty std::function throws
        // std::bad_function_call.
        if (!rules.knows(it.key()))
            return Error(key, QStringLiteral("not a setting of the %1").arg(QLatin1String(SupportedModel)));
        if (!it.value().isString())
            return Error(key, QStringLiteral("must be a string"));
        const QString value = it.value().toString();
        if (const std::optional<QString> problem = TextProblem(value))
            return Error(key, *problem);
        // The common test runs first, so rules.check only ever sees bounded text without control
        // characters.
        if (const std::optional<QString> problem = rules.check(it.key(), value))
            return Error(key, *problem);
        document.settings.insert(it.key(), value);
    }
    return std::nullopt;
}

} // namespace

// The chain stops at its first failure. LoadSettingsDocument reads at most MaxDocumentBytes + 1
// bytes, so an oversized file arrives here one byte over the cap and is refused before parsing.
// The message gives the cap as 1048576 / 1024 = 1024 KiB.
std::variant<SettingsDocument, DocumentError> ParseSettingsDocument(const QByteArray& bytes,
                                                                    const SettingRules& rules) {
    if (bytes.size() > MaxDocumentBytes)
        return DocumentError{
            QStringLiteral("larger than %1 KiB; not a settings document").arg(MaxDocumentBytes / 1024)};
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    // parseError.offset is the byte position in the input where parsing stopped.
    if (parseError.error != QJsonParseError::NoError)
        return DocumentError{QStringLiteral("not valid JSON at byte %1: %2")
                                 .arg(parseError.offset)
                                 .arg(parseError.errorString())};
    // A top-level array or scalar is valid JSON but is refused here.
    if (!json.isObject())
        return DocumentError{QStringLiteral("the document must be a JSON object")};
    const QJsonObject root = json.object();
    SettingsDocument document;
    // The header runs before the top-level key check, so a newer document that also adds a
    // top-level key is reported by its version, not as an unknown key.
    if (auto error = ReadHeader(root, document))
        return *error;
    if (auto error = UnknownKey(root, QString(),
                                {QStringLiteral("schema"), QStringLiteral("version"), QStringLiteral("model"),
                                 QStringLiteral("printer"), QStringLiteral("settings")}))
        return *error;
    if (auto error = ReadIdentity(root, document))
        return *error;
    if (auto error = ReadSettings(root, rules, document))
        return *error;
    return document;
}

// Writes every IdentityFields entry and every setting as stored; the version written is always
// SettingsDocument::Version, whatever version the document was read with. Values are not
// re-checked on the way out.
QByteArray SerializeSettingsDocument(const SettingsDocument& document) {
    QJsonObject printer;
    for (const IdentityField& field : IdentityFields)
        printer.insert(QLatin1String(field.key), document.*field.field);
    QJsonObject settings;
    for (auto it = document.settings.begin(); it != document.settings.end(); ++it)
        settings.insert(it.key(), it.value());
    const QJsonObject root{{QStringLiteral("schema"), QLatin1String(DocumentSchemaName)},
                           {QStringLiteral("version"), SettingsDocument::Version},
                           {QStringLiteral("model"), document.model},
                           {QStringLiteral("printer"), printer},
                           {QStringLiteral("settings"), settings}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace tavo::toolbox::cli
