#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tavo::platform {

// A present USB printing device: "Port Number" N gives the spooler port USB%03d.
struct UsbDeviceInfo {
    int portNumber = 0;
    QString path;
};

// One open handle on a USB printing device; closing is destruction.
class UsbDevice {
public:
    virtual ~UsbDevice() = default;

    // Writes up to len bytes; *written tells how many went. false on a failed write.
    virtual bool Write(const char* data, qint64 len, qint64* written) = 0;
    // Reads up to maxLen bytes. false on a failed read; true with an empty result when the read time-out
    // passed without data (an "empty read").
    virtual bool Read(QByteArray* out, qint64 maxLen) = 0;
    // The IEEE 1284 device ID without its 2-byte length prefix; nullopt when the request failed.
    virtual std::optional<QByteArray> DeviceId(int maxLen = 260) = 0;
};

// An open that may have failed because another program holds the device (opens are exclusive).
struct UsbOpenResult {
    std::unique_ptr<UsbDevice> device;
    bool busy = false;
};

class UsbDeviceProvider {
public:
    virtual ~UsbDeviceProvider() = default;
    virtual QList<UsbDeviceInfo> PresentDevices() const = 0;
    // null when the device is absent or already opened by another program.
    virtual std::unique_ptr<UsbDevice> Open(const QString& path) const = 0;
    // As Open, telling a held device from one that failed otherwise.
    virtual UsbOpenResult OpenOrBusy(const QString& path) const { return {Open(path), false}; }
};

// Devices of the printer simulator when TAVO_USB_SIM_DIR names its socket folder, otherwise Linux usblp
// (/dev/usb/lpN is port number N+1). The empty-read time-out is TAVO_USB_READ_TIMEOUT_MS (default 1000).
std::unique_ptr<UsbDeviceProvider> CreateSystemUsbProvider();

} // namespace tavo::platform
