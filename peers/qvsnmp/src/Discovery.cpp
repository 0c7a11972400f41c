/*
 * Finds SNMP agents on the local network for one address family. Targets come from the configured
 * discovery hosts when any are set, and otherwise from each up, non-loopback interface's IPv4
 * broadcast or IPv6 all-nodes address. One round opens a net-snmp session per target, sends a
 * single GET, and polls the sessions' sockets until the wait ends or every unicast target has
 * answered; onAnswer fills a shared Collector along the way. For SNMPv1 the GET asks for
 * sysObjectID and its answers are the result. For SNMPv3 the round is an unauthenticated probe
 * whose reports name the responding engines, and each engine is then asked again with the user's
 * keys. The net-snmp calls made here run under lockNetSnmp.
 */
#include "Discovery.h"

#include "ObjectId.h"
#include "Runtime.h"
#include "SnmpExchange.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <ifaddrs.h>
#include <memory>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>

namespace qvsnmp {
namespace {

using Clock = std::chrono::steady_clock;

// sysObjectID.0, the one object asked for in both versions.
constexpr oid SysObjectId[] = {1, 3, 6, 1, 2, 1, 1, 2, 0};
constexpr std::int32_t SnmpPort = 161;

struct Target {
    std::string host; // numeric; IPv6 link-local with its %interface
    bool broadcast = false;
};

// Returns an empty string when the address cannot be rendered, and addTarget then drops the
// target.
std::string numericHost(const sockaddr* address, socklen_t length) {
    char text[NI_MAXHOST] = {};
    if (getnameinfo(address, length, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) {
        return {};
    }
    return text;
}

// Keeps the first target per host text and ignores empty hosts, so a host listed twice, or two
// interfaces sharing one broadcast address, is asked only once.
void addTarget(std::vector<Target>& targets, Target target) {
    const bool known = std::any_of(targets.begin(), targets.end(),
                                   [&](const Target& other) { return other.host == target.host; });
    if (!target.host.empty() && !known) {
        targets.push_back(std::move(target));
    }
}

// Only the first address getaddrinfo returns for each configured host is used. Hosts that do not
// resolve in this family are skipped.
std::vector<Target> configuredTargets(int family) {
    std::vector<Target> targets;
    for (const std::string& host : discoveryHosts()) {
        addrinfo hints{};
        hints.ai_family = family;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
            continue;
        }
        const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> holder(found, &freeaddrinfo);
        addTarget(targets, Target{numericHost(found->ai_addr, found->ai_addrlen), false});
    }
    return targets;
}

// IPv4: the broadcast address of every interface that is up. IPv6: all-nodes on every interface that is up.
std::vector<Target> broadcastTargets(int family) {
    std::vector<Target> targets;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return targets;
    }
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> holder(list, &freeifaddrs);
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != family || !(entry->ifa_flags & IFF_UP) ||
            (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        if (family == AF_INET && (entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr) {
            // The broadcast address is read as a sockaddr_in because only AF_INET entries reach
            // this branch.
            addTarget(targets, Target{numericHost(entry->ifa_broadaddr, sizeof(sockaddr_in)), true});
        } else if (family == AF_INET6 && (entry->ifa_flags & IFF_MULTICAST) && entry->ifa_name) {
            // The interface name after % scopes the link-local multicast to one link, since
            // ff02::1 alone names no interface.
            addTarget(targets, Target{std::string("ff02::1%") + entry->ifa_name, true});
        }
    }
    return targets;
}

std::vector<Target> targetsFor(int family) {
    // Configured hosts replace the broadcast search entirely rather than adding to it.
    return discoveryHosts().empty() ? broadcastTargets(family) : configuredTargets(family);
}

// What the answers of one run bring in; shared by the sessions' callbacks.
struct Collector {
    bool probe = false;               // SNMPv3 engine probe: note responders
    std::vector<FoundDevice> devices; // SNMPv1: responders with their sysObjectID
    std::vector<std::string> engines; // SNMPv3: responders of the probe
};

// There is one SessionState per target, and its address is the session's callback magic, so it
// must not move while the session is open; the unique_ptr in runRound keeps it in place.
struct SessionState {
    Collector* collector = nullptr;
    bool broadcast = false;
    bool answered = false;
    void* session = nullptr;
};

std::string responderOf(const netsnmp_pdu* pdu) {
    // The transport data holds the sender's address. Anything shorter than an IPv4 socket address
    // yields no responder, and the answer is ignored.
    if (!pdu->transport_data || pdu->transport_data_length < static_cast<int>(sizeof(sockaddr_in))) {
        return {};
    }
    sockaddr_storage address{};
    const auto length =
        std::min<std::size_t>(static_cast<std::size_t>(pdu->transport_data_length), sizeof address);
    // Copying into sockaddr_storage, bounded by its size, gives an aligned structure whose family
    // can be checked.
    std::memcpy(&address, pdu->transport_data, length);
    if (address.ss_family == AF_INET) {
        return numericHost(reinterpret_cast<const sockaddr*>(&address), sizeof(sockaddr_in));
    }
    // An IPv6 sender needs the longer structure, so a short record marked AF_INET6 is dropped.
    if (address.ss_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        return numericHost(reinterpret_cast<const sockaddr*>(&address), sizeof(sockaddr_in6));
    }
    return {};
}

// A device that answers twice, for example through two broadcast addresses, is listed once, with
// the first sysObjectID it gave.
void addDevice(std::vector<FoundDevice>& devices, FoundDevice device) {
    const bool known = std::any_of(devices.begin(), devices.end(),
                                   [&](const FoundDevice& other) { return other.address == device.address; });
    if (!known) {
        devices.push_back(std::move(device));
    }
}

// Returns 0 so that the request stays: a broadcast has many answers under one request id.
int onAnswer(int operation, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
    auto* state = static_cast<SessionState*>(magic);
    if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || !pdu || !state) {
        return 0;
    }
    const std::string responder = responderOf(pdu);
    if (responder.empty()) {
        return 0;
    }
    Collector& collector = *state->collector;
    // In the probe only REPORT answers record an engine, but any answer still marks the target as
    // answered.
    if (collector.probe) {
        if (pdu->command == SNMP_MSG_REPORT && std::find(collector.engines.begin(), collector.engines.end(),
                                                         responder) == collector.engines.end()) {
            collector.engines.push_back(responder);
        }
        state->answered = true;
        return 0;
    }
    const GetResult value = firstValueOf(pdu);
    // An error status or a value of another type leaves the responder out, though the target still
    // counts as answered.
    if (value.status == Ok && value.value.type == ASN_OBJECT_ID) {
        addDevice(collector.devices,
                  {responder, formatObjectId(value.value.objectId.data(), value.value.objectId.size())});
    }
    state->answered = true;
    return 0;
}

std::string peerOf(const Target& target, int family) {
    const std::string port = std::to_string(effectivePort(SnmpPort));
    return family == AF_INET6 ? "udp6:[" + target.host + "]:" + port : "udp:" + target.host + ":" + port;
}

// A session for one target; texts live in the caller's strings until it is opened.
void* openDiscoverySession(const Target& target, int family, bool probe, std::chrono::milliseconds wait,
                           SessionState& state) {
    netsnmp_session session;
    snmp_sess_init(&session);
    std::string peer = peerOf(target, family);
    std::string community = "public";
    std::string emptyName;
    session.peername = peer.data();
    // net-snmp's own time-out only has to outlast our wait; we end the run ourselves.
    session.timeout = static_cast<long>(wait.count() + 1000) * 1000L;
    // A 3000 ms wait gives a timeout of 4,000,000 microseconds. With no retries, each target gets
    // exactly one request.
    session.retries = 0;
    session.callback = onAnswer;
    session.callback_magic = &state;
    if (target.broadcast) {
        session.flags |= SNMP_FLAGS_UDP_BROADCAST;
    }
    if (probe) {
        session.version = SNMP_VERSION_3;
        // Stops net-snmp from running its own engine ID discovery when the session opens, so the
        // only request sent is the probe below.
        session.flags |= SNMP_FLAGS_DONT_PROBE;
        session.securityModel = SNMP_SEC_MODEL_USM;
        session.securityLevel = SNMP_SEC_LEVEL_NOAUTH;
        session.securityName = emptyName.data();
        session.securityNameLen = 0;
    } else {
        session.version = SNMP_VERSION_1;
        session.community = reinterpret_cast<u_char*>(community.data());
        session.community_len = community.size();
    }
    return snmp_sess_open(&session);
}

netsnmp_pdu* discoveryRequest(bool probe) {
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    if (!pdu) {
        return nullptr;
    }
    if (probe) {
        // An unauthenticated request with an empty user and engine: every USM engine answers it with a
        // report that carries its engine ID.
        pdu->version = SNMP_VERSION_3;
        pdu->securityModel = SNMP_SEC_MODEL_USM;
        pdu->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
        pdu->securityName = strdup("");
        pdu->securityNameLen = 0;
    } else {
        // Asks for sysObjectID.0 with a null value, as a GET carries.
        snmp_add_null_var(pdu, SysObjectId, std::size(SysObjectId));
    }
    return pdu;
}

bool allAnswered(const std::vector<std::unique_ptr<SessionState>>& states) {
    return std::all_of(states.begin(), states.end(), [](const auto& state) {
        // A session that failed to open or send counts as done. A broadcast target never does,
        // since more answers may still come, so any broadcast target keeps the loop waiting until
        // the deadline.
        return !state->session || (!state->broadcast && state->answered);
    });
}

// Waits for answers until the time-out, or until every unicast target answered.
void collectAnswers(std::vector<std::unique_ptr<SessionState>>& states, Clock::time_point deadline) {
    while (!allAnswered(states)) {
        // The time left is recomputed on each pass, so poll never runs past the deadline however
        // often early answers wake it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        std::vector<pollfd> sockets;
        std::vector<SessionState*> owners;
        {
            const auto lock = lockNetSnmp();
            for (const auto& state : states) {
                const netsnmp_transport* transport =
                    state->session ? snmp_sess_transport(state->session) : nullptr;
                // Descriptors at or above FD_SETSIZE cannot go into the fd_set that snmp_sess_read
                // takes, so such sessions are not polled.
                if (transport && transport->sock >= 0 && transport->sock < FD_SETSIZE) {
                    sockets.push_back({transport->sock, POLLIN, 0});
                    owners.push_back(state.get());
                }
            }
        }
        if (sockets.empty()) {
            return;
        }
        // Polls without the net-snmp lock held. An EINTR result starts the loop again with the
        // time that is left.
        const int ready = poll(sockets.data(), sockets.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return;
        }
        const auto lock = lockNetSnmp();
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            if (sockets[i].revents & (POLLIN | POLLERR)) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(sockets[i].fd, &readable);
                // Reads the waiting datagram; net-snmp hands each answer to onAnswer with this
                // session's state.
                snmp_sess_read(owners[i]->session, &readable);
            }
        }
    }
}

// One round: a request to every target, answers collected into the collector.
void runRound(const std::vector<Target>& targets, int family, std::chrono::milliseconds wait,
              Collector& collector) {
    std::vector<std::unique_ptr<SessionState>> states;
    {
        const auto lock = lockNetSnmp();
        for (const Target& target : targets) {
            auto state = std::make_unique<SessionState>();
            state->collector = &collector;
            state->broadcast = target.broadcast;
            state->session = openDiscoverySession(target, family, collector.probe, wait, *state);
            netsnmp_pdu* request = state->session ? discoveryRequest(collector.probe) : nullptr;
            // A send result of 0 means failure: the PDU is still owned here and is freed, and the
            // null session left behind counts as done in allAnswered.
            if (request && snmp_sess_async_send(state->session, request, nullptr, nullptr) == 0) {
                snmp_free_pdu(request);
                snmp_sess_close(state->session);
                state->session = nullptr;
            }
            states.push_back(std::move(state));
        }
    }
    // The wait starts only after every request has been sent.
    collectAnswers(states, Clock::now() + wait);
    const auto lock = lockNetSnmp();
    // Sessions are closed only after collecting ends, because broadcast requests stay open to take
    // several answers.
    for (const auto& state : states) {
        if (state->session) {
            snmp_sess_close(state->session);
        }
    }
}

// Reads a fixed-size char field that may lack a terminating NUL, stopping at size bytes.
std::string boundedField(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

V3Settings v3SettingsOf(const QvSnmpV3Params& params) {
    V3Settings settings;
    settings.userName = boundedField(params.userName, sizeof params.userName);
    settings.authPassphrase = boundedField(params.authPassphrase, sizeof params.authPassphrase);
    settings.privPassphrase = boundedField(params.privPassphrase, sizeof params.privPassphrase);
    settings.contextName = boundedField(params.contextName, sizeof params.contextName);
    settings.securityLevel = params.securityLevel;
    settings.authProtocol = params.authProtocol;
    settings.privProtocol = params.privProtocol;
    return settings;
}

// SNMPv3: ask each engine that answered the probe, with the user's keys.
void askEngines(const std::vector<std::string>& engines, int family, const QvSnmpV3Params& params,
                std::int32_t timeoutMs, std::vector<FoundDevice>& devices) {
    RequestSettings settings;
    settings.familyCode = family == AF_INET6 ? FamilyIpv6 : FamilyIpv4;
    settings.port = SnmpPort;
    settings.version = VersionSnmpV3;
    settings.v3 = v3SettingsOf(params);
    settings.timeoutMs = timeoutMs;
    settings.retries = 0;
    const std::vector<ObjectId> objects{ObjectId(std::begin(SysObjectId), std::end(SysObjectId))};
    // Engines are asked one after another, each with the full timeoutMs, so this phase can last up
    // to the number of engines times timeoutMs.
    for (const std::string& engine : engines) {
        settings.host = engine;
        const GetResult result = getFirstValue(settings, objects);
        if (result.status == Ok && result.value.type == ASN_OBJECT_ID) {
            addDevice(devices,
                      {engine, formatObjectId(result.value.objectId.data(), result.value.objectId.size())});
        }
    }
}

} // namespace

std::int32_t discoverDevices(std::int32_t addressKind, std::int32_t version, const QvSnmpV3Params& params,
                             std::int32_t timeoutMs, std::vector<FoundDevice>& devices) {
    devices.clear();
    // Accepts only IPv4 or IPv6, SNMPv1 or v3, and a timeout from 0 to 60000 ms. Clearing devices
    // first means an error or an empty target list returns an empty list.
    if ((addressKind != AddressKindIpv4 && addressKind != AddressKindIpv6) ||
        (version != VersionSnmpV1 && version != VersionSnmpV3) || timeoutMs < 0 || timeoutMs > 60000) {
        return ErrorArgument;
    }
    const int family = addressKind == AddressKindIpv6 ? AF_INET6 : AF_INET;
    const std::vector<Target> targets = targetsFor(family);
    // Finding no interface or no resolvable host is not an error: the result is Ok with no
    // devices.
    if (targets.empty()) {
        return Ok;
    }
    Collector collector;
    collector.probe = version == VersionSnmpV3;
    // The round waits scaledTimeout(timeoutMs), while the SNMPv3 follow-up requests get timeoutMs
    // itself.
    runRound(targets, family, scaledTimeout(timeoutMs), collector);
    if (collector.probe) {
        askEngines(collector.engines, family, params, timeoutMs, devices);
    } else {
        devices = std::move(collector.devices);
    }
    return Ok;
}

} // namespace qvsnmp
