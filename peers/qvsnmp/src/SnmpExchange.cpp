/*
 * Sends one SNMP GET through a net-snmp single session and turns the first variable of the answer
 * into a GetResult. getFirstValue validates the settings, opens the session with keys derived from
 * the v3 pass phrases, sends asynchronously, waits in awaitAnswer and converts the response. Every
 * net-snmp call runs under lockNetSnmp, but the select on the socket runs without it, so requests
 * from different threads wait in parallel. The PendingAnswer that onAnswer fills is the only link
 * between sending, waiting and reading the result.
 */
#include "SnmpExchange.h"

#include "QvSnmpApi.h"
#include "Runtime.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <net-snmp/library/large_fd_set.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <string.h>

namespace qvsnmp {
namespace {

constexpr std::size_t MaxHostLength = 1023;
constexpr std::size_t MaxTextLength = 255;
constexpr std::size_t MinPassphraseLength = 8; // USM refuses shorter pass phrases
constexpr std::int32_t MaxRetries = 10;
constexpr std::int32_t MaxTimeoutMs = 60000;

bool isIpv6Literal(const std::string& host) {
    // A scope suffix after '%' is cut off before parsing, so "fe80::1%eth0" counts as an IPv6
    // literal.
    const std::string address = host.substr(0, host.find('%'));
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool isPlainHostText(const std::string& host) {
    if (host.empty() || host.size() > MaxHostLength) {
        return false;
    }
    // Nothing that could change how net-snmp reads the peer address string.
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters, space, delete, brackets, comma, slash and double quote are refused,
        // because peerName builds a net-snmp transport string around the host.
        if (byte <= ' ' || byte == 0x7f || c == '[' || c == ']' || c == ',' || c == '/' || c == '"') {
            return false;
        }
    }
    return true;
}

std::string peerName(const RequestSettings& settings) {
    const std::string port = std::to_string(effectivePort(settings.port));
    if (settings.familyCode == FamilyIpv6) {
        // IPv6 hosts are bracketed so that the colons of the address are not read as the port
        // separator, giving for example "udp6:[::1]:161".
        return "udp6:[" + settings.host + "]:" + port;
    }
    return "udp:" + settings.host + ":" + port;
}

void wipe(void* data, std::size_t size) {
    explicit_bzero(data, size);
}

// The strings a netsnmp_session points at while it is opened (snmp_sess_open copies them).
struct SessionTexts {
    std::string peer;
    std::string community;
    std::string userName;
    std::string contextName;
};

bool setV3Security(netsnmp_session& session, const V3Settings& v3) {
    static constexpr int levels[] = {SNMP_SEC_LEVEL_NOAUTH, SNMP_SEC_LEVEL_AUTHNOPRIV,
                                     SNMP_SEC_LEVEL_AUTHPRIV};
    // The lookup relies on validateSettings having limited securityLevel to 0..2. Level 0 maps to
    // no authentication, 1 to authentication only, and 2 to authentication with privacy.
    session.securityLevel = levels[v3.securityLevel];
    session.securityModel = SNMP_SEC_MODEL_USM;
    if (v3.securityLevel == 0) {
        return true;
    }
    // Protocol code 1 selects SHA-1 and any other code MD5. Likewise, 1 selects AES for privacy
    // and any other code DES.
    oid* authProtocol = v3.authProtocol == 1 ? usmHMACSHA1AuthProtocol : usmHMACMD5AuthProtocol;
    session.securityAuthProto = authProtocol;
    session.securityAuthProtoLen = USM_AUTH_PROTO_SHA_LEN;
    // generate_Ku receives the key buffer's size in this field and writes the produced key length
    // back into it.
    session.securityAuthKeyLen = USM_AUTH_KU_LEN;
    if (generate_Ku(authProtocol, USM_AUTH_PROTO_SHA_LEN,
                    reinterpret_cast<const u_char*>(v3.authPassphrase.data()), v3.authPassphrase.size(),
                    session.securityAuthKey, &session.securityAuthKeyLen) != SNMPERR_SUCCESS) {
        return false;
    }
    if (v3.securityLevel == 1) {
        return true;
    }
    session.securityPrivProto = v3.privProtocol == 1 ? usmAESPrivProtocol : usmDESPrivProtocol;
    session.securityPrivProtoLen = USM_PRIV_PROTO_AES_LEN;
    session.securityPrivKeyLen = USM_PRIV_KU_LEN;
    // The privacy key is made with the authentication protocol's hash, as USM does.
    return generate_Ku(authProtocol, USM_AUTH_PROTO_SHA_LEN,
                       reinterpret_cast<const u_char*>(v3.privPassphrase.data()), v3.privPassphrase.size(),
                       session.securityPrivKey, &session.securityPrivKeyLen) == SNMPERR_SUCCESS;
}

// Fills session from settings; texts must outlive the open call.
bool prepareSession(netsnmp_session& session, SessionTexts& texts, const RequestSettings& settings) {
    snmp_sess_init(&session);
    texts.peer = peerName(settings);
    session.peername = texts.peer.data();
    // scaledTimeout gives milliseconds, while the session field takes microseconds, so 1500 ms
    // becomes 1500000.
    session.timeout = static_cast<long>(scaledTimeout(settings.timeoutMs).count()) * 1000L;
    session.retries = settings.retries;
    if (settings.version == VersionSnmpV1) {
        session.version = SNMP_VERSION_1;
        // The community is copied into texts so that the session points at storage that lives
        // until snmp_sess_open has taken its own copy.
        texts.community = settings.community;
        session.community = reinterpret_cast<u_char*>(texts.community.data());
        session.community_len = texts.community.size();
        return true;
    }
    session.version = SNMP_VERSION_3;
    texts.userName = settings.v3.userName;
    texts.contextName = settings.v3.contextName;
    session.securityName = texts.userName.data();
    session.securityNameLen = texts.userName.size();
    session.contextName = texts.contextName.data();
    session.contextNameLen = texts.contextName.size();
    return setV3Security(session, settings.v3);
}

struct PduDeleter {
    void operator()(netsnmp_pdu* pdu) const { snmp_free_pdu(pdu); }
};
using PduPtr = std::unique_ptr<netsnmp_pdu, PduDeleter>;

// An opened single session, closed under the library lock.
struct OpenSession {
    // The handle stays null until snmp_sess_open succeeds. The destructor takes the library lock
    // itself, so an OpenSession must never be destroyed while the current thread holds that lock.
    void* handle = nullptr;
    OpenSession() = default;
    OpenSession(const OpenSession&) = delete;
    OpenSession& operator=(const OpenSession&) = delete;
    ~OpenSession() {
        if (handle) {
            const auto lock = lockNetSnmp();
            snmp_sess_close(handle);
        }
    }
};

// One request's answer as the library's callback leaves it (what snmp_sess_synch_response keeps, without
// the process-wide error variables it also sets).
struct PendingAnswer {
    int requestId = 0;
    // Set to true only after a successful send. It is cleared by onAnswer or by the wait loop when
    // the exchange ends.
    bool waiting = false;
    int status = STAT_ERROR;
    netsnmp_pdu* response = nullptr; // a clone, owned by the caller
};

// magic is the PendingAnswer passed to snmp_sess_async_send. Answers carrying another request id
// are ignored, except reports, which are always taken as belonging to this request.
int onAnswer(int operation, netsnmp_session*, int requestId, netsnmp_pdu* pdu, void* magic) {
    auto& answer = *static_cast<PendingAnswer*>(magic);
    if (requestId != answer.requestId && pdu && pdu->command != SNMP_MSG_REPORT) {
        return 0;
    }
    answer.waiting = false;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu) {
        if (pdu->command == SNMP_MSG_REPORT) {
            // An engine that is not in its time window yet: the library sends again with the new time.
            answer.waiting = snmpv3_get_report_type(pdu) == SNMPERR_NOT_IN_TIME_WINDOW;
            answer.status = STAT_ERROR;
        } else if (pdu->command == SNMP_MSG_RESPONSE) {
            // The clone outlives the callback, and getFirstValue frees it through PduPtr.
            answer.response = snmp_clone_pdu(pdu);
            answer.status = STAT_SUCCESS;
        } else {
            answer.status = STAT_ERROR;
            return 0;
        }
    } else if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
        answer.status = STAT_TIMEOUT;
    } else if (operation == NETSNMP_CALLBACK_OP_DISCONNECT) {
        answer.status = STAT_ERROR;
    }
    return 1;
}

bool sendRequest(void* session, const std::vector<ObjectId>& objects, PendingAnswer& answer) {
    const auto lock = lockNetSnmp();
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    if (!request) {
        return false;
    }
    for (const ObjectId& object : objects) {
        // Each object is added with a null value, since a GET carries only the names.
        snmp_add_null_var(request, object.data(), object.size());
    }
    answer.requestId = snmp_sess_async_send(session, request, onAnswer, &answer);
    // A request id of 0 means the send failed and the PDU was not taken, so it is freed here. The
    // function still returns true with STAT_ERROR and waiting false, so awaitAnswer returns at
    // once and getFirstValue reports ErrorNetwork rather than ErrorResources.
    if (answer.requestId == 0) {
        snmp_free_pdu(request);
        answer.status = STAT_ERROR;
        return true;
    }
    answer.waiting = true;
    return true;
}

struct LargeFdSet {
    netsnmp_large_fd_set set;
    LargeFdSet() { netsnmp_large_fd_set_init(&set, FD_SETSIZE); }
    LargeFdSet(const LargeFdSet&) = delete;
    LargeFdSet& operator=(const LargeFdSet&) = delete;
    ~LargeFdSet() { netsnmp_large_fd_set_cleanup(&set); }
};

// The loop of snmp_sess_synch_response, with the wait for the socket outside the library lock: every call
// into net-snmp (built without its own locks) happens under the lock, but requests to different printers
// wait for their answers at the same time.
void awaitAnswer(void* session, PendingAnswer& answer) {
    // The set is allocated once, reused for every round of the loop, and freed by its destructor
    // on every return path.
    LargeFdSet readable;
    for (;;) {
        int descriptors = 0;
        timeval timeout{};
        int block = NETSNMP_SNMPBLOCK;
        {
            const auto lock = lockNetSnmp();
            if (!answer.waiting) {
                return;
            }
            NETSNMP_LARGE_FD_ZERO(&readable.set);
            // Fills in the session's socket and the time left until the next retry or time-out,
            // without arming alarms.
            snmp_sess_select_info2_flags(session, &descriptors, &readable.set, &timeout, &block,
                                         NETSNMP_SELECT_NOALARMS);
            if (block) {
                // Nothing outstanding that could still answer or time out: waiting would never end.
                answer.status = STAT_ERROR;
                answer.waiting = false;
                return;
            }
        }
        // The select runs with the lock released; the descriptor set and the time-out were filled
        // under the lock just before.
        const int ready = netsnmp_large_fd_set_select(descriptors, &readable.set, nullptr, nullptr, &timeout);
        // errno is saved at once, because taking the lock could change it before it is tested.
        const int selectError = errno;
        const auto lock = lockNetSnmp();
        if (ready > 0) {
            // Reading can call onAnswer, which clears waiting for a matching answer, so the next
            // round returns.
            snmp_sess_read2(session, &readable.set);
        } else if (ready == 0) {
            // With no data before the time-out, net-snmp resends. After the last retry it calls
            // onAnswer with a time-out, which ends the loop.
            snmp_sess_timeout(session);
        } else if (selectError != EINTR) {
            // EINTR simply starts another round; any other select failure ends the wait with
            // STAT_ERROR.
            answer.status = STAT_ERROR;
            answer.waiting = false;
        }
    }
}

} // namespace

std::int32_t validateSettings(const RequestSettings& settings) {
    // Accepts ports 1..65535, time-outs from 0 to 60000 ms and 0 to 10 retries.
    if (!isPlainHostText(settings.host) || settings.port <= 0 || settings.port > 65535 ||
        settings.timeoutMs < 0 || settings.timeoutMs > MaxTimeoutMs || settings.retries < 0 ||
        settings.retries > MaxRetries) {
        return ErrorArgument;
    }
    // The IPv6 family requires an IPv6 literal. For any other family a colon is refused, since
    // peerName would read it as the port separator, so "::1" with the IPv4 family fails.
    if (settings.familyCode == FamilyIpv6 ? !isIpv6Literal(settings.host)
                                          : settings.host.find(':') != std::string::npos) {
        return ErrorArgument;
    }
    if (settings.version == VersionSnmpV1) {
        // SNMPv1 needs only the host checks and a community of at most 255 bytes. Versions other
        // than 1 and 3 are refused.
        return settings.community.size() <= MaxTextLength ? Ok : ErrorArgument;
    }
    if (settings.version != VersionSnmpV3) {
        return ErrorArgument;
    }
    const V3Settings& v3 = settings.v3;
    const bool integersKnown = v3.securityLevel >= 0 && v3.securityLevel <= 2 && v3.authProtocol >= 0 &&
                               v3.authProtocol <= 1 && v3.privProtocol >= 0 && v3.privProtocol <= 1;
    const bool textsFit = !v3.userName.empty() && v3.userName.size() <= MaxTextLength &&
                          v3.contextName.size() <= MaxTextLength &&
                          v3.authPassphrase.size() <= MaxTextLength &&
                          v3.privPassphrase.size() <= MaxTextLength;
    // Pass phrases shorter than eight bytes are refused only when the level uses them. Level 0
    // needs neither, and level 1 needs only the authentication one.
    const bool authLongEnough = v3.securityLevel < 1 || v3.authPassphrase.size() >= MinPassphraseLength;
    const bool privLongEnough = v3.securityLevel < 2 || v3.privPassphrase.size() >= MinPassphraseLength;
    return integersKnown && textsFit && authLongEnough && privLongEnough ? Ok : ErrorArgument;
}

GetResult firstValueOf(const snmp_pdu* response) {
    GetResult result;
    // A missing response, an error status or an empty variable list all give ErrorAnswer.
    if (!response || response->errstat != SNMP_ERR_NOERROR || !response->variables) {
        result.status = ErrorAnswer;
        return result;
    }
    const netsnmp_variable_list& variable = *response->variables;
    SnmpValue& value = result.value;
    value.type = variable.type;
    switch (variable.type) {
    case ASN_OCTET_STR:
    case ASN_OPAQUE:
    case ASN_IPADDRESS:
    case ASN_BIT_STR:
        // An empty string value leaves octets empty, and the status stays Ok.
        if (variable.val_len > 0 && variable.val.string) {
            value.octets.assign(variable.val.string, variable.val.string + variable.val_len);
        }
        break;
    case ASN_INTEGER:
        value.integer = variable.val.integer ? *variable.val.integer : 0;
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        // Only the low 32 bits are kept, so these unsigned types always yield 0..4294967295.
        value.integer =
            variable.val.integer ? static_cast<long long>(*variable.val.integer & 0xffffffffUL) : 0;
        break;
    case ASN_COUNTER64:
        if (variable.val.counter64) {
            const unsigned long long high = variable.val.counter64->high & 0xffffffffUL;
            const unsigned long long low = variable.val.counter64->low & 0xffffffffUL;
            // The two 32-bit halves form the counter, so high 1 and low 5 give 4294967301. Values
            // above the signed 64-bit maximum are stored as -1.
            const unsigned long long wide = (high << 32) | low;
            value.integer = wide > 0x7fffffffffffffffULL ? -1 : static_cast<long long>(wide);
        }
        break;
    case ASN_OBJECT_ID:
        if (variable.val.objid) {
            // val_len counts bytes, so dividing by the oid size gives the number of
            // sub-identifiers.
            const std::size_t count = variable.val_len / sizeof(oid);
            value.objectId.assign(variable.val.objid, variable.val.objid + count);
        }
        break;
    default: // noSuchObject, noSuchInstance, endOfMibView, NULL
        result.status = ErrorAnswer;
        break;
    }
    return result;
}

GetResult getFirstValue(const RequestSettings& settings, const std::vector<ObjectId>& objects) {
    GetResult failed;
    // The settings are checked again here because setV3Security indexes by securityLevel and the
    // session strings come straight from them.
    failed.status = validateSettings(settings);
    if (failed.status != Ok) {
        return failed;
    }
    if (objects.empty()) {
        failed.status = ErrorNoObject;
        return failed;
    }
    OpenSession opened;
    {
        const auto lock = lockNetSnmp();
        netsnmp_session session;
        SessionTexts texts;
        const bool prepared = prepareSession(session, texts, settings);
        // snmp_sess_open copies the session template, so the derived keys in it are wiped right
        // after the call, whether or not it succeeded.
        opened.handle = prepared ? snmp_sess_open(&session) : nullptr;
        wipe(session.securityAuthKey, sizeof session.securityAuthKey);
        wipe(session.securityPrivKey, sizeof session.securityPrivKey);
    }
    // A session that cannot be prepared or opened, including a failed key derivation, is reported
    // as a network error.
    if (!opened.handle) {
        failed.status = ErrorNetwork;
        return failed;
    }
    PendingAnswer answer;
    if (!sendRequest(opened.handle, objects, answer)) {
        failed.status = ErrorResources;
        return failed;
    }
    awaitAnswer(opened.handle, answer);
    // response is declared after the lock, so the PDU is freed while the lock is still held.
    // opened was declared earlier and is destroyed only after this lock is released, which matters
    // because its destructor takes the same lock.
    const auto lock = lockNetSnmp();
    const PduPtr response(answer.response);
    // A time-out, or a failure with no response at all, counts as a network problem rather than a
    // bad answer.
    if (answer.status == STAT_TIMEOUT || (answer.status != STAT_SUCCESS && !response)) {
        failed.status = ErrorNetwork;
        return failed;
    }
    if (answer.status != STAT_SUCCESS) {
        failed.status = ErrorAnswer;
        return failed;
    }
    return firstValueOf(response.get());
}

} // namespace qvsnmp
