#include "platform/spooler/CupsSpooler.h"

#include "platform/spooler/CupsDeviceUri.h"

#include <QHash>
#include <QSet>
#include <cups/cups.h>
#include <string_view>

namespace tavo::platform {

namespace {

const QString TcpMonitor = QStringLiteral("TCPMON.DLL");
const QString WsdMonitor = QStringLiteral("WSD Port");
const QString UsbMonitor = QStringLiteral("USBMON.DLL");
const QString LocalMonitor = QStringLiteral("Local Port");

constexpr int MaxDeviceIdLength = 1024;
constexpr int MaxUsbPortNumber = 999;
constexpr int DnssdResolveMsec = 3000;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

struct Queue {
    QString name;
    QString deviceUri;
};

// The server's queues with their device URIs. Asked directly (CUPS-Get-Printers) rather than through
// cupsGetDests2, which with a local server also browses DNS-SD for printers that are no queue.
std::optional<QList<Queue>> ServerQueues() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const attributes[] = {"printer-name", "device-uri", "printer-type"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(attributes)), nullptr, attributes);
    const IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")); // takes the request
    if (!response) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            return QList<Queue>{}; // a server without queues
        }
        return std::nullopt;
    }
    if (ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE &&
        ippGetStatusCode(response.get()) != IPP_STATUS_ERROR_NOT_FOUND) {
        return std::nullopt;
    }
    QList<Queue> queues;
    Queue queue;
    int type = 0;
    const auto finish = [&] {
        // Classes are sets of queues, not devices with a port.
        if (!queue.name.isEmpty() && (type & CUPS_PRINTER_CLASS) == 0) {
            queues.append(queue);
        }
        queue = {};
        type = 0;
    };
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute != nullptr;
         attribute = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attribute);
        if (name == nullptr) {
            finish(); // a group separator
            continue;
        }
        const std::string_view key(name);
        if (key == "printer-name" && ippGetValueTag(attribute) == IPP_TAG_NAME) {
            queue.name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        } else if (key == "device-uri" && ippGetValueTag(attribute) == IPP_TAG_URI) {
            queue.deviceUri = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        } else if (key == "printer-type" && ippGetValueTag(attribute) == IPP_TAG_ENUM) {
            type = ippGetInteger(attribute, 0);
        }
    }
    finish();
    return queues;
}

// "KEY:value;" fields of an IEEE 1284 device ID, keys upper-cased.
QHash<QString, QString> DeviceIdFields(const QByteArray& deviceId) {
    QHash<QString, QString> fields;
    for (const QByteArray& field : deviceId.split(';')) {
        const qsizetype colon = field.indexOf(':');
        if (colon > 0) {
            fields.insert(QString::fromLatin1(field.left(colon)).trimmed().toUpper(),
                          QString::fromLatin1(field.mid(colon + 1)).trimmed());
        }
    }
    return fields;
}

QString FirstField(const QHash<QString, QString>& fields, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString value = fields.value(QString::fromLatin1(key));
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

struct PresentUsb {
    QString portName;
    QHash<QString, QString> fields; // empty when the device could not be opened
};

QList<PresentUsb> PresentUsbDevices(const UsbDeviceProvider* provider) {
    QList<PresentUsb> present;
    if (provider == nullptr) {
        return present;
    }
    for (const UsbDeviceInfo& info : provider->PresentDevices()) {
        if (info.portNumber < 1 || info.portNumber > MaxUsbPortNumber) {
            continue;
        }
        PresentUsb device{QStringLiteral("USB%1").arg(info.portNumber, 3, 10, QChar(u'0')), {}};
        if (const std::unique_ptr<UsbDevice> handle = provider->Open(info.path)) {
            if (const std::optional<QByteArray> id = handle->DeviceId(MaxDeviceIdLength)) {
                device.fields = DeviceIdFields(*id);
            }
        }
        present.append(device);
    }
    return present;
}

bool MatchesUsbDevice(const CupsDeviceUri& uri, const QHash<QString, QString>& fields) {
    if (!uri.serial.isEmpty()) {
        return FirstField(fields, {"SN", "SERN", "SERIALNUMBER"}) == uri.serial;
    }
    const QString make = FirstField(fields, {"MFG", "MANUFACTURER"});
    const QString model = FirstField(fields, {"MDL", "MODEL"});
    return !make.isEmpty() && !model.isEmpty() && make.compare(uri.make, Qt::CaseInsensitive) == 0 &&
           model.compare(uri.model, Qt::CaseInsensitive) == 0;
}

QString ResolveUsbPort(const CupsDeviceUri& uri, const QList<PresentUsb>& present) {
    for (const PresentUsb& device : present) {
        if (MatchesUsbDevice(uri, device.fields)) {
            return device.portName;
        }
    }
    return {};
}

// The host of a DNS-SD service, by letting CUPS resolve and connect to it; empty when that fails.
QString ResolveDnssdHost(const QString& deviceUri) {
    cups_dest_t* dest = cupsGetDestWithURI(nullptr, deviceUri.toUtf8().constData());
    if (dest == nullptr) {
        return {};
    }
    char resource[1024] = {};
    QString host;
    if (http_t* http = cupsConnectDest(dest, CUPS_DEST_FLAGS_DEVICE, DnssdResolveMsec, nullptr, resource,
                                       sizeof resource, nullptr, nullptr)) {
        char name[256] = {};
        if (httpGetHostname(http, name, sizeof name) != nullptr) {
            host = QString::fromUtf8(name);
        }
        httpClose(http);
    }
    cupsFreeDests(1, dest);
    return host;
}

template <typename List>
auto FindIgnoringCase(List& list, const QString& name, auto nameOf) -> decltype(&list[0]) {
    for (auto& item : list) {
        if (nameOf(item).compare(name, Qt::CaseInsensitive) == 0) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

CupsSpooler::CupsSpooler(std::unique_ptr<UsbDeviceProvider> usb) : usb_(std::move(usb)) {}

CupsSpooler::~CupsSpooler() = default;

std::optional<CupsSpooler::Snapshot> CupsSpooler::Load() const {
    const std::optional<QList<Queue>> queues = ServerQueues();
    if (!queues) {
        return std::nullopt;
    }
    const QList<PresentUsb> usb = PresentUsbDevices(usb_.get());
    Snapshot snapshot;
    QSet<QString> portNames;
    for (const PresentUsb& device : usb) {
        snapshot.ports.append(Port{{device.portName, UsbMonitor}, {}, {}});
        portNames.insert(device.portName);
    }
    for (const Queue& queue : *queues) {
        const CupsDeviceUri uri = ParseCupsDeviceUri(queue.deviceUri);
        Port port{{CupsPortName(uri), LocalMonitor}, {}, {}};
        switch (uri.kind) {
        case CupsDeviceUri::Kind::StandardTcpIp:
            port.port.monitor = TcpMonitor;
            port.config.insert(QStringLiteral("IPAddress"), uri.host);
            port.config.insert(QStringLiteral("PortNumber"), QString::number(uri.port));
            break;
        case CupsDeviceUri::Kind::WebServices:
            port.port.monitor = WsdMonitor;
            port.config.insert(QStringLiteral("DeviceID"), uri.uri);
            port.deviceUri = uri.uri;
            break;
        case CupsDeviceUri::Kind::Usb:
            if (const QString usbPort = ResolveUsbPort(uri, usb); !usbPort.isEmpty()) {
                port.port = {usbPort, UsbMonitor};
            }
            break;
        case CupsDeviceUri::Kind::Other:
            break;
        }
        snapshot.printers.append({queue.name, port.port.name, 0});
        if (!portNames.contains(port.port.name)) {
            portNames.insert(port.port.name);
            snapshot.ports.append(port);
        }
    }
    return snapshot;
}

std::optional<QList<SpoolerPort>> CupsSpooler::Ports() const {
    const std::optional<Snapshot> snapshot = Load();
    if (!snapshot) {
        return std::nullopt;
    }
    QList<SpoolerPort> ports;
    for (const Port& port : snapshot->ports) {
        ports.append(port.port);
    }
    return ports;
}

std::optional<QList<SpoolerPrinter>> CupsSpooler::Printers() const {
    std::optional<Snapshot> snapshot = Load();
    if (!snapshot) {
        return std::nullopt;
    }
    return snapshot->printers;
}

std::optional<SpoolerPrinter> CupsSpooler::Printer(const QString& name) const {
    std::optional<Snapshot> snapshot = Load();
    if (!snapshot) {
        return std::nullopt;
    }
    const SpoolerPrinter* printer =
        FindIgnoringCase(snapshot->printers, name, [](const SpoolerPrinter& p) { return p.name; });
    if (printer == nullptr) {
        return std::nullopt;
    }
    return *printer;
}

bool CupsSpooler::SetPrinterAttributes(const QString& name, quint32 /*attributes*/) {
    return Printer(name).has_value();
}

std::optional<QString> CupsSpooler::XcvData(const QString& portName, const QString& dataName) const {
    std::optional<Snapshot> snapshot = Load();
    if (!snapshot) {
        return std::nullopt;
    }
    const Port* port = FindIgnoringCase(snapshot->ports, portName, [](const Port& p) { return p.port.name; });
    if (port == nullptr || !port->config.contains(dataName)) {
        return std::nullopt;
    }
    return port->config.value(dataName);
}

QList<WsdDeviceInterface> CupsSpooler::WsdDeviceInterfaces() const {
    QList<WsdDeviceInterface> interfaces;
    const std::optional<Snapshot> snapshot = Load();
    if (!snapshot) {
        return interfaces;
    }
    for (const Port& port : snapshot->ports) {
        if (port.deviceUri.isEmpty()) {
            continue;
        }
        QString location = ParseCupsDeviceUri(port.deviceUri).location;
        if (location.isEmpty()) {
            // A DNS-SD service is present when CUPS can resolve it.
            const QString host = ResolveDnssdHost(port.deviceUri);
            if (host.isEmpty()) {
                continue;
            }
            location = QStringLiteral("http://") + (host.contains(u':') ? u'[' + host + u']' : host) + u'/';
        }
        interfaces.append({port.deviceUri, location});
    }
    return interfaces;
}

} // namespace tavo::platform
