#pragma once

#include <QByteArray>
#include <chrono>

namespace qvsrm {

// How the status manager polls. Read from HKEY_LOCAL_MACHINE "SOFTWARE\Tavo\QVSRM" (PollIntervalMs,
// SnmpTimeoutMs, SnmpRetries, SnmpPort); the environment variables QVSRM_POLL_MS, QVSRM_SNMP_TIMEOUT_MS,
// QVSRM_SNMP_RETRIES and QVSRM_SNMP_PORT take precedence (tests, the demo).
struct ManagerSettings {
    std::chrono::milliseconds pollInterval{5000};
    std::chrono::milliseconds snmpTimeout{1000};
    int snmpRetries = 1;
    int snmpPort = 161;
    QByteArray community = "public";

    static ManagerSettings load();
};

} // namespace qvsrm
