/*
 * Runs one net-snmp agent on a thread of its own that answers SNMP for the simulated printer from
 * the PrinterModel state. start launches run, which sets net-snmp up in a private folder and
 * reports back through a promise before it serves, so start returns only once the agent listens or
 * has failed. serveMib answers every GET and GETNEXT from a MIB built from one read of the state,
 * and checkAccess hands every access decision to admits. The global runningAgent pointer links
 * these net-snmp callbacks to the object, and moveTo passes a new address to the agent thread
 * under moveMutex_ and waits for serveMoveRequest to answer.
 */
#include "SnmpAgent.h"

#include "PrinterMib.h"
#include "StateCommands.h"
#include "StatusObjects.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QTemporaryDir>
#include <future>
#include <memory>

// net-snmp's headers are C and use old-style casts and variadic macros.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/agent/net-snmp-agent-includes.h>
#include <net-snmp/agent/agent_callbacks.h>
#include <net-snmp/library/vacm.h>
// clang-format on

namespace printersim {
namespace {

constexpr char AppName[] = "printersim";

// net-snmp's callbacks carry no usable context (it frees their arguments at shutdown), so the one agent of
// the process is found here.
std::atomic<SnmpAgent*> runningAgent{nullptr};

// The folder net-snmp may use for configuration and persistent files: never the system's.
QByteArray privateFolder() {
    // Created once per process on the first call; if it cannot be made its path is empty, which
    // start checks.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/printersim-snmp-XXXXXX"));
    return folder.path().toLocal8Bit();
}

// Empty parts are skipped, so a leading or doubled dot does no harm: ".1.3.6" gives {1, 3, 6}. A
// part that toULong cannot read becomes 0.
std::vector<oid> parseOid(const char* dotted) {
    std::vector<oid> parts;
    for (const QByteArray& part : QByteArray(dotted).split('.')) {
        if (!part.isEmpty())
            parts.push_back(static_cast<oid>(part.toULong()));
    }
    return parts;
}

// A MibValue keeps its data as text and is converted here by its type: numbers are parsed from
// that text, with 0 when it does not parse, an object ID is read as a dotted string, and an octet
// string is sent byte for byte.
void setValue(netsnmp_variable_list* variable, const MibValue& value) {
    using ValueType = SnmpAgent::ValueType;
    switch (value.type) {
    case ValueType::Integer: {
        const long number = value.data.toLong();
        snmp_set_var_typed_value(variable, ASN_INTEGER, &number, sizeof number);
        break;
    }
    case ValueType::Gauge:
    case ValueType::Counter:
    case ValueType::TimeTicks: {
        const u_long number = value.data.toULong();
        const u_char type = value.type == ValueType::Gauge     ? ASN_GAUGE
                            : value.type == ValueType::Counter ? ASN_COUNTER
                                                               : ASN_TIMETICKS;
        snmp_set_var_typed_value(variable, type, &number, sizeof number);
        break;
    }
    case ValueType::ObjectId: {
        const std::vector<oid> id = parseOid(value.data.constData());
        snmp_set_var_typed_value(variable, ASN_OBJECT_ID, id.data(), id.size() * sizeof(oid));
        break;
    }
    case ValueType::OctetString:
        snmp_set_var_typed_value(variable, ASN_OCTET_STR, value.data.constData(),
                                 static_cast<size_t>(value.data.size()));
        break;
    }
}

MibOid mibOidOf(const oid* name, size_t length) {
    return MibOid(name, name + length);
}

// GET and GETNEXT (GETBULK arrives as repeated GETNEXTs) of the whole MIB, built from the printer's state
// as it is at this request: one state, whatever view of it is asked.
int serveMib(netsnmp_mib_handler*, netsnmp_handler_registration*, netsnmp_agent_request_info* info,
             netsnmp_request_info* requests) {
    // The handler is registered read-only, so other modes get no error and no change.
    if (info->mode != MODE_GET && info->mode != MODE_GETNEXT)
        return SNMP_ERR_NOERROR;
    SnmpAgent* agent = runningAgent.load();
    if (!agent)
        return SNMP_ERR_GENERR;
    // The MIB and the fault setting come from a single read of the state, so every variable in one
    // request sees the same printer even while other threads change it.
    const auto [tree, fault] = agent->model().read([upTime = agent->upTime()](const PrinterState& state) {
        return std::pair{buildPrinterMib(state, upTime), state.statusItems.snmpFault};
    });
    for (netsnmp_request_info* request = requests; request; request = request->next) {
        netsnmp_variable_list* asked = request->requestvb;
        const MibOid name = mibOidOf(asked->name, asked->name_length);
        if (info->mode == MODE_GET) {
            // A missing object gives noSuchInstance for that variable alone; the loop goes on with
            // the others in the request.
            if (const std::optional<MibValue> value = mibGet(tree, name))
                setValue(asked, *value);
            else
                netsnmp_set_request_error(info, request, SNMP_NOSUCHINSTANCE);
            continue;
        }
        // Nothing set: the agent goes on past this subtree, which is the end of the MIB.
        if (const auto next = mibGetNext(tree, name, fault)) {
            const std::vector<oid> nextName(next->first.begin(), next->first.end());
            snmp_set_var_objid(asked, nextName.data(), nextName.size());
            setValue(asked, next->second);
        }
    }
    return SNMP_ERR_NOERROR;
}

// Access control in place of VACM's, called after it: the printer's own rule decides. A request it must not
// answer is dropped without a reply.
int checkAccess(int, int, void* serverArgument, void*) {
    // Returns success in every case; the decision travels in errorcode, where VACM_NOSUCHCONTEXT
    // refuses the request.
    auto* parameters = static_cast<view_parameters*>(serverArgument);
    const SnmpAgent* agent = runningAgent.load();
    const netsnmp_pdu* pdu = parameters->pdu;
    // A PDU without a community or security name gives an empty text instead of a read through a
    // null pointer.
    const QByteArray community(reinterpret_cast<const char*>(pdu->community),
                               pdu->community ? static_cast<qsizetype>(pdu->community_len) : 0);
    const QByteArray securityName(pdu->securityName,
                                  pdu->securityName ? static_cast<qsizetype>(pdu->securityNameLen) : 0);
    const bool admitted = agent && agent->admits(pdu->version, community, securityName, pdu->securityLevel);
    parameters->errorcode = admitted ? 0 : VACM_NOSUCHCONTEXT;
    return SNMPERR_SUCCESS;
}

// The createUser line wraps each value in double quotes, so a quote, a backslash or a line break
// in a value would end it early or split the line; an empty value is refused too.
bool safeForConfigLine(const QByteArray& text) {
    return !text.isEmpty() && !text.contains('"') && !text.contains('\\') && !text.contains('\n') &&
           !text.contains('\r');
}

} // namespace

// The objects of the printer: identity, then the status objects a status monitor polls.
const QList<SnmpAgent::ServedObject>& SnmpAgent::servedObjects() {
    // Built once: the three identity objects, followed by every object statusObjects returns.
    static const QList<ServedObject> objects =
        QList<ServedObject>{
            {"sysObjectID", "1.3.6.1.2.1.1.2.0", ValueType::ObjectId,
             [](const PrinterState& state) { return state.sysObjectId; }},
            {"ifPhysAddress.1", "1.3.6.1.2.1.2.2.1.6.1", ValueType::OctetString,
             [](const PrinterState& state) { return state.macFails ? QByteArray() : state.macAddress; }},
            {"deviceId", "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202", ValueType::OctetString,
             [](const PrinterState& state) { return deviceIdOf(state); }},
        } +
        statusObjects();
    return objects;
}

SnmpAgent::SnmpAgent(PrinterModel& model, QHostAddress address, quint16 port)
    : model_(model), address_(std::move(address)), port_(port) {}

SnmpAgent::~SnmpAgent() {
    // The agent loop checks stop_ once per pass, so the join waits for at most about one 100 ms
    // poll.
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

bool SnmpAgent::admits(long version, const QByteArray& community, const QByteArray& securityName,
                       int securityLevel) const {
    // While down_ is set every request is refused, whatever its version or credentials.
    if (down_.load())
        return false;
    const SnmpAccess access = model_.read([](const PrinterState& state) { return state.snmpAccess; });
    // Version 3 needs the configured user with both authentication and privacy, and versions 1 and
    // 2c need the community "public". So Both admits all three versions, V1Only versions 1 and 2c,
    // V3Only version 3, and Off none.
    if (version == SNMP_VERSION_3) {
        return (access == SnmpAccess::Both || access == SnmpAccess::V3Only) && securityName == v3User_ &&
               securityLevel == SNMP_SEC_LEVEL_AUTHPRIV;
    }
    if (version == SNMP_VERSION_1 || version == SNMP_VERSION_2c)
        return (access == SnmpAccess::Both || access == SnmpAccess::V1Only) && community == "public";
    return false;
}

QString SnmpAgent::start() {
    // net-snmp's callbacks find the agent only through runningAgent, so a second agent is refused.
    if (runningAgent.load())
        return QStringLiteral("one SNMP agent per process");
    const QByteArray folder = privateFolder();
    if (folder.isEmpty())
        return QStringLiteral("no temporary folder");
    configFolder_ = folder;
    // Read no system configuration or MIB file, and write nothing outside our own folder.
    qputenv("SNMP_PERSISTENT_DIR", folder);
    qputenv("SNMPCONFPATH", folder);
    qputenv("MIBDIRS", folder);
    qputenv("MIBS", "");
    const QByteArray ports = portsFor(address_);
    std::promise<QString> startup;
    std::future<QString> started = startup.get_future();
    // std::function needs a copyable callable and a promise can only be moved, so the promise is
    // shared through a pointer.
    auto promise = std::make_shared<std::promise<QString>>(std::move(startup));
    thread_ = std::thread(
        [this, ports, promise] { run(ports, [promise](QString error) { promise->set_value(error); }); });
    // Blocks until run calls started, which it does once on each path: with an empty text once it
    // listens, or with the reason it gave up.
    return started.get();
}

QByteArray SnmpAgent::portsFor(const QHostAddress& address) const {
    const QByteArray host = address.protocol() == QAbstractSocket::IPv6Protocol
                                ? "udp6:[" + address.toString().toLatin1() + "]"
                                : "udp:" + address.toString().toLatin1();
    return host + ':' + QByteArray::number(port_);
}

QString SnmpAgent::moveTo(const QHostAddress& address) {
    if (!thread_.joinable())
        return QStringLiteral("the agent does not run");
    std::future<QString> done;
    {
        const std::lock_guard lock(moveMutex_);
        moveToPorts_ = portsFor(address);
        moved_ = std::make_shared<std::promise<QString>>();
        done = moved_->get_future();
    }
    // The agent thread looks for a request on every pass of its loop, which waits at most 100 ms,
    // so ten seconds leaves ample room.
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return QStringLiteral("the agent did not move");
    return done.get();
}

// On the agent thread: close the old port, open the new one.
void SnmpAgent::serveMoveRequest() {
    QByteArray ports;
    std::shared_ptr<std::promise<QString>> moved;
    {
        const std::lock_guard lock(moveMutex_);
        if (!moved_)
            return;
        // Both fields are cleared under the lock, so each request is served only once.
        ports = std::exchange(moveToPorts_, QByteArray());
        moved = std::exchange(moved_, nullptr);
    }
    // The old listening port is closed before the new port string is set and opened; the promise
    // gets an empty text on success.
    shutdown_master_agent();
    netsnmp_ds_set_string(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_PORTS, ports.constData());
    moved->set_value(init_master_agent() == 0
                         ? QString()
                         : QStringLiteral("cannot listen on %1").arg(QString::fromLatin1(ports)));
}

// One handler for everything under 1.3.6.1: the MIB is built per request, so tables may change their rows.
bool SnmpAgent::registerObjects() {
    const std::vector<oid> root{1, 3, 6, 1};
    netsnmp_handler_registration* registration =
        netsnmp_create_handler_registration(AppName, serveMib, root.data(), root.size(), HANDLER_CAN_RONLY);
    return registration && netsnmp_register_handler(registration) == MIB_REGISTERED_OK;
}

std::chrono::milliseconds SnmpAgent::upTime() const {
    // Measured on the steady clock, so a change of the wall clock does not change the uptime
    // passed to buildPrinterMib.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
}

void SnmpAgent::run(const QByteArray& ports, std::function<void(QString)> started) {
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_NO_ROOT_ACCESS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_MASTER, 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_string(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_PORTS, ports.constData());
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR, configFolder_.constData());
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, configFolder_.constData());
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, configFolder_.constData());
    // Errors on stderr; not every request.
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_STDERR, LOG_ERR);
    // Set before any net-snmp callback can run; the Forget guard clears it on every return from
    // run, the early failures included.
    runningAgent.store(this);
    struct Forget {
        ~Forget() { runningAgent.store(nullptr); }
    } forgetOnExit;

    const tavo::SnmpV3Credentials credentials = tavo::snmpV3Credentials();
    // Stored before the checks; admits compares each request's security name with it.
    v3User_ = credentials.userName;
    // Passphrases shorter than 8 characters are refused here, as SNMPv3's user-based security
    // model requires at least 8.
    if (!safeForConfigLine(credentials.userName) || !safeForConfigLine(credentials.authPassphrase) ||
        !safeForConfigLine(credentials.privPassphrase) || credentials.authPassphrase.size() < 8 ||
        credentials.privPassphrase.size() < 8) {
        started(QStringLiteral("the SNMPv3 settings hold characters or lengths the agent cannot use"));
        return;
    }
    // The firmware's user, authPriv with SHA and AES (the only combination the printer offers).
    const QByteArray createUser = "createUser \"" + credentials.userName + "\" SHA \"" +
                                  credentials.authPassphrase + "\" AES \"" + credentials.privPassphrase +
                                  "\"";
    init_agent(AppName);
    if (!registerObjects()) {
        started(QStringLiteral("cannot register the printer's objects"));
        return;
    }
    // All three check stages get the same callback, so the initial, per-variable and subtree
    // checks follow one rule.
    for (const int minor :
         {SNMPD_CALLBACK_ACM_CHECK_INITIAL, SNMPD_CALLBACK_ACM_CHECK, SNMPD_CALLBACK_ACM_CHECK_SUBTREE})
        netsnmp_register_callback(SNMP_CALLBACK_APPLICATION, minor, checkAccess, nullptr,
                                  NETSNMP_CALLBACK_LOWEST_PRIORITY);
    // Remembered before init_snmp, which reads it like a line of a configuration file and creates
    // the v3 user; the copy supplies the non-const pointer the call takes.
    netsnmp_config_remember(QByteArray(createUser).data());
    init_snmp(AppName);
    // On failure the library is shut down before the reason is reported, and runningAgent is
    // cleared as run returns.
    if (init_master_agent() != 0) {
        snmp_shutdown(AppName);
        started(QStringLiteral("cannot listen on %1").arg(QString::fromLatin1(ports)));
        return;
    }
    started(QString());

    while (!stop_.load()) {
        serveMoveRequest();
        int descriptors = 0;
        int block = 0;
        fd_set readable;
        FD_ZERO(&readable);
        // The wait is capped at 100 ms even when snmp_select_info asks for longer, so stop_ and
        // move requests are noticed within about that time.
        timeval wait{0, 100000};
        snmp_select_info(&descriptors, &readable, &wait, &block);
        if (wait.tv_sec > 0 || wait.tv_usec > 100000)
            wait = {0, 100000};
        // A select error, such as an interrupted call, neither reads nor runs timeouts, and the
        // loop simply goes round again.
        const int ready = select(descriptors, &readable, nullptr, nullptr, &wait);
        if (ready > 0)
            snmp_read(&readable);
        else if (ready == 0)
            snmp_timeout();
        run_alarms();
        netsnmp_check_outstanding_agent_requests();
    }
    shutdown_master_agent();
    snmp_shutdown(AppName);
}

} // namespace printersim
