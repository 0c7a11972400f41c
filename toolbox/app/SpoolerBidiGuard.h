#pragma once

#include "platform/spooler/Spooler.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavo::toolbox {

// How the guard learns the printer address behind a network port.
struct NetworkPortLookup {
    // The numeric form of a host name or address.
    std::function<std::optional<QString>(const QString& name)> resolveHostNumeric;
    // The host behind a web-services port.
    std::function<std::optional<QString>(const QString& portName)> resolveWsdPortHost;
};

// Switches off the spooler's bidirectional support for the queues of the chosen printer while the Tool Box
// talks to it, so that the spooler's own status polling does not compete for the printer, and switches it
// back on for exactly those queues that had it. Restores at most once; the destructor restores what is left.
class SpoolerBidiGuard {
public:
    SpoolerBidiGuard(platform::Spooler& spooler, NetworkPortLookup lookup);
    ~SpoolerBidiGuard();
    SpoolerBidiGuard(const SpoolerBidiGuard&) = delete;
    SpoolerBidiGuard& operator=(const SpoolerBidiGuard&) = delete;

    // Type 1: queues whose port name is the target; type 2: queues on a TCP/IP or web-services port whose
    // printer address is the target (both ignoring case). Answers the number of queues switched off.
    int Suspend(const QString& target, int type);
    void Restore();

    const QStringList& SwitchedPrinters() const { return switched_; }

private:
    bool Matches(const platform::SpoolerPrinter& printer, const QList<platform::SpoolerPort>& ports,
                 const QString& target, int type) const;
    std::optional<QString> NetworkAddressOf(const platform::SpoolerPort& port) const;
    bool SwitchOff(const QString& printerName);

    platform::Spooler& spooler_;
    NetworkPortLookup lookup_;
    QStringList switched_;
    bool restored_ = false;
};

} // namespace tavo::toolbox
