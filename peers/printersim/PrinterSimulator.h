#pragma once

#include "PjlEngine.h"
#include "PjlTcpServer.h"
#include "PrinterModel.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

namespace printersim {

class ControlChannel;
class SnmpAgent;
class UsbSocketDevice;

struct SimulatorOptions {
    QHostAddress address;
    quint16 pjlPort = 9100;
    quint16 snmpPort = 161;
    bool snmp = true;
    quint16 controlPort = 0; // 0: no control channel
    QString usbDir;          // empty: no USB device
    QString logFile;
};

// One simulated printer: its state, its PJL port, its SNMP agent, its USB device and the test's control
// channel. A restart takes the printer off the network for the configured time.
class PrinterSimulator : public QObject {
    Q_OBJECT
public:
    PrinterSimulator(SimulatorOptions options, PrinterState initial, QObject* parent = nullptr);
    ~PrinterSimulator() override;

    // Opens every listener; on failure returns a message for the user.
    QString start();
    void reboot();
    bool isDown() const { return down_; }
    QHostAddress address() const { return currentAddress_; }
    int openConnections() const;
    // Before a test reads or changes the state: everything clients already sent is handled first, so a
    // request sent just before a control command is never overtaken by it.
    void settleConnections();

    PrinterModel& model() { return model_; }

private:
    QString openPrinterListeners();
    void comeBack();
    QHostAddress addressAfterRestart() const;

    SimulatorOptions options_;
    PrinterModel model_;
    PjlEngine engine_;
    PjlTcpServer pjlServer_;
    std::unique_ptr<UsbSocketDevice> usbDevice_;
    std::unique_ptr<SnmpAgent> snmpAgent_;
    std::unique_ptr<ControlChannel> control_;
    QHostAddress currentAddress_;
    QHostAddress snmpAddress_;
    bool down_ = false;
};

} // namespace printersim
