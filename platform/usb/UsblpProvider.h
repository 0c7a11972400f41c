#pragma once

#include "platform/usb/UsbDevice.h"

#include <chrono>

namespace tavo::platform {

// Linux usblp: /dev/usb/lpN is "Port Number" N+1. The driver allows one open at a time (EBUSY otherwise).
class UsblpProvider final : public UsbDeviceProvider {
public:
    explicit UsblpProvider(std::chrono::milliseconds readTimeout,
                           QString deviceDir = QStringLiteral("/dev/usb"));
    QList<UsbDeviceInfo> PresentDevices() const override;
    std::unique_ptr<UsbDevice> Open(const QString& path) const override;
    UsbOpenResult OpenOrBusy(const QString& path) const override;

private:
    std::chrono::milliseconds readTimeout_;
    QString deviceDir_;
};

// Folder entries named lpN (N decimal) as port numbers N+1, in order; socketsOnly skips anything else.
QList<UsbDeviceInfo> NumberedDevices(const QString& dir, bool socketsOnly);

} // namespace tavo::platform
