/*
 * Parses string table files into an id-to-text hash and writes texts back in file form. parse
 * splits the data into lines and skips empty lines and '#' lines. It passes every other line to
 * parseLine, which splits at the first tab, validates the id with parseId, resolves escapes with
 * unescape and then decodes the bytes as UTF-8. A line that fails any step is reported with its
 * number and skipped; escape reverses the four escapes.
 */
#include "platform/strings/StringTable.h"

#include <QStringDecoder>
#include <algorithm>

namespace tavo {

namespace {

struct ParsedLine {
    int id = -1;
    QString text;
    QString error; // empty when the line is well formed
};

// Five digits cap the value at 99999, well inside int. Leading zeros are accepted, so "00042"
// gives 42, while "65536" passes the digit checks and fails on maxId.
std::optional<int> parseId(QByteArrayView field) {
    // Digits only: no sign, no blanks, no hexadecimal; at most 5 digits so that it cannot overflow.
    if (field.isEmpty() || field.size() > 5) {
        return std::nullopt;
    }
    int id = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        id = id * 10 + (c - '0');
    }
    if (id > StringTable::maxId) {
        return std::nullopt;
    }
    return id;
}

// Resolves the escapes of one text field; raw control characters are refused so that a stray CR (a file saved
// with CRLF line ends) cannot end up inside a text unnoticed.
std::optional<QByteArray> unescape(QByteArrayView field, QString& error) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A second raw tab in the text is refused here as well. Bytes from 0x80 up pass through
        // and are checked later by UTF-8 decoding.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = QStringLiteral("raw control character 0x%1 in text (use an escape)")
                        .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
            return std::nullopt;
        }
        if (c != '\\') {
            out.append(c);
            continue;
        }
        if (i + 1 >= field.size()) {
            error = QStringLiteral("backslash at the end of the text");
            return std::nullopt;
        }
        // For example, a field holding x, a backslash and n yields the two bytes x and newline.
        const char next = field[++i];
        switch (next) {
        case 'r':
            out.append('\r');
            break;
        case 'n':
            out.append('\n');
            break;
        case 't':
            out.append('\t');
            break;
        case '\\':
            out.append('\\');
            break;
        default:
            error = QStringLiteral("unknown escape \\%1").arg(QLatin1Char(next));
            return std::nullopt;
        }
    }
    return out;
}

ParsedLine parseLine(QByteArrayView line) {
    ParsedLine parsed;
    const qsizetype tab = line.indexOf('\t');
    if (tab < 0) {
        parsed.error = QStringLiteral("no tab between id and text");
        return parsed;
    }
    const std::optional<int> id = parseId(line.first(tab));
    if (!id) {
        parsed.error = QStringLiteral("bad string id \"%1\"").arg(QString::fromUtf8(line.first(tab)));
        return parsed;
    }
    // On failure unescape has already filled parsed.error, and parsed.id stays -1.
    const std::optional<QByteArray> bytes = unescape(line.sliced(tab + 1), parsed.error);
    if (!bytes) {
        return parsed;
    }
    // Decoding follows unescaping, so only the resulting bytes must form valid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        parsed.error = QStringLiteral("text is not valid UTF-8");
        return parsed;
    }
    parsed.id = *id;
    parsed.text = std::move(text);
    return parsed;
}

bool isIgnored(QByteArrayView line) {
    return line.isEmpty() || line.front() == '#';
}

} // namespace

StringTable StringTable::parse(QByteArrayView data, QList<StringTableError>* errors) {
    StringTable table;
    const auto report = [errors](int lineNumber, QString message) {
        if (errors) {
            errors->append({lineNumber, std::move(message)});
        }
    };
    int lineNumber = 0;
    qsizetype start = 0;
    // A UTF-8 byte order mark at the start is tolerated; editors add it.
    if (data.startsWith("\xEF\xBB\xBF")) {
        start = 3;
    }
    while (start < data.size()) {
        // Ignored lines are counted too, so reported numbers match the file's lines.
        ++lineNumber;
        // Lines end only at '\n', so a CR before it stays in the line and is refused by unescape.
        // A final '\n' ends the loop because start then equals the size, so no extra empty line is
        // counted.
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            end = data.size();
        }
        const QByteArrayView line = data.sliced(start, end - start);
        start = end + 1;
        if (isIgnored(line)) {
            continue;
        }
        ParsedLine parsed = parseLine(line);
        if (!parsed.error.isEmpty()) {
            report(lineNumber, parsed.error);
            continue;
        }
        // For a duplicate id the first text is kept and every later line is reported.
        if (table.texts_.contains(parsed.id)) {
            report(lineNumber, QStringLiteral("duplicate string id %1").arg(parsed.id));
            continue;
        }
        table.texts_.insert(parsed.id, std::move(parsed.text));
    }
    return table;
}

std::optional<QString> StringTable::find(int id) const {
    const auto it = texts_.constFind(id);
    if (it == texts_.cend()) {
        return std::nullopt;
    }
    return *it;
}

QList<int> StringTable::ids() const {
    // QHash keys come in no defined order, hence the sort.
    QList<int> ids = texts_.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QByteArray StringTable::escape(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    // Works on UTF-8 bytes. Every byte of a multi-byte character is 0x80 or above, so none equals
    // one of the four escaped characters.
    for (const char c : utf8) {
        switch (c) {
        case '\r':
            out.append("\\r");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\\':
            out.append("\\\\");
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

} // namespace tavo
