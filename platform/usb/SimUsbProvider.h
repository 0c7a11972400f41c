#pragma once

#include "platform/usb/UsbDevice.h"

#include <chrono>

namespace tavo::platform {

// Devices served by the printer simulator as Unix sockets lpN in one folder (docs/usb-simulator-protocol.md).
class SimUsbProvider final : public UsbDeviceProvider {
public:
    SimUsbProvider(QString dir, std::chrono::milliseconds readTimeout);
    QList<UsbDeviceInfo> PresentDevices() const override;
    std::unique_ptr<UsbDevice> Open(const QString& path) const override;
    UsbOpenResult OpenOrBusy(const QString& path) const override;

private:
    QString dir_;
    std::chrono::milliseconds readTimeout_;
};

} // namespace tavo::platform
