#pragma once

#include "platform/usb/UniqueFd.h"
#include "platform/usb/UsbDevice.h"

#include <chrono>
#include <functional>

namespace tavo::platform {

// The IEEE 1284 device ID as the usblp ioctl hands it over: a 2-byte big-endian length that counts itself,
// then the text. Returns the text, bounded by both the length and the bytes actually there.
std::optional<QByteArray> DeviceIdFromAnswer(const QByteArray& answer);

// Largest answer buffer a device-ID request may ask for (the ioctl's size field has 14 bits).
inline constexpr int MaxDeviceIdBuffer = (1 << 14) - 1;

// The longest a USB write waits for the device to take data: TAVO_USB_WRITE_TIMEOUT_MS, default 10000.
std::chrono::milliseconds UsbWriteTimeout();

// A USB printing device behind a file descriptor (usblp node or the simulator's socket). A read waits at
// most readTimeout for data; a wait that passes without data is an empty read. A write waits at most
// writeTimeout for the device to take data; a device that takes nothing for that long fails the write.
class FdUsbDevice final : public UsbDevice {
public:
    using DeviceIdQuery = std::function<std::optional<QByteArray>(int fd, int maxLen)>;

    // endOfStreamFails: the simulator closing its socket means the device went away.
    FdUsbDevice(UniqueFd fd, std::chrono::milliseconds readTimeout, bool endOfStreamFails,
                DeviceIdQuery query, std::chrono::milliseconds writeTimeout = UsbWriteTimeout());

    bool Write(const char* data, qint64 len, qint64* written) override;
    bool Read(QByteArray* out, qint64 maxLen) override;
    std::optional<QByteArray> DeviceId(int maxLen = 260) override;

private:
    UniqueFd fd_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::milliseconds writeTimeout_;
    bool endOfStreamFails_;
    bool isSocket_;
    DeviceIdQuery query_;
};

// The empty-read time-out of every USB device: TAVO_USB_READ_TIMEOUT_MS, default 1000.
std::chrono::milliseconds UsbReadTimeout();

} // namespace tavo::platform
