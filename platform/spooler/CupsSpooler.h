#pragma once

#include "platform/spooler/Spooler.h"
#include "platform/usb/UsbDevice.h"

#include <QMap>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace tavo::platform {

// The local CUPS server as the spooler: every queue (CUPS-Get-Printers; classes left out) is a printer, and
// its "device-uri" gives its port (see CupsDeviceUri.h): a standard TCP/IP port ("TCPMON.DLL", "IPAddress"
// and "PortNumber"), a web-services port ("WSD Port", "DeviceID" = the device URI, with one present device
// interface per URI whose location is the device's http(s) URL), or the USB port USBnnn ("USBMON.DLL") of the
// present USB device whose device ID matches the URI's serial (or make and model). Every present USB device
// is also a USB port, also when the server cannot be reached. The server is the one CUPS clients use
// (CUPS_SERVER, client.conf).
//
// One operation asks several questions within moments: they share one load of the server's queues, kept for
// a short while. A USB device is opened only when a usb:// queue must be matched, once per load, so that
// other programs rarely find it busy; a DNS-SD service is contacted only when its own host is asked for.
//
// CUPS has no bidirectional-support switch: printers report the bit off, and SetPrinterAttributes succeeds
// for an existing queue without changing anything.
class CupsSpooler : public Spooler {
public:
    // usb may be null: then no queue resolves to a USB port.
    explicit CupsSpooler(std::unique_ptr<UsbDeviceProvider> usb);
    ~CupsSpooler() override;

    std::optional<QList<SpoolerPort>> Ports() const override;
    std::optional<QList<SpoolerPrinter>> Printers() const override;
    std::optional<SpoolerPrinter> Printer(const QString& name) const override;
    bool SetPrinterAttributes(const QString& name, quint32 attributes) override;
    std::optional<QString> XcvData(const QString& portName, const QString& dataName) const override;
    QList<WsdDeviceInterface> WsdDeviceInterfaces() const override;
    QList<WsdDeviceInterface> WsdDeviceInterfacesFor(const QString& deviceId) const override;
    std::optional<QList<SpoolerJob>> Jobs(const QString& printerName) const override;

    // How long one load answers further questions.
    static constexpr std::chrono::milliseconds LoadLifetime{2000};

private:
    struct Port {
        SpoolerPort port;
        QMap<QString, QString> config;
        QString deviceUri; // web-services ports
    };
    struct Snapshot {
        bool queuesRead = false; // false: the server could not be asked; only the USB ports are known
        QList<SpoolerPrinter> printers;
        QList<Port> ports;
    };

    std::shared_ptr<const Snapshot> Load() const;
    std::shared_ptr<const Snapshot> Fresh() const;
    QList<WsdDeviceInterface> Interfaces(const std::function<bool(const QString& deviceUri)>& wanted) const;

    std::unique_ptr<UsbDeviceProvider> usb_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Snapshot> loaded_;
    mutable std::chrono::steady_clock::time_point loadedAt_;
};

} // namespace tavo::platform
