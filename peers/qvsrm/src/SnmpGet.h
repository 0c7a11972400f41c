#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <atomic>
#include <chrono>
#include <optional>

namespace qvsrm {

// One answered object: a number (INTEGER, Gauge32, Counter32, Unsigned32) or bytes (OCTET STRING).
struct SnmpValue {
    bool isNumber = false;
    qint64 number = 0;
    QByteArray bytes;
};

struct SnmpTarget {
    QByteArray host;
    int port = 161;
    QByteArray community = "public";
    std::chrono::milliseconds timeout{1000};
    int retries = 1;
};

// One SNMPv1 GET of all the objects (dotted OIDs) at once; objects the agent has not are left out of the
// answer. nullopt when nothing answered in time, or when stop was set while waiting.
std::optional<QHash<QByteArray, SnmpValue>> snmpGet(const SnmpTarget& target, const QList<QByteArray>& oids,
                                                    const std::atomic<bool>* stop = nullptr);

} // namespace qvsrm
