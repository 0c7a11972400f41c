#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace printersim {

// The printer's SNMP agent: a net-snmp master agent in this process, on its own thread, answering
// SNMPv1/v2c (community "public") and SNMPv3 (the firmware's user, authPriv) from the shared model.
// net-snmp keeps global state, so a process holds at most one agent.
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
    // Listens on another address from now on (a printer that came back with a new address). Waits until the
    // agent thread has moved; an empty text on success.
    QString moveTo(const QHostAddress& address);

    // One object the agent serves. `value` runs under the model's lock; an empty result means
    // "no such instance".
    // Integer, Gauge, Counter and TimeTicks values are given as decimal text, object identifiers dotted.
    enum class ValueType { OctetString, ObjectId, Integer, Gauge, Counter, TimeTicks };
    struct ServedObject {
        const char* name;
        const char* oid; // dotted, the full instance
        ValueType type;
        std::function<QByteArray(const PrinterState&)> value;
    };
    static const QList<ServedObject>& servedObjects();

    // Whether a request of this version and identity is answered now.
    bool admits(long version, const QByteArray& community, const QByteArray& securityName,
                int securityLevel) const;
    PrinterModel& model() { return model_; }
    // Since the agent was made (sysUpTime).
    std::chrono::milliseconds upTime() const;

private:
    void run(const QByteArray& ports, std::function<void(QString)> started);
    void serveMoveRequest();
    QByteArray portsFor(const QHostAddress& address) const;
    bool registerObjects();

    PrinterModel& model_;
    QHostAddress address_;
    quint16 port_;
    QByteArray configFolder_;
    QByteArray v3User_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<bool> down_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex moveMutex_;
    QByteArray moveToPorts_;                       // guarded by moveMutex_
    std::shared_ptr<std::promise<QString>> moved_; // guarded by moveMutex_
};

} // namespace printersim
