#pragma once

#include "ObjectId.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct snmp_pdu;

namespace qvsnmp {

struct V3Settings {
    std::string userName;
    std::string authPassphrase;
    std::string privPassphrase;
    std::string contextName;
    std::int32_t securityLevel = 2;
    std::int32_t authProtocol = 1;
    std::int32_t privProtocol = 1;
};

struct RequestSettings {
    std::string host; // numeric address or host name
    std::int32_t familyCode = 1;
    std::int32_t port = 161;
    std::int32_t version = 0;
    std::string community;
    V3Settings v3;
    std::int32_t timeoutMs = 3000;
    std::int32_t retries = 1;
};

// The first value of an answer, copied out of net-snmp's PDU.
struct SnmpValue {
    unsigned char type = 0;
    std::vector<unsigned char> octets;
    long long integer = 0;
    ObjectId objectId;
};

struct GetResult {
    std::int32_t status = 0; // Ok or an error code of QvSnmpApi.h
    SnmpValue value;
};

// Ok when the settings can make a session (host text, version, security integers, pass phrase lengths).
std::int32_t validateSettings(const RequestSettings& settings);

// One GET of the objects; the first value of the answer.
GetResult getFirstValue(const RequestSettings& settings, const std::vector<ObjectId>& objects);

// The first value of a response PDU, or the reason there is none.
GetResult firstValueOf(const snmp_pdu* response);

} // namespace qvsnmp
