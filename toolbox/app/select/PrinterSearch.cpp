/*
 * Runs the selection window's printer search on whatever thread calls it: network discovery with
 * spooler ports and SNMP MAC reads, USB enumeration with an identity query to each printer of the
 * selectable model, and an SNMP check of a typed address. Each stage checks the shared SearchStop
 * between steps and gives up with an empty result once it is raised. Before a USB printer is
 * opened, the spooler's bidirectional traffic on its port is suspended, and it is restored after
 * the query. Busy devices found by the port scan and by the identity queries are added into the
 * one counter the caller passes.
 */
#include "toolbox/app/select/PrinterSearch.h"

#include "platform/Timing.h"
#include "platform/spooler/Spooler.h"
#include "platform/usb/UsbDevice.h"
#include "toolbox/app/SpoolerBidiGuard.h"
#include "toolbox/comm/snmp/NetworkSearch.h"
#include "toolbox/comm/snmp/SnmpClient.h"
#include "toolbox/comm/snmp/SnmpObjects.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"
#include "toolbox/comm/worker/CommRequest.h"

namespace tavo::toolbox {

using namespace std::chrono_literals;

namespace {

// Lets the spooler notice that its queues stopped talking to the printer before we open it.
constexpr auto BidiSettleTime = 3000ms;
// Port names are "USB" and the port number padded to three digits, so port 1 gives "USB001".
constexpr int UsbPortNumberWidth = 3;

// Collects the identity reply of one USB printer. The worker calls it on its own thread while the search
// thread waits for that worker, so the fields need no lock.
class IdentityCollector final : public NotifyTarget {
public:
    // Clears any earlier serial first, so a reply without one leaves it empty and answers -1.
    int OnReply(const PjlReplyItems& items, quint32) override {
        serial.clear();
        const std::optional<QString> found = SerialFromIdentityReply(items);
        if (!found)
            return -1;
        serial = *found;
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    // Any failure marks the query failed; only the USB-busy code also adds to the busy count.
    void OnFailure(int code) override {
        failed = true;
        if (code == CommResult::UsbBusy)
            ++busy;
    }

    QString serial;
    bool failed = false;
    int busy = 0;
};

// The text of a fetched SNMP value up to its terminating NUL.
QString ValueText(const QByteArray& buffer) {
    const qsizetype end = buffer.indexOf('\0');
    return QString::fromLatin1(end < 0 ? buffer : buffer.left(end));
}

// A new SNMP client for each query; a client that cannot be made and a failed get both give
// nullopt.
std::optional<QByteArray> SnmpGet(const QString& host, const char* oid) {
    const std::unique_ptr<SnmpClient> client = SnmpClient::Create(host);
    QByteArray value;
    if (!client || !client->Get(&value, nullptr, QByteArray(oid)))
        return std::nullopt;
    return value;
}

// Both lambdas hold the spooler by reference, so the lookup must not outlive it; QueryIdentity
// keeps both within one call.
NetworkPortLookup PortLookupOn(const platform::Spooler& spooler) {
    return {[&spooler](const QString& name) { return ResolveHostNumeric(name, spooler); },
            [&spooler](const QString& port) { return ResolveWsdPortHost(port, spooler); }};
}

} // namespace

// Setting the flag under the mutex before notifying means a sleeper cannot miss the wake between
// its check of the flag and its wait.
void SearchStop::Raise() {
    {
        const std::lock_guard lock(mutex_);
        raised_.store(true);
    }
    wake_.notify_all();
}

bool SearchStop::Sleep(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for with a predicate answers true when the flag was raised, so the negation is true
    // only when the whole duration passed.
    return !wake_.wait_for(lock, duration, [this] { return raised_.load(); });
}

// Either platform object may be null; the steps that need the spooler or the USB provider then
// skip that work.
PrinterSearch::PrinterSearch(SearchStop& stop)
    : stop_(stop), spooler_(platform::CreateSystemSpooler()),
      usbDevices_(platform::CreateSystemUsbProvider()) {}

PrinterSearch::~PrinterSearch() = default;

// Stages run as network, USB, then typed address, each skipped once the stop is raised, which
// leaves its default empty result.
SearchOutcome PrinterSearch::Run(int kind, const QString& typedAddress) {
    SearchOutcome outcome;
    outcome.kind = kind;
    if ((kind & SearchKind::Network) != 0 && !stop_.Raised())
        outcome.network = SearchNetwork();
    if ((kind & SearchKind::Usb) != 0 && !stop_.Raised())
        outcome.usb = SearchUsb(outcome.usbBusyCount);
    if ((kind & SearchKind::TypedAddress) != 0 && !stop_.Raised())
        outcome.typedChoice = CheckTypedAddress(typedAddress);
    // For example, kind Both with no network printer and two USB printers sets switchToUsb; a run
    // of kind Usb alone never does.
    outcome.switchToUsb =
        (kind & SearchKind::Both) == SearchKind::Both && outcome.network.isEmpty() && !outcome.usb.isEmpty();
    outcome.cancelled = stop_.Raised();
    return outcome;
}

// Hosts whose MAC read fails are dropped; the rest get a suffix and a display name, then entries
// of one printer found at several addresses are merged.
NetworkPrinterList PrinterSearch::SearchNetwork() {
    NetworkPrinterList list;
    SearchNetworkPrinters(list);
    if (stop_.Raised())
        return {};
    AttachSpoolerPorts(list, SpoolerPortAddresses());
    // index advances only when the entry stays, because removeAt shifts the next entry into the
    // same slot.
    for (qsizetype index = 0; index < list.size();) {
        if (stop_.Raised())
            return {};
        const std::optional<QByteArray> mac = SnmpGet(list.at(index).address, SnmpOid::IfPhysAddress);
        if (!mac) {
            list.removeAt(index);
            continue;
        }
        NetworkPrinterEntry& entry = list[index];
        entry.macSuffix = MacSuffix(*mac);
        entry.displayName = DisplayNameFor(entry.macSuffix);
        ++index;
    }
    MergeSamePrinters(list);
    return list;
}

// Only Standard TCP/IP and Web Services ports yield an address; other port kinds, hosts that do
// not resolve, or a failed port listing add nothing.
QList<SpoolerPortTarget> PrinterSearch::SpoolerPortAddresses() const {
    QList<SpoolerPortTarget> addresses;
    if (!spooler_)
        return addresses;
    const std::optional<QList<platform::SpoolerPort>> ports = spooler_->Ports();
    for (const platform::SpoolerPort& port : ports.value_or(QList<platform::SpoolerPort>{})) {
        const PortAddressResult configured = PortAddress(port.name, *spooler_);
        std::optional<QString> address;
        if (configured.code == PortAddressStandardTcpIp)
            address = ResolveHostNumeric(configured.text, *spooler_);
        else if (configured.code == PortAddressWebServices)
            address = ResolveWsdPortHost(port.name, *spooler_);
        if (address)
            addresses.append({port.name, *address});
    }
    return addresses;
}

UsbPrinterList PrinterSearch::SearchUsb(int& busyCount) {
    UsbPrinterList list;
    UsbPrinterPort enumeration(usbDevices_, spooler_);
    enumeration.EnumerateDevices();
    // A present device that the enumeration could not open is held by another program (usblp opens
    // exclusively); its model cannot be read, and it counts as a busy printer. One that opened but gave no
    // model is simply not a printer for us.
    if (spooler_) {
        for (const platform::SpoolerPort& port : spooler_->Ports().value_or(QList<platform::SpoolerPort>{})) {
            const bool listed =
                std::any_of(enumeration.FoundDevices().begin(), enumeration.FoundDevices().end(),
                            [&](const UsbDeviceRecord& record) {
                                return record.portName.compare(port.name, Qt::CaseInsensitive) == 0;
                            });
            if (!listed && port.name.startsWith(QLatin1String("USB")) && IsHeldElsewhere(port.name))
                ++busyCount;
        }
    }
    for (const UsbDeviceRecord& device : enumeration.FoundDevices()) {
        if (stop_.Raised())
            return {};
        // Devices of any other model are neither queried nor listed.
        if (device.modelName.compare(QLatin1String(SelectableUsbModel), Qt::CaseInsensitive) != 0)
            continue;
        QString serial;
        // A failed query drops the device; one that succeeded with an empty serial is still
        // listed, and UsbRows hides it later.
        if (QueryIdentity(device.portName, serial, busyCount))
            list.append({device.portName, device.modelName, serial});
    }
    return list;
}

bool PrinterSearch::QueryIdentity(const QString& portName, QString& serialNumber, int& busyCount) {
    // The guard exists only with a spooler; when Suspend reports queues changed, the search waits
    // for the settle time, and a stop during that wait ends the query as failed.
    std::optional<SpoolerBidiGuard> bidi;
    if (spooler_) {
        bidi.emplace(*spooler_, PortLookupOn(*spooler_));
        if (bidi->Suspend(portName, PrinterConnection::TypeUsb) > 0 &&
            !stop_.Sleep(Timing::scaled(BidiSettleTime)))
            return false;
    }
    // The connection holds both port kinds, though only the USB type is opened here.
    PrinterConnection connection(std::make_unique<UsbPrinterPort>(usbDevices_, spooler_),
                                 std::make_unique<TcpPrinterPort>());
    IdentityCollector collector;
    if (connection.Open(portName, PrinterConnection::TypeUsb)) {
        CommRequest request;
        request.notify = &collector;
        request.SetConnection(&connection, QString(), 0);
        request.SetCommand(QLatin1String(IdentityQuery), StatusOption::None,
                           CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0,
                           QString());
        // Wait blocks until the worker has delivered the reply or the failure to the collector; a
        // request that cannot start counts as failed.
        if (request.Start())
            request.Wait();
        else
            collector.failed = true;
    } else {
        // Gone since the enumeration, or taken by another program in between.
        collector.failed = true;
        if (IsHeldElsewhere(portName))
            ++collector.busy;
    }
    // The queues are restored before the port is closed, whether the query worked or not.
    if (bidi)
        bidi->Restore();
    connection.Close();
    // Added rather than assigned, so the counts from the port scan earlier in SearchUsb are kept.
    busyCount += collector.busy;
    serialNumber = collector.serial;
    return !collector.failed;
}

// Rebuilds each present device's port name and compares it ignoring case, so port 7 matches
// "usb007" as well as "USB007".
std::optional<QString> PrinterSearch::PresentDevicePath(const QString& portName) const {
    if (!usbDevices_)
        return std::nullopt;
    for (const platform::UsbDeviceInfo& device : usbDevices_->PresentDevices()) {
        const QString name =
            QStringLiteral("USB%1").arg(device.portNumber, UsbPortNumberWidth, 10, QLatin1Char('0'));
        if (name.compare(portName, Qt::CaseInsensitive) == 0)
            return device.path;
    }
    return std::nullopt;
}

bool PrinterSearch::IsHeldElsewhere(const QString& portName) const {
    const std::optional<QString> path = PresentDevicePath(portName);
    // A device counts as held only when it is present but cannot be opened here; an absent device
    // never counts.
    return path && usbDevices_->Open(*path) == nullptr;
}

// Resolves the text to a numeric address, through the spooler when there is one, and accepts it
// only when the device's SNMP sysObjectID equals the supported printer's value, ignoring case.
std::optional<PrinterChoice> PrinterSearch::CheckTypedAddress(const QString& text) {
    const std::optional<QString> numeric =
        spooler_ ? ResolveHostNumeric(text, *spooler_) : ResolveHostNumeric(text);
    if (!numeric || stop_.Raised())
        return std::nullopt;
    const std::optional<QByteArray> objectId = SnmpGet(*numeric, SnmpOid::SysObjectId);
    if (!objectId ||
        ValueText(*objectId).compare(QLatin1String(SnmpOid::SupportedPrinter), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The choice targets the resolved numeric address, not the text as typed.
    return PrinterChoice{*numeric, TargetTypeNetwork};
}

} // namespace tavo::toolbox
