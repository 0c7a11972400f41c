// Arbitrary device IDs through the field reader. The first byte picks the field and the decode flag; the
// rest is split in two: the second half is also planted as a model and as a Base64 status behind the first,
// where the reader must find them exactly.
#include "platform/AnsiCodec.h"
#include "toolbox/comm/pjl/DeviceIdField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsUpperHex(const QString& text) {
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return text.size() % 2 == 0;
}

quint32 BigEndian(const QByteArray& bytes, qsizetype from, qsizetype count) {
    quint32 value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

// A status built from the bytes, after whatever the device ID held before: the last STS: field counts.
void CheckStatusRoundTrip(const QString& before, const QByteArray& bytes) {
    const QString deviceId = before + QStringLiteral(";STS:") + QString::fromLatin1(bytes.toBase64()) + u';';
    const QString hex = tavo::toolbox::StatusHexFromDeviceId(deviceId);
    if (hex != QString::fromLatin1(bytes.toHex().toUpper()))
        std::abort();
    const auto code = tavo::toolbox::StatusCodeFromStatusHex(hex);
    if (code.has_value() != (bytes.size() >= 4) || (code && *code != BigEndian(bytes, 0, 4)))
        std::abort();
    const auto paper = tavo::toolbox::PaperCodeFromStatusHex(hex);
    if (paper.has_value() != (bytes.size() >= 50) ||
        (paper && *paper != static_cast<int>(BigEndian(bytes, 48, 2) & 0x3F)))
        std::abort();
}

// A model without field separators, after whatever the device ID held before.
void CheckModelFound(const QString& before, const QByteArray& bytes) {
    const QString model = tavo::fromAnsi(bytes).remove(u';');
    if (tavo::toolbox::ModelFromDeviceId(before + QStringLiteral(";MDL:") + model + u';') != model)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const std::array<QString, 4> fields = {QStringLiteral("MDL:"), QStringLiteral("STS:"),
                                                  QStringLiteral("MFG:"), QString()};
    const QString& field = fields[data[0] % fields.size()];
    const bool decode = (data[0] & 0x80) != 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString deviceId = tavo::fromAnsi(rest);

    const QString value = tavo::toolbox::ParseDeviceIdField(deviceId, field, decode);
    if (decode && !IsUpperHex(value))
        std::abort();
    if (!decode && !value.isEmpty() && !deviceId.contains(field + value + u';'))
        std::abort(); // a value is a whole field of the text

    const QString before = tavo::fromAnsi(rest.left(rest.size() / 2));
    const QByteArray planted = rest.mid(rest.size() / 2);
    CheckStatusRoundTrip(before, planted);
    CheckModelFound(before, planted);
    return 0;
}
