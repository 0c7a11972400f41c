#pragma once

#include "QvSnmpApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvsnmp {

struct FoundDevice {
    std::string address;  // numeric, as the answer came from
    std::string objectId; // sysObjectID, dotted
};

// Asks every target of the address kind for sysObjectID and collects the answers for the time-out; each
// address once. SNMPv1 asks directly; SNMPv3 first collects the engines that answer a discovery probe,
// then asks each of them with the user's keys. Ok or an error code of QvSnmpApi.h.
std::int32_t discoverDevices(std::int32_t addressKind, std::int32_t version, const QvSnmpV3Params& params,
                             std::int32_t timeoutMs, std::vector<FoundDevice>& devices);

} // namespace qvsnmp
