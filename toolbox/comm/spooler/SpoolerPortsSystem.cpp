// The spooler-less overloads, kept apart so that code passing its own spooler does not pull in the system's.
#include "platform/spooler/Spooler.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"

namespace tavo::toolbox {

PortAddressResult PortAddress(const QString& portName) {
    return PortAddress(portName, *platform::CreateSystemSpooler());
}

std::optional<QString> ResolveHostNumeric(const QString& name) {
    return ResolveHostNumeric(name, *platform::CreateSystemSpooler());
}

int AddressFamilyOf(const QString& name) {
    return AddressFamilyOf(name, *platform::CreateSystemSpooler());
}

bool IsWsdPort(const QString& portName) {
    return IsWsdPort(portName, *platform::CreateSystemSpooler());
}

std::optional<QString> ResolveWsdPortHost(const QString& portName) {
    return ResolveWsdPortHost(portName, *platform::CreateSystemSpooler());
}

std::optional<PrinterQueueTarget> ResolvePrinterQueue(const QString& printerName) {
    return ResolvePrinterQueue(printerName, *platform::CreateSystemSpooler());
}

} // namespace tavo::toolbox
