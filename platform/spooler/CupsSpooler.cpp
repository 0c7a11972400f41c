/*
 * Presents CUPS queues and present USB printers as spooler ports and printers. Fresh builds a
 * Snapshot: first one USB port per present device, then for each queue that is not a class, a port
 * derived from its device URI and a printer that names that port. Ports are deduplicated by name,
 * and the first one wins. Load caches the snapshot under mutex_ for LoadLifetime, and every query
 * except Jobs reads from that shared snapshot. USB device IDs are read only when a USB queue first
 * needs matching.
 */
#include "platform/spooler/CupsSpooler.h"

#include "platform/spooler/CupsDeviceUri.h"

#include <QHash>
#include <QSet>
#include <cups/cups.h>
#include <string_view>

namespace tavo::platform {

namespace {

// Every queue port starts as LocalMonitor, and Fresh switches the monitor according to the kind of
// the queue's device URI.
const QString TcpMonitor = QStringLiteral("TCPMON.DLL");
const QString WsdMonitor = QStringLiteral("WSD Port");
const QString UsbMonitor = QStringLiteral("USBMON.DLL");
const QString LocalMonitor = QStringLiteral("Local Port");

constexpr int MaxDeviceIdLength = 1024;
// Port numbers outside 1..999 are skipped, since the name is padded to three digits: 7 becomes
// "USB007".
constexpr int MaxUsbPortNumber = 999;
// Timeout in milliseconds passed to cupsConnectDest when resolving a DNS-SD device.
constexpr int DnssdResolveMsec = 3000;

// Lets the response be freed with ippDelete on every return path.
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
    // cupsDoRequest frees the request itself, and the response is owned by IppPtr.
    const IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")); // takes the request
    if (!response) {
        // No queues yields an empty list, while any other failure yields nullopt, which leaves
        // queuesRead false.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            return QList<Queue>{}; // a server without queues
        }
        return std::nullopt;
    }
    // Any status above the successful range counts as failure, except not-found.
    if (ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE &&
        ippGetStatusCode(response.get()) != IPP_STATUS_ERROR_NOT_FOUND) {
        return std::nullopt;
    }
    QList<Queue> queues;
    Queue queue;
    int type = 0;
    // Attributes arrive in groups, one per printer. finish flushes the current queue at each
    // separator and at the end, then resets it so the next group starts empty.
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
        // The value-tag checks skip attributes of unexpected syntax, leaving that field empty.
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
    // "MFG:HP;MDL:X;" gives {"MFG": "HP", "MDL": "X"}. The empty part after the last ';' and any
    // part starting with ':' are skipped, and a later duplicate key overwrites an earlier one.
    for (const QByteArray& field : deviceId.split(';')) {
        const qsizetype colon = field.indexOf(':');
        if (colon > 0) {
            fields.insert(QString::fromLatin1(field.left(colon)).trimmed().toUpper(),
                          QString::fromLatin1(field.mid(colon + 1)).trimmed());
        }
    }
    return fields;
}

// The keys are tried in the given order, and the first non-empty value wins.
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
    QString path;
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
        present.append({QStringLiteral("USB%1").arg(info.portNumber, 3, 10, QChar(u'0')), info.path});
    }
    return present;
}

// The device-ID fields of each present device, read (opening each device briefly) on first need only.
class UsbIdentities {
public:
    // Only a reference to present is kept, so that list must outlive this object, as both do in
    // Fresh, where they are locals of the same scope.
    UsbIdentities(const UsbDeviceProvider* provider, const QList<PresentUsb>& present)
        : provider_(provider), present_(present) {}

    const QList<QHash<QString, QString>>& Fields() {
        // read_ is set first, so devices are opened at most once per snapshot even if none can be
        // read. fields_ matches present_ by index.
        if (!read_) {
            read_ = true;
            for (const PresentUsb& device : present_) {
                QHash<QString, QString> fields; // empty when the device could not be opened
                if (const std::unique_ptr<UsbDevice> handle = provider_->Open(device.path)) {
                    if (const std::optional<QByteArray> id = handle->DeviceId(MaxDeviceIdLength)) {
                        fields = DeviceIdFields(*id);
                    }
                }
                fields_.append(fields);
            }
        }
        return fields_;
    }

private:
    const UsbDeviceProvider* provider_;
    const QList<PresentUsb>& present_;
    bool read_ = false;
    QList<QHash<QString, QString>> fields_;
};

bool MatchesUsbDevice(const CupsDeviceUri& uri, const QHash<QString, QString>& fields) {
    // When the URI names a serial, only the serial is compared, case-sensitively. Otherwise make
    // and model must both be present and match, ignoring case.
    if (!uri.serial.isEmpty()) {
        return FirstField(fields, {"SN", "SERN", "SERIALNUMBER"}) == uri.serial;
    }
    const QString make = FirstField(fields, {"MFG", "MANUFACTURER"});
    const QString model = FirstField(fields, {"MDL", "MODEL"});
    return !make.isEmpty() && !model.isEmpty() && make.compare(uri.make, Qt::CaseInsensitive) == 0 &&
           model.compare(uri.model, Qt::CaseInsensitive) == 0;
}

QString ResolveUsbPort(const CupsDeviceUri& uri, const QList<PresentUsb>& present,
                       UsbIdentities& identities) {
    const QList<QHash<QString, QString>>& fields = identities.Fields();
    // The first matching device wins, so two identical printers without serials both resolve to
    // the lower-indexed port.
    for (qsizetype i = 0; i < present.size() && i < fields.size(); ++i) {
        if (MatchesUsbDevice(uri, fields[i])) {
            return present[i].portName;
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
    // CUPS_DEST_FLAGS_DEVICE connects to the device itself, so the host name is that of the
    // resolved device.
    if (http_t* http = cupsConnectDest(dest, CUPS_DEST_FLAGS_DEVICE, DnssdResolveMsec, nullptr, resource,
                                       sizeof resource, nullptr, nullptr)) {
        char name[256] = {};
        if (httpGetHostname(http, name, sizeof name) != nullptr) {
            host = QString::fromUtf8(name);
        }
        httpClose(http);
    }
    // The destination is freed whether or not the connection succeeded.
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

std::shared_ptr<const CupsSpooler::Snapshot> CupsSpooler::Load() const {
    const std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // Rebuilt when missing or older than LoadLifetime. Fresh runs under the lock, so other callers
    // wait for its server and USB work. A snapshot already handed out stays valid after
    // replacement through its shared_ptr.
    if (!loaded_ || now - loadedAt_ > LoadLifetime) {
        loaded_ = Fresh();
        loadedAt_ = now;
    }
    return loaded_;
}

std::shared_ptr<const CupsSpooler::Snapshot> CupsSpooler::Fresh() const {
    auto snapshot = std::make_shared<Snapshot>();
    // USB ports are added first, so a queue that resolves to a present device reuses that port
    // instead of adding another.
    const QList<PresentUsb> usb = PresentUsbDevices(usb_.get());
    UsbIdentities identities(usb_.get(), usb);
    QSet<QString> portNames;
    for (const PresentUsb& device : usb) {
        snapshot->ports.append(Port{{device.portName, UsbMonitor}, {}, {}});
        portNames.insert(device.portName);
    }
    const std::optional<QList<Queue>> queues = ServerQueues();
    snapshot->queuesRead = queues.has_value();
    // If the server could not be asked, no queue ports or printers are added, but the USB ports
    // remain.
    for (const Queue& queue : queues.value_or(QList<Queue>{})) {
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
            // A USB queue with no matching present device stays a Local Port named after its URI.
            if (const QString usbPort = ResolveUsbPort(uri, usb, identities); !usbPort.isEmpty()) {
                port.port = {usbPort, UsbMonitor};
            }
            break;
        case CupsDeviceUri::Kind::Other:
            break;
        }
        snapshot->printers.append({queue.name, port.port.name, 0});
        // When several queues share a port name, only the first one's port and config are kept,
        // and the later printers point at it.
        if (!portNames.contains(port.port.name)) {
            portNames.insert(port.port.name);
            snapshot->ports.append(port);
        }
    }
    return snapshot;
}

std::optional<QList<SpoolerPort>> CupsSpooler::Ports() const {
    const std::shared_ptr<const Snapshot> snapshot = Load();
    // Without the queues the present USB devices are still ports; without those either, nothing is known.
    if (!snapshot->queuesRead && usb_ == nullptr) {
        return std::nullopt;
    }
    QList<SpoolerPort> ports;
    for (const Port& port : snapshot->ports) {
        ports.append(port.port);
    }
    return ports;
}

std::optional<QList<SpoolerPrinter>> CupsSpooler::Printers() const {
    const std::shared_ptr<const Snapshot> snapshot = Load();
    if (!snapshot->queuesRead) {
        return std::nullopt;
    }
    return snapshot->printers;
}

std::optional<SpoolerPrinter> CupsSpooler::Printer(const QString& name) const {
    const std::shared_ptr<const Snapshot> snapshot = Load();
    if (!snapshot->queuesRead) {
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
    // The attributes are ignored. The result only says whether the printer exists in the snapshot.
    return Printer(name).has_value();
}

std::optional<QString> CupsSpooler::XcvData(const QString& portName, const QString& dataName) const {
    const std::shared_ptr<const Snapshot> snapshot = Load();
    const Port* port = FindIgnoringCase(snapshot->ports, portName, [](const Port& p) { return p.port.name; });
    // The port name is matched ignoring case, but dataName must match a config key exactly, such
    // as "IPAddress".
    if (port == nullptr || !port->config.contains(dataName)) {
        return std::nullopt;
    }
    return port->config.value(dataName);
}

QList<WsdDeviceInterface> CupsSpooler::WsdDeviceInterfaces() const {
    return Interfaces([](const QString&) { return true; });
}

QList<WsdDeviceInterface> CupsSpooler::WsdDeviceInterfacesFor(const QString& deviceId) const {
    const QString wanted = deviceId.toLower();
    // A case-insensitive substring match on the device URI.
    return Interfaces([&wanted](const QString& deviceUri) { return deviceUri.toLower().contains(wanted); });
}

QList<WsdDeviceInterface> CupsSpooler::Interfaces(const std::function<bool(const QString&)>& wanted) const {
    QList<WsdDeviceInterface> interfaces;
    const std::shared_ptr<const Snapshot> snapshot = Load();
    for (const Port& port : snapshot->ports) {
        // Only WebServices ports carry a deviceUri.
        if (port.deviceUri.isEmpty() || !wanted(port.deviceUri)) {
            continue;
        }
        // A dnssd URI parses with an empty location, which leads to the resolve step below.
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

std::optional<QList<SpoolerJob>> CupsSpooler::Jobs(const QString& printerName) const {
    cups_job_t* jobs = nullptr;
    // Not cached: the server is asked on each call for the queue's active jobs, and myjobs 0
    // requests jobs of all users.
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printerName.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (count < 0) {
        return std::nullopt;
    }
    QList<SpoolerJob> list;
    for (int i = 0; i < count; ++i) {
        list.append({static_cast<quint32>(jobs[i].id), QString::fromUtf8(jobs[i].title),
                     QString::fromUtf8(jobs[i].user)});
    }
    // Freed only after every title and user has been copied into QStrings.
    cupsFreeJobs(count, jobs);
    return list;
}

} // namespace tavo::platform
