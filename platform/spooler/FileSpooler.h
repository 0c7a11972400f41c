#pragma once

#include "platform/spooler/Spooler.h"

#include <QMap>

namespace tavo::platform {

// A port with its port monitor's configuration values ("IPAddress", "DeviceID", ...).
struct SpoolerFilePort {
    QString name;
    QString monitor;
    QMap<QString, QString> config;
};

// Everything a spooler file holds (docs/spooler.md gives the JSON form).
struct SpoolerFileContent {
    QList<SpoolerPrinter> printers;
    QList<SpoolerFilePort> ports;
    QList<WsdDeviceInterface> wsdDevices;
};

// nullopt when the file cannot be read or is not a spooler file; entries without a name are left out.
std::optional<SpoolerFileContent> ReadSpoolerFile(const QString& path);
// Replaces the file atomically.
bool WriteSpoolerFile(const QString& path, const SpoolerFileContent& content);

// A spooler kept in a JSON file, for tests and the demo. The file is read on every call, so a test may change
// it between calls; SetPrinterAttributes writes it back atomically, keeping everything else in it.
// Printer and port names are matched ignoring case, as the Windows spooler does.
class FileSpooler : public Spooler {
public:
    explicit FileSpooler(QString path);

    std::optional<QList<SpoolerPort>> Ports() const override;
    std::optional<QList<SpoolerPrinter>> Printers() const override;
    std::optional<SpoolerPrinter> Printer(const QString& name) const override;
    bool SetPrinterAttributes(const QString& name, quint32 attributes) override;
    std::optional<QString> XcvData(const QString& portName, const QString& dataName) const override;
    QList<WsdDeviceInterface> WsdDeviceInterfaces() const override;
    // A printer's "jobs": [{"id": 1, "document": "...", "owner": "..."}].
    std::optional<QList<SpoolerJob>> Jobs(const QString& printerName) const override;

private:
    QString path_;
};

} // namespace tavo::platform
