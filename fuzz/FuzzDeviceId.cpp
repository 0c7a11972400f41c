// Arbitrary device IDs through the field reader; the first byte picks the field and the decode flag.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const std::array<QString, 4> fields = {QStringLiteral("MDL:"), QStringLiteral("STS:"),
                                                  QStringLiteral("MFG:"), QString()};
    const QString& field = fields[data[0] % fields.size()];
    const bool decode = (data[0] & 0x80) != 0;
    const QString deviceId = tavo::fromAnsi(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));

    const QString value = tavo::toolbox::ParseDeviceIdField(deviceId, field, decode);
    if (decode && !IsUpperHex(value))
        std::abort();
    if (!decode && value.size() > deviceId.size())
        std::abort();

    const QString status = tavo::toolbox::StatusHexFromDeviceId(deviceId);
    const auto code = tavo::toolbox::StatusCodeFromStatusHex(status);
    const auto paper = tavo::toolbox::PaperCodeFromStatusHex(status);
    if ((paper && (*paper < 0 || *paper > 0x3F)) || (paper && !code))
        std::abort();
    tavo::toolbox::ModelFromDeviceId(deviceId);
    return 0;
}
