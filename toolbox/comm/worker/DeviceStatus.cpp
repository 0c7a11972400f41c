/*
 * Reads fixed hex fields from a status word, checking each field's length and digits before
 * converting it.
 */
#include "toolbox/comm/worker/DeviceStatus.h"

namespace tavo::toolbox::DeviceStatus {
namespace {

std::optional<quint32> HexField(const QString& statusHex, qsizetype position, qsizetype length) {
    if (statusHex.size() < position + length)
        return std::nullopt;
    const QString field = statusHex.mid(position, length);
    // Each character must be a hex digit, so a field holding spaces or a sign is refused.
    for (const QChar c : field) {
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    bool ok = false;
    const uint value = field.toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

} // namespace

std::optional<quint32> StatusCode(const QString& statusHex) {
    return HexField(statusHex, 0, 8);
}

std::optional<int> PaperCode(const QString& statusHex) {
    const auto field = HexField(statusHex, 96, 4);
    // Only the low six bits are kept: field 0x0042 gives 0x42 & 0x3F = 2, which is PaperA4.
    return field ? std::optional<int>(static_cast<int>(*field & 0x3F)) : std::nullopt;
}

} // namespace tavo::toolbox::DeviceStatus
