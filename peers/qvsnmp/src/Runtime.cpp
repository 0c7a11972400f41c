/*
 * Owns the single lock around net-snmp and its one-time set-up, and reads the environment
 * overrides for the port, the discovery hosts and the time-out scale. lockNetSnmp takes the mutex
 * before the first-use initialisation, so init_snmp runs under the same lock as every later call
 * into the library.
 */
#include "Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <sstream>

namespace qvsnmp {
namespace {

std::mutex& netSnmpMutex() {
    static std::mutex mutex;
    return mutex;
}

void initialiseNetSnmp() {
    // A client library: no configuration files, no persistent state, no MIB files (object identifiers are
    // numeric both ways, parsed and printed here).
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, "");
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
    netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
    // The library reports through its return codes; net-snmp's own messages (missing MIB modules and the
    // like) would only clutter the program's output.
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
    init_snmp("qvsnmp");
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::unique_lock<std::mutex> lockNetSnmp() {
    std::unique_lock<std::mutex> lock(netSnmpMutex());
    // The function-local static is initialised only once, by the first caller to reach this line,
    // and that caller already holds the lock.
    static const bool initialised = (initialiseNetSnmp(), true);
    (void)initialised;
    return lock;
}

int effectivePort(int requested) {
    const std::string text = environment("QVSNMP_PORT");
    if (text.empty()) {
        return requested;
    }
    char* end = nullptr;
    errno = 0;
    const long port = std::strtol(text.c_str(), &end, 10);
    // Only a whole decimal number from 1 to 65535 is used. Values such as "161x", "0" or one that
    // overflows fall back to the requested port.
    const bool valid = errno == 0 && end && *end == '\0' && port > 0 && port <= 65535;
    return valid ? static_cast<int>(port) : requested;
}

std::vector<std::string> discoveryHosts() {
    std::vector<std::string> hosts;
    std::istringstream list(environment("QVSNMP_DISCOVERY_HOSTS"));
    std::string host;
    while (std::getline(list, host, ',')) {
        // Each entry is trimmed of spaces and tabs, and empty entries and repeats are dropped. For
        // example, " a, b ,a," gives {"a", "b"}.
        host.erase(0, host.find_first_not_of(" \t"));
        host.erase(host.find_last_not_of(" \t") + 1);
        if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
            hosts.push_back(host);
        }
    }
    return hosts;
}

std::chrono::milliseconds scaledTimeout(std::int32_t milliseconds) {
    const std::string text = environment("QVSNMP_TIMEOUT_SCALE");
    double factor = 1.0;
    if (!text.empty()) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // A factor outside (0, 1] or with trailing text is ignored, so the scale can shorten
        // time-outs but never lengthen them.
        if (end && *end == '\0' && value > 0.0 && value <= 1.0) {
            factor = value;
        }
    }
    // A negative input counts as 0. With a factor of 0.25, 2000 ms becomes 500 ms, and 0 ms
    // becomes the 1 ms floor.
    const double scaled = std::max(0, milliseconds) * factor;
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(scaled)));
}

} // namespace qvsnmp
