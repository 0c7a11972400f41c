#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace tavo {

// One malformed line of a string table file; line numbers start at 1.
struct StringTableError {
    int line = 0;
    QString message;
};

// The texts of one deliverable in one language, looked up by string id.
//
// File format (UTF-8, one entry per line): ID <TAB> TEXT, where ID is a decimal number 0..65535 and TEXT uses
// the escapes \r \n \t \\ for the characters that cannot stand in a line as themselves. Empty lines and lines
// whose first character is '#' are ignored. See docs/strings.md.
class StringTable {
public:
    static constexpr int maxId = 65535;

    // Parses a whole file. Malformed lines are reported in errors (when given) and skipped; every well-formed
    // line is kept, so one bad line costs one text, not the whole table.
    static StringTable parse(QByteArrayView data, QList<StringTableError>* errors = nullptr);

    // The text of id, or nothing when the table has no such id. An id given with an empty text is present.
    std::optional<QString> find(int id) const;
    // The text of id, or an empty text when it is missing.
    QString text(int id) const { return find(id).value_or(QString()); }
    bool contains(int id) const { return texts_.contains(id); }

    QList<int> ids() const; // ascending
    qsizetype size() const { return texts_.size(); }
    bool isEmpty() const { return texts_.isEmpty(); }

    // Writes one text in file form (the inverse of the escapes the parser understands).
    static QByteArray escape(const QString& text);

private:
    QHash<int, QString> texts_;
};

} // namespace tavo
