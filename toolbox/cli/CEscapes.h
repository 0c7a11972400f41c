#pragma once

#include <QString>
#include <optional>

namespace tavo::toolbox::cli {

// Text given on the command line with the C escapes \r \n \t \\ and \xHH (exactly two hex digits; the
// character U+00HH). nullopt for any other escape or a trailing backslash.
std::optional<QString> Unescape(const QString& text);

// The inverse for output: backslash, and every character below 0x20 and DEL, written as escapes, so that one
// value always stays on one line and one field never holds a TAB.
QString Escape(const QString& text);

} // namespace tavo::toolbox::cli
