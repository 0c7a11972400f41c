/*
 * Checks and encodes a four-digit panel-lock password, and builds the PJL line that presents the
 * encoded form. Encode checks the digits and the key, then multiplies the number by 100 and pads
 * it to six digits. It masks each byte with the key and Base64-encodes the result. PresentCommand
 * accepts only text made of Base64 alphabet characters.
 */
#include "toolbox/comm/worker/PanelPassword.h"

#include "platform/Secrets.h"

#include <algorithm>

namespace tavo::toolbox::PanelPassword {
namespace {

bool IsAsciiDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsBase64Text(const QString& text) {
    // Checks the character set only, not Base64 structure; empty text fails, so no command is
    // built from it.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               c == u'+' || c == u'/' || c == u'=';
    });
}

} // namespace

std::optional<QString> Encode(const QString& typed, const QByteArray& key) {
    if (typed.size() != Length || !IsAsciiDigits(typed) || key.size() != 4)
        return std::nullopt;
    // Example: "0012" -> 12 -> 1200 -> "001200"; the largest input, "9999", gives 999900, so six
    // digits always suffice.
    QByteArray plain = QByteArray::number(typed.toInt() * 100).rightJustified(6, '0');
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(plain[i] ^ key[i % 4]);
    const QByteArray encoded = plain.toBase64();
    // Clears the unmasked digits once the Base64 copy exists.
    plain.fill('\0');
    return QString::fromLatin1(encoded);
}

std::optional<QString> Encode(const QString& typed) {
    return Encode(typed, tavo::panelLockKey());
}

std::optional<QString> PresentCommand(const QString& encoded) {
    if (!IsBase64Text(encoded))
        return std::nullopt;
    return QStringLiteral("@PJL IWAPWD PNLENCRYPTPWD=\"%1\"\r\n").arg(encoded);
}

} // namespace tavo::toolbox::PanelPassword
