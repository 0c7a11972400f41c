#pragma once

#include "PrinterModel.h"

#include <QHostAddress>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace printersim {

// The printer's SNMP agent: a net-snmp master agent in this process, on its own thread, answering
// SNMPv1 (community "public") and SNMPv3 (the firmware's user, authPriv) from the shared model.
class SnmpAgent {
public:
    SnmpAgent(PrinterModel& model, QHostAddress address, quint16 port);
    ~SnmpAgent();
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    // Starts the agent thread and waits until it listens; an empty text on success.
    QString start();
    // While down (a restarting printer) every request goes unanswered.
    void setDown(bool down) { down_.store(down); }

private:
    void run();

    PrinterModel& model_;
    QHostAddress address_;
    quint16 port_;
    std::atomic<bool> down_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    struct Startup;
    std::shared_ptr<Startup> startup_;
};

} // namespace printersim
