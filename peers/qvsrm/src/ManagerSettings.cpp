/*
 * Builds the manager's polling settings from a local-machine registry key, lets environment
 * variables override the registry, and clamps each value to a fixed range.
 */
#include "ManagerSettings.h"

#include "platform/registry/Registry.h"

#include <algorithm>

namespace qvsrm {
namespace {

const QString SettingsKey = QStringLiteral("SOFTWARE\\Tavo\\QVSRM");

// The fallback, then the registry DWORD, then the environment each replace the value before them,
// and a variable that does not parse as a number keeps the earlier value. The result is clamped,
// the fallback included: QVSRM_POLL_MS=10 gives 50.
long setting(const tavo::platform::Registry& registry, const char* valueName, const char* variable,
             long fallback, long min, long max) {
    long value = fallback;
    const auto stored = registry.ReadDword(SettingsKey, QString::fromLatin1(valueName));
    if (stored.ok())
        value = static_cast<long>(stored.value);
    bool ok = false;
    const long fromEnvironment = qEnvironmentVariable(variable).toLong(&ok);
    if (ok)
        value = fromEnvironment;
    return std::clamp(value, min, max);
}

} // namespace

ManagerSettings ManagerSettings::load() {
    const tavo::platform::Registry registry(tavo::platform::RegistryHive::LocalMachine);
    ManagerSettings settings;
    settings.pollInterval =
        std::chrono::milliseconds(setting(registry, "PollIntervalMs", "QVSRM_POLL_MS", 5000, 50, 3600000));
    settings.snmpTimeout = std::chrono::milliseconds(
        setting(registry, "SnmpTimeoutMs", "QVSRM_SNMP_TIMEOUT_MS", 1000, 10, 60000));
    settings.snmpRetries = static_cast<int>(setting(registry, "SnmpRetries", "QVSRM_SNMP_RETRIES", 1, 0, 10));
    settings.snmpPort = static_cast<int>(setting(registry, "SnmpPort", "QVSRM_SNMP_PORT", 161, 1, 65535));
    return settings;
}

} // namespace qvsrm
