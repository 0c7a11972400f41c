#pragma once

// A small site of simulated printers for the selection window's tests: network printers on loopback addresses
// (one of another model, one without MAC, one reachable over IPv4 and IPv6), USB devices (one with and one
// without a serial number, one with a garbled device ID, one held by another program, one gone) and a spooler
// with ports for them. The process environment points the Tool Box's search at all of it.
#include "support/PrinterSim.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace tavo::test {

struct SiteOptions {
    bool network = true;
    bool usb = true;
};

class SimulatedSite {
public:
    explicit SimulatedSite(SiteOptions options = {});
    ~SimulatedSite();
    SimulatedSite(const SimulatedSite&) = delete;
    SimulatedSite& operator=(const SimulatedSite&) = delete;

    // Empty when every simulator started; otherwise why not.
    QString Error() const;

    // Network: the printer with both addresses, the plain one, another model, one without MAC.
    QString DualIpv4() const { return dual4_ ? dual4_->address() : QString(); }
    static QString DualIpv6() { return QStringLiteral("::1"); }
    QString Plain() const { return plain_ ? plain_->address() : QString(); }
    QString OtherModel() const { return other_ ? other_->address() : QString(); }
    QString NoMac() const { return noMac_ ? noMac_->address() : QString(); }
    // An address in the same range where nothing answers.
    QString Silent() const;

    // USB: USB001 has serial UsbSerial, USB002 answers without a serial, USB003 gives a device ID without a
    // model, USB004 is held by another program, USB005 is gone.
    static QString UsbSerial() { return QStringLiteral("TVPSEL0001"); }
    // Holds USB004 open as another program would; Release lets it go.
    bool HoldBusyDevice();
    void ReleaseBusyDevice();

    QString SpoolerFile() const;
    quint32 AttributesOf(const QString& printer) const;

private:
    std::unique_ptr<PrinterSim> Start(PrinterSimOptions options, const QStringList& commands);
    void StartNetwork();
    void StartUsb();
    void WriteSpooler();
    void Publish() const;

    SiteOptions options_;
    QTemporaryDir folder_;
    quint16 snmpPort_ = 0;
    std::unique_ptr<PrinterSim> dual4_, dual6_, plain_, other_, noMac_;
    std::vector<std::unique_ptr<PrinterSim>> usb_;
    int busyFd_ = -1;
    QString error_;
};

} // namespace tavo::test
