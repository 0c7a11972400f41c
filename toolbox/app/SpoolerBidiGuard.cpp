/*
 * Finds the spooler queues that lead to the chosen printer, clears their bidi attribute and
 * records which ones it cleared, so that Restore sets the bit again only on those. Network targets
 * are matched by resolving each port's printer address through the injected lookup.
 */
#include "toolbox/app/SpoolerBidiGuard.h"

#include "toolbox/ui/shell/AppConstants.h"

#include <utility>

namespace tavo::toolbox {

namespace {

using platform::PrinterAttributeEnableBidi;

bool IsTcpMonitor(const QString& monitor) {
    return monitor.compare(QStringLiteral("TCPMON.DLL"), Qt::CaseInsensitive) == 0;
}

bool IsWsdMonitor(const QString& monitor) {
    // Case-sensitive, unlike the TCP monitor test.
    return monitor.contains(QStringLiteral("WSD"));
}

const platform::SpoolerPort* FindPort(const QList<platform::SpoolerPort>& ports, const QString& name) {
    for (const platform::SpoolerPort& port : ports) {
        // The first port with that name wins, ignoring case.
        if (port.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &port;
        }
    }
    return nullptr;
}

} // namespace

SpoolerBidiGuard::SpoolerBidiGuard(platform::Spooler& spooler, NetworkPortLookup lookup)
    : spooler_(spooler), lookup_(std::move(lookup)) {}

SpoolerBidiGuard::~SpoolerBidiGuard() {
    Restore();
}

int SpoolerBidiGuard::Suspend(const QString& target, int type) {
    const auto printers = spooler_.Printers();
    // Without a printer list nothing is switched; without a port list only USB targets can match.
    if (!printers) {
        return 0;
    }
    const QList<platform::SpoolerPort> ports = spooler_.Ports().value_or(QList<platform::SpoolerPort>{});
    for (const platform::SpoolerPrinter& printer : *printers) {
        if (Matches(printer, ports, target, type) && SwitchOff(printer.name)) {
            switched_.append(printer.name);
        }
    }
    // The count covers every queue recorded so far, across all calls.
    return static_cast<int>(switched_.size());
}

void SpoolerBidiGuard::Restore() {
    if (restored_) {
        return;
    }
    // The flag is set before the loop, so a queue that fails is not retried by a later call or by
    // the destructor.
    restored_ = true;
    for (const QString& name : std::as_const(switched_)) {
        // A queue that is gone or cannot be changed any more is skipped.
        if (const auto printer = spooler_.Printer(name)) {
            // Current attributes are read again so that other bits changed in the meantime are
            // kept.
            spooler_.SetPrinterAttributes(name, printer->attributes | PrinterAttributeEnableBidi);
        }
    }
}

bool SpoolerBidiGuard::Matches(const platform::SpoolerPrinter& printer,
                               const QList<platform::SpoolerPort>& ports, const QString& target,
                               int type) const {
    // USB: the queue's port name must be the target itself.
    if (type == TargetTypeUsb) {
        return printer.portName.compare(target, Qt::CaseInsensitive) == 0;
    }
    if (type != TargetTypeNetwork) {
        return false;
    }
    const platform::SpoolerPort* port = FindPort(ports, printer.portName);
    if (port == nullptr) {
        return false;
    }
    const std::optional<QString> address = NetworkAddressOf(*port);
    return address && address->compare(target, Qt::CaseInsensitive) == 0;
}

std::optional<QString> SpoolerBidiGuard::NetworkAddressOf(const platform::SpoolerPort& port) const {
    if (IsTcpMonitor(port.monitor)) {
        // TCP/IP: the port's configured IPAddress is resolved to numeric form; an empty or
        // unreadable value, or no resolver, gives no address.
        const auto configured = spooler_.XcvData(port.name, QStringLiteral("IPAddress"));
        if (!configured || configured->isEmpty() || !lookup_.resolveHostNumeric) {
            return std::nullopt;
        }
        return lookup_.resolveHostNumeric(*configured);
    }
    if (IsWsdMonitor(port.monitor) && lookup_.resolveWsdPortHost) {
        return lookup_.resolveWsdPortHost(port.name);
    }
    return std::nullopt;
}

bool SpoolerBidiGuard::SwitchOff(const QString& printerName) {
    const auto printer = spooler_.Printer(printerName);
    // A queue already without bidi is not recorded, so Restore leaves it off.
    if (!printer || (printer->attributes & PrinterAttributeEnableBidi) == 0) {
        return false;
    }
    return spooler_.SetPrinterAttributes(printerName, printer->attributes & ~PrinterAttributeEnableBidi);
}

} // namespace tavo::toolbox
