/*
 * Pulls fields out of an IEEE 1284 device ID and reads numbers from the decoded status.
 * ParseDeviceIdField scans fields that end in ";" and, when asked, decodes the value with a strict
 * Base64 check into upper-case hex. The status and paper readers then take fixed hex character
 * ranges from that text.
 */
#include "toolbox/comm/pjl/DeviceIdField.h"

#include <QByteArray>

namespace tavo::toolbox {
namespace {

constexpr QChar FieldEnd{u';'};

// Standard alphabet with optional "=" padding; anything else (white space, URL alphabet, a lone trailing
// character, misplaced padding) is refused rather than guessed at.
std::optional<QByteArray> DecodeBase64Strict(QStringView text) {
    const QByteArray ascii = text.toLatin1();
    if (ascii.size() != text.size())
        return std::nullopt;
    qsizetype significant = ascii.size();
    while (significant > 0 && ascii[significant - 1] == '=')
        --significant;
    // After the padding is stripped, a length that leaves one spare character cannot be Base64: 5
    // characters give 5 % 4 == 1 and are refused.
    if (significant % 4 == 1)
        return std::nullopt;
    const auto result = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return result.decoded;
}

std::optional<quint32> HexNumber(const QString& hex, qsizetype from, qsizetype length) {
    // A text that is too short gives nullopt: a 90-character status has no characters 96–99.
    if (from < 0 || hex.size() < from + length)
        return std::nullopt;
    bool ok = false;
    const quint32 value = QStringView(hex).sliced(from, length).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString ParseDeviceIdField(const QString& deviceId, const QString& fieldName, bool decode) {
    const QStringView text{deviceId};
    QStringView match;
    bool found = false;
    qsizetype start = 0;
    // Only text ended by ";" is scanned, and a later match overwrites an earlier one, so the last
    // matching field wins.
    for (qsizetype end = text.indexOf(FieldEnd); end >= 0; end = text.indexOf(FieldEnd, start)) {
        const QStringView segment = text.sliced(start, end - start);
        if (segment.startsWith(fieldName)) {
            match = segment.sliced(fieldName.size());
            found = true;
        }
        start = end + 1;
    }
    if (!found)
        return {};
    if (!decode)
        return match.toString();
    const std::optional<QByteArray> bytes = DecodeBase64Strict(match);
    if (!bytes)
        return {};
    // Each decoded byte becomes two upper-case hex digits, so 50 bytes give 100 characters.
    return QString::fromLatin1(bytes->toHex().toUpper());
}

QString ModelFromDeviceId(const QString& deviceId) {
    return ParseDeviceIdField(deviceId, QStringLiteral("MDL:"), false);
}

QString StatusHexFromDeviceId(const QString& deviceId) {
    return ParseDeviceIdField(deviceId, QStringLiteral("STS:"), true);
}

std::optional<quint32> StatusCodeFromStatusHex(const QString& statusHex) {
    return HexNumber(statusHex, 0, 8);
}

std::optional<int> PaperCodeFromStatusHex(const QString& statusHex) {
    const std::optional<quint32> value = HexNumber(statusHex, 96, 4);
    if (!value)
        return std::nullopt;
    // Only the low six bits of the four-digit value are kept.
    return static_cast<int>(*value & 0x3Fu);
}

} // namespace tavo::toolbox
