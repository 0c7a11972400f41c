#pragma once

// The binary interface of libQVSNMP.so: network discovery through five C entry points and SNMP GET requests
// through an object reached by a factory. The Tool Box binds every entry point by name with dlsym; this
// header only fixes the layouts and signatures both sides agree on.

#include <cstddef>
#include <cstdint>

// SNMPv3 parameters, passed by value to the discovery entry point. Texts are NUL-terminated in the system
// code page. All zero for SNMPv1.
struct QvSnmpV3Params {
    char userName[64];
    std::int32_t securityLevel; // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    std::int32_t authProtocol;  // 0 HMAC-MD5, 1 HMAC-SHA-1
    std::int32_t privProtocol;  // 0 DES, 1 AES-128
    char authPassphrase[64];
    char privPassphrase[64];
    char contextName[512];
};

static_assert(sizeof(QvSnmpV3Params) == 716);
static_assert(offsetof(QvSnmpV3Params, userName) == 0);
static_assert(offsetof(QvSnmpV3Params, securityLevel) == 64);
static_assert(offsetof(QvSnmpV3Params, authProtocol) == 68);
static_assert(offsetof(QvSnmpV3Params, privProtocol) == 72);
static_assert(offsetof(QvSnmpV3Params, authPassphrase) == 76);
static_assert(offsetof(QvSnmpV3Params, privPassphrase) == 140);
static_assert(offsetof(QvSnmpV3Params, contextName) == 204);

namespace qvsnmp {

// Address kinds of the discovery entry point.
inline constexpr std::int32_t AddressKindIpv4 = 1;
inline constexpr std::int32_t AddressKindIpv6 = 5;

// Protocol versions of discovery and of Open.
inline constexpr std::int32_t VersionSnmpV1 = 0;
inline constexpr std::int32_t VersionSnmpV3 = 2;

// Address family codes of Open.
inline constexpr std::int32_t FamilyIpv4 = 1;
inline constexpr std::int32_t FamilyIpv6 = 4;

// Buffer sizes of PSWGetDeviceNext and of the byte fetch.
inline constexpr std::size_t DeviceAddressSize = 128;
inline constexpr std::size_t DeviceTextSize = 256;
inline constexpr std::size_t ValueBufferSize = 256;

// Result codes (0 is success everywhere except PSWGetDeviceNext, which returns 1 while it delivers).
inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t ErrorArgument = 1;  // null pointer, unknown handle, value out of range
inline constexpr std::int32_t ErrorNetwork = 2;   // no answer, transport or session failure
inline constexpr std::int32_t ErrorAnswer = 3;    // the agent answered with an error or no such object
inline constexpr std::int32_t ErrorValueType = 4; // the value has another type than the one asked for
inline constexpr std::int32_t ErrorValueSize = 5; // the value does not fit the caller's buffer or integer
inline constexpr std::int32_t ErrorNotOpen = 6;   // Open was not called or failed
inline constexpr std::int32_t ErrorNoObject = 7;  // no object identifier added
inline constexpr std::int32_t ErrorResources = 8; // out of memory or handles

} // namespace qvsnmp

// One SNMP GET. The slot order of the virtual functions is part of the binary interface; there is
// deliberately no virtual destructor (it would take slots): Release frees the object.
class IPmcGetData {
public:
    // slot 0
    virtual void Release() = 0;
    // slot 1: community for SNMPv1; at most 255 bytes.
    virtual std::int32_t SetCommunity(const char* community) = 0;
    // slot 2: checks and stores the parameters; the exchange itself happens when a value is fetched.
    virtual std::int32_t Open(const char* host, std::int32_t familyCode, std::int32_t port,
                              std::int32_t version, const char* userName, std::int32_t securityLevel,
                              std::int32_t authProtocol, std::int32_t privProtocol,
                              const char* authPassphrase, const char* privPassphrase, const char* contextName,
                              std::int32_t timeoutMs, std::int32_t retries, std::int32_t reserved) = 0;
    // slot 3: a dotted numeric object identifier.
    virtual std::int32_t AddObject(const char* objectId, std::int32_t reserved) = 0;
    // slot 4: forgets the objects and the last answer.
    virtual std::int32_t ClearObjects() = 0;
    // slot 5: sends the GET now (the fetches do it when no answer is there yet).
    virtual std::int32_t Request() = 0;
    // slot 6: ASN.1 type tag of the first value.
    virtual std::int32_t GetValueType(std::int32_t* type) = 0;
    // slot 7: the first value into a 256-byte buffer: octets as they are, an object identifier as dotted
    // text; always NUL-terminated: a longer value is cut to its first 255 bytes.
    virtual std::int32_t GetValueBytes(unsigned char* buffer) = 0;
    // slot 8: number of bytes GetValueBytes delivers (without the NUL).
    virtual std::int32_t GetValueLength(std::int32_t* length) = 0;
    // slot 9: the first value as a 32-bit integer (INTEGER, Counter32, Gauge32, TimeTicks that fit).
    virtual std::int32_t GetValueInteger(std::int32_t* value) = 0;

protected:
    IPmcGetData() = default;
    ~IPmcGetData() = default;
    IPmcGetData(const IPmcGetData&) = default;
    IPmcGetData& operator=(const IPmcGetData&) = default;
};

// A list of request PDUs; bound by the Tool Box but not used by any of its requests.
class IPmsPduList {
public:
    virtual void Release() = 0;                                             // slot 0
    virtual std::int32_t Count() = 0;                                       // slot 1
    virtual std::int32_t AddObject(const char* objectId) = 0;               // slot 2
    virtual std::int32_t ObjectAt(std::int32_t index, char* buffer256) = 0; // slot 3
    virtual std::int32_t RemoveAll() = 0;                                   // slot 4

protected:
    IPmsPduList() = default;
    ~IPmsPduList() = default;
    IPmsPduList(const IPmsPduList&) = default;
    IPmsPduList& operator=(const IPmsPduList&) = default;
};

extern "C" {

// Discovery. A search handle is a 32-bit number; 0 is never a valid handle.
std::int32_t PSWInit(std::uint32_t* handle);
std::int32_t PSWUnInit(std::uint32_t handle);
std::int32_t PSWFindDeviceSNMPEx(std::uint32_t handle, std::int32_t reserved, std::int32_t addressKind,
                                 std::int32_t version, QvSnmpV3Params params, std::int32_t timeoutMs,
                                 std::int32_t reserved2, std::uint16_t* count);
std::int32_t PSWFindResetPosition(std::uint32_t handle);
// Returns 1 while it delivers a device: its address (128 bytes), two reserved texts (set empty) and its
// sysObjectID as dotted text (256 bytes each).
std::int32_t PSWGetDeviceNext(std::uint32_t handle, char* address, char* reserved1, char* reserved2,
                              char* objectId);

// Factories; status receives 0 or an error code and may be null.
IPmcGetData* pmc_create_get_data(std::int32_t* status);
IPmsPduList* pms_create_pdu_list(std::int32_t* status);

} // extern "C"

namespace qvsnmp {

using PSWInitFn = decltype(&PSWInit);
using PSWUnInitFn = decltype(&PSWUnInit);
using PSWFindDeviceSNMPExFn = decltype(&PSWFindDeviceSNMPEx);
using PSWFindResetPositionFn = decltype(&PSWFindResetPosition);
using PSWGetDeviceNextFn = decltype(&PSWGetDeviceNext);
using CreateGetDataFn = decltype(&pmc_create_get_data);
using CreatePduListFn = decltype(&pms_create_pdu_list);

} // namespace qvsnmp
