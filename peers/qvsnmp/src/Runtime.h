#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qvsnmp {

// net-snmp as shipped by Debian is built without its reentrant locks (request and session numbers,
// statistics, USM users and engine times are shared unguarded): every call into it happens under this one
// lock. Waiting for a socket does not: requests to different hosts wait at the same time. The first call
// also initialises net-snmp, once for the process.
std::unique_lock<std::mutex> lockNetSnmp();

// Settings read from the environment at every call, so that tests can point the library at their agents.
// QVSNMP_PORT: UDP port used instead of the one asked for (requests and discovery).
int effectivePort(int requested);
// QVSNMP_DISCOVERY_HOSTS: comma-separated unicast hosts that discovery asks instead of broadcasting.
std::vector<std::string> discoveryHosts();
// QVSNMP_TIMEOUT_SCALE: factor (0 < f <= 1) applied to every time-out; never below 1 ms.
std::chrono::milliseconds scaledTimeout(std::int32_t milliseconds);

} // namespace qvsnmp
