/*
 * A spooler kept in one JSON file, together with free functions that read and write that file
 * whole. Reads go through ReadRoot, which opens and size-checks the file. The ...Of helpers then
 * turn its "printers", "ports" and "wsdDevices" arrays into lists, skipping malformed entries.
 * Writes go through RootOf and WriteRoot. A FileSpooler keeps only its path and rereads the file
 * on every call; writers share one process-wide mutex, while readers take none.
 */
#include "platform/spooler/FileSpooler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <mutex>

namespace tavo::platform {

namespace {

// A file larger than 4 MiB is refused before its contents are read, so it reads as if it could not
// be opened.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
const QString LocalMonitor = QStringLiteral("Local Port");

// Writers of one process take turns, so that two attribute changes never undo each other.
std::mutex& FileMutex() {
    // A function-local static, so one lock serves every FileSpooler instance and every path in the
    // process.
    static std::mutex mutex;
    return mutex;
}

// Gives nullopt when the file cannot be opened, is too large, fails to parse, or has a top-level
// value that is not an object, such as an array.
std::optional<QJsonObject> ReadRoot(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// QSaveFile writes to a temporary file and only commit() replaces the target, so a failed write
// leaves the old file as it was.
bool WriteRoot(const QString& path, const QJsonObject& root) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

std::optional<quint32> AttributesOf(const QJsonValue& value) {
    if (value.isUndefined()) {
        return 0;
    }
    const double number = value.toDouble(-1);
    if (number < 0 || number > 4294967295.0 || number != static_cast<double>(static_cast<quint64>(number))) {
        return std::nullopt;
    }
    return static_cast<quint32>(number);
}

// Keeps only entries with a non-empty name and acceptable attributes; a missing "port" gives an
// empty port name.
QList<SpoolerPrinter> PrintersOf(const QJsonObject& root) {
    QList<SpoolerPrinter> printers;
    for (const QJsonValue& entry : root.value(u"printers").toArray()) {
        const QJsonObject object = entry.toObject();
        const QString name = object.value(u"name").toString();
        const std::optional<quint32> attributes = AttributesOf(object.value(u"attributes"));
        if (!name.isEmpty() && attributes) {
            printers.append({name, object.value(u"port").toString(), *attributes});
        }
    }
    return printers;
}

QList<SpoolerFilePort> PortsOf(const QJsonObject& root) {
    QList<SpoolerFilePort> ports;
    for (const QJsonValue& entry : root.value(u"ports").toArray()) {
        const QJsonObject object = entry.toObject();
        // A missing or non-string "monitor" falls back to "Local Port"; non-string config values
        // are dropped below.
        SpoolerFilePort port{
            object.value(u"name").toString(), object.value(u"monitor").toString(LocalMonitor), {}};
        const QJsonObject config = object.value(u"config").toObject();
        for (auto it = config.begin(); it != config.end(); ++it) {
            if (it.value().isString()) {
                port.config.insert(it.key(), it.value().toString());
            }
        }
        if (!port.name.isEmpty()) {
            ports.append(port);
        }
    }
    return ports;
}

QList<WsdDeviceInterface> WsdDevicesOf(const QJsonObject& root) {
    QList<WsdDeviceInterface> devices;
    for (const QJsonValue& entry : root.value(u"wsdDevices").toArray()) {
        const QJsonObject object = entry.toObject();
        const QString devicePath = object.value(u"devicePath").toString();
        if (!devicePath.isEmpty()) {
            devices.append({devicePath, object.value(u"location").toString()});
        }
    }
    return devices;
}

// Mirrors the readers for the three arrays; anything else the file held, such as a printer's
// "jobs", is not part of the content and is not written.
QJsonObject RootOf(const SpoolerFileContent& content) {
    QJsonArray printers;
    for (const SpoolerPrinter& printer : content.printers) {
        // Attributes go out as qint64, so every quint32 value stays a non-negative whole number
        // that AttributesOf accepts when read back.
        printers.append(QJsonObject{{"name", printer.name},
                                    {"port", printer.portName},
                                    {"attributes", static_cast<qint64>(printer.attributes)}});
    }
    QJsonArray ports;
    for (const SpoolerFilePort& port : content.ports) {
        QJsonObject config;
        for (auto it = port.config.begin(); it != port.config.end(); ++it) {
            config.insert(it.key(), it.value());
        }
        ports.append(QJsonObject{{"name", port.name}, {"monitor", port.monitor}, {"config", config}});
    }
    QJsonArray devices;
    for (const WsdDeviceInterface& device : content.wsdDevices) {
        devices.append(
            QJsonObject{{"devicePath", device.devicePath}, {"location", device.locationInformation}});
    }
    return QJsonObject{{"printers", printers}, {"ports", ports}, {"wsdDevices", devices}};
}

} // namespace

std::optional<SpoolerFileContent> ReadSpoolerFile(const QString& path) {
    const std::optional<QJsonObject> root = ReadRoot(path);
    if (!root) {
        return std::nullopt;
    }
    return SpoolerFileContent{PrintersOf(*root), PortsOf(*root), WsdDevicesOf(*root)};
}

bool WriteSpoolerFile(const QString& path, const SpoolerFileContent& content) {
    // Same lock as SetPrinterAttributes, so a whole-file write never interleaves with an attribute
    // update in this process.
    const std::lock_guard lock(FileMutex());
    return WriteRoot(path, RootOf(content));
}

FileSpooler::FileSpooler(QString path) : path_(std::move(path)) {}

std::optional<QList<SpoolerPort>> FileSpooler::Ports() const {
    const std::optional<SpoolerFileContent> content = ReadSpoolerFile(path_);
    if (!content) {
        return std::nullopt;
    }
    QList<SpoolerPort> ports;
    for (const SpoolerFilePort& port : content->ports) {
        ports.append({port.name, port.monitor});
    }
    return ports;
}

std::optional<QList<SpoolerPrinter>> FileSpooler::Printers() const {
    const std::optional<SpoolerFileContent> content = ReadSpoolerFile(path_);
    if (!content) {
        return std::nullopt;
    }
    return content->printers;
}

std::optional<SpoolerPrinter> FileSpooler::Printer(const QString& name) const {
    const std::optional<SpoolerFileContent> content = ReadSpoolerFile(path_);
    if (!content) {
        return std::nullopt;
    }
    for (const SpoolerPrinter& printer : content->printers) {
        if (printer.name.compare(name, Qt::CaseInsensitive) == 0) {
            return printer;
        }
    }
    return std::nullopt;
}

bool FileSpooler::SetPrinterAttributes(const QString& name, quint32 attributes) {
    // The lock spans the read, the change and the write, so two concurrent updates cannot both
    // read the old file and drop each other's change. The raw root is edited so that keys
    // SpoolerFileContent does not hold, like "jobs", survive the rewrite.
    const std::lock_guard lock(FileMutex());
    std::optional<QJsonObject> root = ReadRoot(path_);
    if (!root) {
        return false;
    }
    QJsonArray printers = root->value(u"printers").toArray();
    for (qsizetype i = 0; i < printers.size(); ++i) {
        QJsonObject printer = printers.at(i).toObject();
        // Only the first matching entry changes, and an empty name never matches; false when
        // nothing matches, the file is unreadable, or the write fails.
        if (printer.value(u"name").toString().compare(name, Qt::CaseInsensitive) == 0 && !name.isEmpty()) {
            printer.insert(u"attributes", static_cast<qint64>(attributes));
            printers.replace(i, printer);
            // toArray() and toObject() return copies, so both the printer and the array are put
            // back before writing.
            root->insert(u"printers", printers);
            return WriteRoot(path_, *root);
        }
    }
    return false;
}

std::optional<QString> FileSpooler::XcvData(const QString& portName, const QString& dataName) const {
    const std::optional<SpoolerFileContent> content = ReadSpoolerFile(path_);
    if (!content) {
        return std::nullopt;
    }
    // The port name matches ignoring case, but dataName must match a config key exactly; a known
    // port without that key gives nullopt, like an unknown port.
    for (const SpoolerFilePort& port : content->ports) {
        if (port.name.compare(portName, Qt::CaseInsensitive) == 0) {
            const auto value = port.config.find(dataName);
            if (value == port.config.end()) {
                return std::nullopt;
            }
            return *value;
        }
    }
    return std::nullopt;
}

QList<WsdDeviceInterface> FileSpooler::WsdDeviceInterfaces() const {
    const std::optional<SpoolerFileContent> content = ReadSpoolerFile(path_);
    // An unreadable file gives an empty list, just like a file with no devices.
    return content ? content->wsdDevices : QList<WsdDeviceInterface>{};
}

std::optional<QList<SpoolerJob>> FileSpooler::Jobs(const QString& printerName) const {
    // Reads the raw root because SpoolerFileContent does not carry jobs.
    const std::optional<QJsonObject> root = ReadRoot(path_);
    if (!root) {
        return std::nullopt;
    }
    for (const QJsonValue& entry : root->value(u"printers").toArray()) {
        const QJsonObject printer = entry.toObject();
        if (printer.value(u"name").toString().compare(printerName, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QList<SpoolerJob> jobs;
        // A printer without "jobs" gives an empty list, and a job without an id reads as 0; jobs
        // keep the file's order.
        for (const QJsonValue& jobEntry : printer.value(u"jobs").toArray()) {
            const QJsonObject job = jobEntry.toObject();
            jobs.append({static_cast<quint32>(job.value(u"id").toInteger()), job.value(u"document").toString(),
                         job.value(u"owner").toString()});
        }
        return jobs;
    }
    // No printer of that name gives nullopt, unlike an existing printer with no jobs.
    return std::nullopt;
}

} // namespace tavo::platform
