// Arbitrary answers of the USB device-ID request: a 2-byte big-endian length that counts itself, then text.
// The ID is exactly the bytes the length covers that are there; a length below 2 is no ID at all.
#include "platform/AnsiCodec.h"
#include "platform/usb/FdUsbDevice.h"
#include "toolbox/comm/pjl/DeviceIdField.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> id = tavo::platform::DeviceIdFromAnswer(answer);
    if (answer.size() < 2) {
        if (id)
            std::abort();
        return 0;
    }
    const int length = (static_cast<quint8>(answer[0]) << 8) | static_cast<quint8>(answer[1]);
    if (length < 2) {
        if (id)
            std::abort();
        return 0;
    }
    const qsizetype expected = std::min<qsizetype>(length, answer.size()) - 2;
    if (!id || id->size() != expected || *id != answer.mid(2, expected))
        std::abort();
    tavo::toolbox::ModelFromDeviceId(tavo::fromAnsi(*id));
    return 0;
}
