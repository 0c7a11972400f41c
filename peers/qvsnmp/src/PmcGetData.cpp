/*
 * Implements the GET object. SetCommunity, Open and AddObject collect the settings and the object
 * identifiers. The first value query then sends one SNMP GET and caches its result in answer_.
 * Each setter that changes what would be asked clears the cache, so the next query asks again, and
 * Request forces a new exchange. Until an Open succeeds, every query reports ErrorNotOpen. The
 * getters convert the first answered variable to bytes or to a 32-bit integer according to its ASN
 * type.
 */
#include "PmcGetData.h"

#include <cstring>
#include <limits>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace qvsnmp {
namespace {

constexpr std::size_t MaxObjects = 32;

// A C text of at most limit bytes; nothing when the pointer is null or the text is longer.
std::optional<std::string> boundedText(const char* text, std::size_t limit) {
    if (!text) {
        return std::nullopt;
    }
    // Scanning at most limit + 1 bytes tells an over-long text from one of exactly limit bytes
    // without reading further. With a limit of 255, a 300-byte text gives a length of 256 and is
    // refused.
    const std::size_t length = strnlen(text, limit + 1);
    if (length > limit) {
        return std::nullopt;
    }
    return std::string(text, length);
}

} // namespace

void PmcGetData::Release() {
    delete this;
}

std::int32_t PmcGetData::SetCommunity(const char* community) {
    const auto text = boundedText(community, 255);
    if (!text) {
        return ErrorArgument;
    }
    community_ = *text;
    // The community is also copied into settings that are already open, so a change after Open
    // takes effect without reopening.
    if (settings_) {
        settings_->community = community_;
    }
    answer_.reset();
    return Ok;
}

std::int32_t PmcGetData::Open(const char* host, std::int32_t familyCode, std::int32_t port,
                              std::int32_t version, const char* userName, std::int32_t securityLevel,
                              std::int32_t authProtocol, std::int32_t privProtocol,
                              const char* authPassphrase, const char* privPassphrase, const char* contextName,
                              std::int32_t timeoutMs, std::int32_t retries, std::int32_t /*reserved*/) {
    // The old target is dropped first, so a failing Open leaves the object unopened instead of
    // still pointing at the previous host.
    settings_.reset();
    answer_.reset();
    const auto hostText = boundedText(host, 1023);
    if (!hostText) {
        return ErrorArgument;
    }
    RequestSettings settings;
    settings.host = *hostText;
    settings.familyCode = familyCode;
    settings.port = port;
    settings.version = version;
    settings.community = community_;
    settings.timeoutMs = timeoutMs;
    settings.retries = retries;
    if (version == VersionSnmpV3) {
        const auto user = boundedText(userName, 255);
        const auto auth = boundedText(authPassphrase, 255);
        const auto priv = boundedText(privPassphrase, 255);
        // A null context name counts as empty, while a null user name or pass phrase is refused.
        const auto context = boundedText(contextName ? contextName : "", 255);
        if (!user || !auth || !priv || !context) {
            return ErrorArgument;
        }
        settings.v3 = V3Settings{*user, *auth, *priv, *context, securityLevel, authProtocol, privProtocol};
    }
    // Only settings that pass the range and pass-phrase checks are kept, and the same status is
    // returned to the caller.
    const std::int32_t status = validateSettings(settings);
    if (status == Ok) {
        settings_ = std::move(settings);
    }
    return status;
}

std::int32_t PmcGetData::AddObject(const char* objectId, std::int32_t /*reserved*/) {
    const auto text = boundedText(objectId, 1023);
    const auto parsed = text ? parseObjectId(*text) : std::nullopt;
    // At most 32 objects are accepted. A 33rd object, or any text that does not parse, gives
    // ErrorArgument and leaves the list as it was.
    if (!parsed || objects_.size() == MaxObjects) {
        return ErrorArgument;
    }
    objects_.push_back(*parsed);
    answer_.reset();
    return Ok;
}

std::int32_t PmcGetData::ClearObjects() {
    objects_.clear();
    answer_.reset();
    return Ok;
}

const GetResult& PmcGetData::answer() {
    // The answer is computed once and reused by every getter until something clears it, so
    // GetValueType followed by GetValueBytes makes a single network exchange.
    if (!answer_) {
        if (!settings_) {
            answer_ = GetResult{ErrorNotOpen, {}};
        } else {
            answer_ = getFirstValue(*settings_, objects_);
        }
    }
    return *answer_;
}

std::int32_t PmcGetData::Request() {
    answer_.reset();
    return answer().status;
}

std::int32_t PmcGetData::GetValueType(std::int32_t* type) {
    if (!type) {
        return ErrorArgument;
    }
    const GetResult& result = answer();
    if (result.status == Ok) {
        *type = result.value.type;
    }
    return result.status;
}

std::int32_t PmcGetData::valueBytes(std::string& bytes) {
    const GetResult& result = answer();
    if (result.status != Ok) {
        return result.status;
    }
    const SnmpValue& value = result.value;
    switch (value.type) {
    case ASN_OCTET_STR:
    case ASN_OPAQUE:
    case ASN_IPADDRESS:
    case ASN_BIT_STR:
        bytes.assign(value.octets.begin(), value.octets.end());
        break;
    case ASN_OBJECT_ID:
        // Object identifier values are delivered as dotted text with no leading dot.
        bytes = formatObjectId(value.objectId.data(), value.objectId.size());
        break;
    default:
        return ErrorValueType;
    }
    // The caller's buffer holds 256 bytes: a longer value is cut to its first 255, one byte stays for the
    // NUL.
    if (bytes.size() >= ValueBufferSize) {
        bytes.resize(ValueBufferSize - 1);
    }
    return Ok;
}

std::int32_t PmcGetData::GetValueBytes(unsigned char* buffer) {
    if (!buffer) {
        return ErrorArgument;
    }
    std::memset(buffer, 0, ValueBufferSize);
    std::string bytes;
    const std::int32_t status = valueBytes(bytes);
    if (status == Ok) {
        // The bytes are at most ValueBufferSize - 1 long, so the copy always leaves a zero byte
        // from the memset after them.
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    return status;
}

std::int32_t PmcGetData::GetValueLength(std::int32_t* length) {
    if (!length) {
        return ErrorArgument;
    }
    std::string bytes;
    const std::int32_t status = valueBytes(bytes);
    // The length is that of the bytes GetValueBytes delivers, after any cut. A 300-byte string
    // therefore reports 255.
    if (status == Ok) {
        *length = static_cast<std::int32_t>(bytes.size());
    }
    return status;
}

std::int32_t PmcGetData::GetValueInteger(std::int32_t* value) {
    if (!value) {
        return ErrorArgument;
    }
    const GetResult& result = answer();
    if (result.status != Ok) {
        return result.status;
    }
    switch (result.value.type) {
    case ASN_INTEGER:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
    case ASN_COUNTER64:
        break;
    default:
        return ErrorValueType;
    }
    // The exchange code holds a Counter64 above the signed 64-bit range as -1, and the extra test
    // turns that into ErrorValueSize. A counter of 3000000000 also fails, because it exceeds the
    // int32 maximum.
    const long long number = result.value.integer;
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max() ||
        (result.value.type == ASN_COUNTER64 && number < 0)) {
        return ErrorValueSize;
    }
    *value = static_cast<std::int32_t>(number);
    return Ok;
}

} // namespace qvsnmp
