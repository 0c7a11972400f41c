/*
 * Converts between command-line text with C-style escapes and plain text. Unescape copies
 * characters and decodes each escape as it meets it, failing on the first bad one; Escape writes
 * backslashes and control characters as escapes, so Unescape(Escape(s)) gives s back.
 */
#include "toolbox/cli/CEscapes.h"

namespace tavo::toolbox::cli {
namespace {

// Value 0 to 15 of one hex digit in either case, or -1 for any other character.
int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i >= text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
        case u'r':
            out.append(u'\r');
            break;
        case u'n':
            out.append(u'\n');
            break;
        case u't':
            out.append(u'\t');
            break;
        case u'\\':
            out.append(u'\\');
            break;
        case u'x': {
            // Both digits must exist: for \x4 at the end, i+2 equals the size and the text is
            // refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexDigit(text.at(i + 1));
            const int low = HexDigit(text.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            out.append(QChar(high * 16 + low));
            // Skips the two digits; the loop's ++i then moves past the second.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out.append(QLatin1String("\\\\"));
            break;
        case u'\r':
            out.append(QLatin1String("\\r"));
            break;
        case u'\n':
            out.append(QLatin1String("\\n"));
            break;
        case u'\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            // Other controls and DEL become \xHH with two uppercase digits, e.g. 0x1B as \x1B;
            // everything else, non-ASCII included, is kept.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out.append(QLatin1String("\\x"))
                    .append(QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper());
            else
                out.append(c);
        }
    }
    return out;
}

} // namespace tavo::toolbox::cli
