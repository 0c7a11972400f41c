/*
 * Builds one simulated printer from a model, a PJL engine and a PJL TCP server, plus an optional
 * control channel, SNMP agent and USB socket device, all sharing the same model. start opens them
 * in a fixed order and returns the first failure as text. A reboot, requested by a PJL or USB
 * client, closes the PJL and USB listeners and marks SNMP down. After the state's down time,
 * comeBack reopens them, possibly on a new address, and retries until they open. down_ is the only
 * guard against overlapping restarts.
 */
#include "PrinterSimulator.h"

#include "ControlChannel.h"
#include "SnmpAgent.h"
#include "UsbSocketDevice.h"
#include "platform/Secrets.h"

#include <QTimer>

namespace printersim {
namespace {

// Delay between attempts to reopen the listeners after a restart.
constexpr int RelistenRetryMs = 50;

} // namespace

// Both address members read options_ after it is moved in, which works because options_ is
// declared first.
PrinterSimulator::PrinterSimulator(SimulatorOptions options, PrinterState initial, QObject* parent)
    : QObject(parent), options_(std::move(options)), model_(std::move(initial)),
      engine_(model_, tavo::panelLockKey()), pjlServer_(model_, engine_), currentAddress_(options_.address),
      snmpAddress_(options_.address) {
    connect(&pjlServer_, &PjlTcpServer::rebootRequested, this, &PrinterSimulator::reboot);
}

PrinterSimulator::~PrinterSimulator() {
    if (usbDevice_)
        usbDevice_->close();
}

// Parts opened before a failure stay open; the caller only gets the message.
QString PrinterSimulator::start() {
    if (!options_.logFile.isEmpty() && !model_.setLogFile(options_.logFile))
        return QStringLiteral("cannot write the log file %1").arg(options_.logFile);
    if (options_.controlPort != 0) {
        control_ = std::make_unique<ControlChannel>(*this);
        if (!control_->listen(options_.address, options_.controlPort))
            return QStringLiteral("control port %1: %2")
                .arg(options_.controlPort)
                .arg(control_->errorString());
    }
    if (options_.snmp) {
        snmpAgent_ = std::make_unique<SnmpAgent>(model_, options_.address, options_.snmpPort);
        const QString error = snmpAgent_->start();
        if (!error.isEmpty())
            return QStringLiteral("SNMP port %1: %2").arg(options_.snmpPort).arg(error);
    }
    // The device is only created here; it listens in openPrinterListeners, so a restart reopens it
    // through the same path.
    if (!options_.usbDir.isEmpty()) {
        usbDevice_ = std::make_unique<UsbSocketDevice>(options_.usbDir, model_, engine_);
        connect(usbDevice_.get(), &UsbSocketDevice::rebootRequested, this, &PrinterSimulator::reboot);
    }
    return openPrinterListeners();
}

QString PrinterSimulator::openPrinterListeners() {
    if (!pjlServer_.listen(currentAddress_, options_.pjlPort))
        return QStringLiteral("PJL port %1 on %2: %3")
            .arg(options_.pjlPort)
            .arg(currentAddress_.toString(), pjlServer_.errorString());
    if (usbDevice_ && !usbDevice_->listen())
        return QStringLiteral("USB socket %1: %2").arg(usbDevice_->socketPath(), usbDevice_->errorString());
    return {};
}

int PrinterSimulator::openConnections() const {
    return pjlServer_.sessionCount();
}

void PrinterSimulator::settleConnections() {
    pjlServer_.settle();
    if (usbDevice_)
        usbDevice_->settle();
}

// A restart request that arrives while already down is ignored.
void PrinterSimulator::reboot() {
    if (down_)
        return;
    down_ = true;
    model_.appendLog("tcp", "event", "restarting");
    // Drop everything first, then wait: the printer is gone for the whole restart.
    QTimer::singleShot(0, this, [this] {
        pjlServer_.close();
        if (usbDevice_)
            usbDevice_->close();
        if (snmpAgent_)
            snmpAgent_->setDown(true);
        // The down time is read at each restart, so a change made between restarts takes effect.
        const int downMs = model_.read([](const PrinterState& state) { return state.rebootDownMs; });
        QTimer::singleShot(downMs, this, &PrinterSimulator::comeBack);
    });
}

void PrinterSimulator::comeBack() {
    currentAddress_ = addressAfterRestart();
    const QString error = openPrinterListeners();
    if (!error.isEmpty()) {
        // The PJL port may already be open when the USB socket failed; closing it keeps the next
        // attempt from finding it in use. down_ stays true until an attempt succeeds.
        pjlServer_.close();
        QTimer::singleShot(RelistenRetryMs, this, &PrinterSimulator::comeBack);
        return;
    }
    // On a failed move, snmpAddress_ keeps the old address, so the next restart tries the move
    // again.
    if (snmpAgent_ && currentAddress_ != snmpAddress_) {
        const QString moveError = snmpAgent_->moveTo(currentAddress_);
        if (moveError.isEmpty())
            snmpAddress_ = currentAddress_;
        else
            model_.appendLog("snmp", "event", "SNMP stays on the old address: " + moveError.toLatin1());
    }
    if (snmpAgent_)
        snmpAgent_->setDown(false);
    down_ = false;
    model_.appendLog("tcp", "event", "back on " + currentAddress_.toString().toLatin1());
}

// Precedence: an explicit restart address, then the current address unless the printer follows
// address changes, then the one decoded from IWATCPIP.
QHostAddress PrinterSimulator::addressAfterRestart() const {
    return model_.read([this](const PrinterState& state) {
        if (!state.rebootAddress.isEmpty())
            return QHostAddress(QString::fromLatin1(state.rebootAddress));
        if (!state.followAddressChange)
            return currentAddress_;
        // The interface in use is the wired one when the options name it.
        const bool wired = state.info.value("IWAOPTIONS").body().contains("MPC");
        const QByteArray hex = state.info.value("IWATCPIP").value(wired ? "IPADDRESS" : "WLIPADDRESS");
        bool ok = false;
        const quint32 value = hex.toUInt(&ok, 16);
        const QHostAddress address(value);
        return ok && hex.size() == 8 && address.isLoopback() ? address : currentAddress_;
    });
}

} // namespace printersim
