#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tavo::platform {

// A port as the print spooler lists it. Monitor names follow the Windows spooler's so that the rules that
// look at them stay as they are: "TCPMON.DLL" for a standard TCP/IP port, a name containing "WSD" for a
// web-services port, "USBMON.DLL" for a USB port, "Local Port" for anything else.
struct SpoolerPort {
    QString name;
    QString monitor;
};

inline constexpr quint32 PrinterAttributeEnableBidi = 0x800;

struct SpoolerPrinter {
    QString name;
    QString portName;
    quint32 attributes = 0;
};

// A present web-services print device: its device path (matched against a port's "DeviceID") and its
// location URL.
struct WsdDeviceInterface {
    QString devicePath;
    QString locationInformation;
};

// A job waiting in or being printed by a printer's queue.
struct SpoolerJob {
    quint32 id = 0;
    QString document;
    QString owner; // the user who printed it
};

// The local print server. Backends: CUPS (the system's) and a file-backed one for tests and the demo.
class Spooler {
public:
    virtual ~Spooler() = default;

    // nullopt when the enumeration itself failed.
    virtual std::optional<QList<SpoolerPort>> Ports() const = 0;
    virtual std::optional<QList<SpoolerPrinter>> Printers() const = 0;
    virtual std::optional<SpoolerPrinter> Printer(const QString& name) const = 0;
    virtual bool SetPrinterAttributes(const QString& name, quint32 attributes) = 0;

    // A port monitor's configuration value: "IPAddress" for a standard TCP/IP port, "DeviceID" for a
    // web-services port. nullopt when the port's configuration cannot be opened.
    virtual std::optional<QString> XcvData(const QString& portName, const QString& dataName) const = 0;

    virtual QList<WsdDeviceInterface> WsdDeviceInterfaces() const = 0;
    // The present web-services devices whose device path contains the device ID (ignoring case). A backend
    // that must contact devices to list them contacts only these.
    virtual QList<WsdDeviceInterface> WsdDeviceInterfacesFor(const QString& deviceId) const {
        QList<WsdDeviceInterface> matching;
        const QString wanted = deviceId.toLower();
        for (const WsdDeviceInterface& device : WsdDeviceInterfaces()) {
            if (device.devicePath.toLower().contains(wanted))
                matching.append(device);
        }
        return matching;
    }

    // The jobs of every user not yet completed in a printer's queue, oldest first; nullopt when the queue's
    // jobs cannot be listed.
    virtual std::optional<QList<SpoolerJob>> Jobs(const QString& printerName) const;
};

// The file backend when TAVO_SPOOLER_FILE names a file, otherwise CUPS.
std::unique_ptr<Spooler> CreateSystemSpooler();

} // namespace tavo::platform
