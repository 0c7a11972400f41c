/*
 * Applies a state file, line by line, onto an existing PrinterState. Section headers decide what
 * each following line is: a printer command, a KEYWORD=VALUE default, or a raw line of an info
 * section. Printer and default lines go through applyStateCommand, and info lines go into the
 * named InfoSection. Parsing stops at the first bad line, and changes made by earlier lines stay
 * in the state.
 */
#include "StateFile.h"

#include "StateCommands.h"

#include <QFile>

namespace printersim {
namespace {

// Files above 1 MiB (1048576 bytes) are refused before they are read.
constexpr qint64 MaxStateFileSize = 1024 * 1024;

enum class Part { None, Printer, Defaults, Info };

QString lineError(int number, const QString& text) {
    return QStringLiteral("line %1: %2").arg(number).arg(text);
}

// "name = value" or "name value": the command of the [printer] part.
std::pair<QByteArray, QByteArray> splitSetting(const QByteArray& line) {
    // '=' splits only when the text before it is one word: "model = Laser 5" gives ("model",
    // "Laser 5"), but "set A=B" has a space before '=' and splits at that space into ("set",
    // "A=B").
    const qsizetype equals = line.indexOf('=');
    if (equals > 0 && !line.left(equals).trimmed().contains(' '))
        return {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return {line, QByteArray()};
    return {line.left(space), line.mid(space + 1).trimmed()};
}

} // namespace

QString applyStateText(const QByteArray& text, PrinterState& state) {
    Part part = Part::None;
    QByteArray section;
    int number = 0;
    // Numbers count every line, including blank and comment lines, so an error names the line as
    // an editor shows it; trimming also drops the '\r' of CRLF files.
    for (QByteArray line : text.split('\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return lineError(number, "unclosed section header");
            // Section kinds are case-insensitive, and an info section name is upper-cased to match
            // the keys that the info commands use.
            const QList<QByteArray> words = line.mid(1, line.size() - 2).simplified().split(' ');
            const QByteArray kind = words.value(0).toLower();
            if (kind == "printer" && words.size() == 1) {
                part = Part::Printer;
            } else if (kind == "defaults" && words.size() == 1) {
                part = Part::Defaults;
            } else if (kind == "info" && words.size() == 2) {
                part = Part::Info;
                section = words.at(1).toUpper();
                // A section named in the file replaces the built-in one as a whole.
                state.info[section] = InfoSection();
            } else {
                return lineError(number, "unknown section " + QString::fromUtf8(line));
            }
            continue;
        }
        switch (part) {
        case Part::None:
            return lineError(number, "setting outside a section");
        case Part::Printer: {
            const auto [name, value] = splitSetting(line);
            const auto result = applyStateCommand(state, name, value);
            if (!result)
                return lineError(number, "unknown printer setting " + QString::fromUtf8(name));
            if (!result->ok)
                return lineError(number, QString::fromUtf8(result->error));
            break;
        }
        case Part::Defaults: {
            const qsizetype equals = line.indexOf('=');
            if (equals <= 0 || line.left(equals).trimmed().contains(' '))
                return lineError(number, "expected KEYWORD=VALUE");
            // A defaults line becomes "set KEYWORD VALUE", so its keyword follows the same checks
            // and upper-casing as the set command.
            const auto result = applyStateCommand(
                state, "set", line.left(equals).trimmed() + ' ' + line.mid(equals + 1).trimmed());
            if (!result || !result->ok)
                return lineError(number, "bad keyword");
            break;
        }
        case Part::Info: {
            // Each line is appended verbatim after trimming, by rebuilding the section from its
            // existing lines plus the new one.
            QList<QByteArray> lines = state.info[section].lines();
            lines.append(line);
            state.info[section] = InfoSection(lines);
            break;
        }
        }
    }
    return {};
}

QString loadStateFile(const QString& path, PrinterState& state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    // The size is checked after opening, so a missing file reports the open error rather than a
    // size error.
    if (file.size() > MaxStateFileSize)
        return QStringLiteral("%1: larger than 1 MiB").arg(path);
    const QString error = applyStateText(file.readAll(), state);
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(path, error);
}

} // namespace printersim
