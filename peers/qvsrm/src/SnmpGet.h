#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

namespace qvsrm {

// One answered object: a number (INTEGER, Gauge32, Counter32, TimeTicks) or bytes (OCTET STRING); neither
// for the other types.
struct SnmpValue {
    bool isNumber = false;
    qint64 number = 0;
    bool isOctets = false;
    QByteArray bytes;
    bool truncated = false; // the agent sent more bytes than the reader keeps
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

// The rows of table columns: per column (dotted, as asked), each row's index (the OID after the column,
// dotted) and value, in the order the agent gave them.
using TableColumns = QHash<QByteArray, QList<std::pair<QByteArray, SnmpValue>>>;

// Bounds of one walk, so that an agent that loops, never ends a table or sends huge values cannot hold the
// poll: rows kept per column, bytes kept per value, and the time the whole walk may take.
struct WalkLimits {
    int maxRowsPerColumn = 256;
    qsizetype maxValueBytes = 1024;
    std::chrono::milliseconds budget{10000};
};

// Walks table columns side by side with SNMPv1 GETNEXT (one object of every unfinished column per request).
// A column ends when the agent answers an object outside it, an object not after the last one (a loop),
// an error naming it (the end of its MIB), or at the row limit; after "too big" or silence from an agent
// that answered before, the columns go one at a time and the one that cannot be sent ends. The rows read so
// far stay.
// nullopt when the agent never answered (or stop was set before it did).
std::optional<TableColumns> snmpWalkColumns(const SnmpTarget& target, const QList<QByteArray>& columns,
                                            const WalkLimits& limits = {},
                                            const std::atomic<bool>* stop = nullptr);

} // namespace qvsrm
