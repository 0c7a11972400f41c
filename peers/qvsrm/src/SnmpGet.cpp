#include "SnmpGet.h"

#include <atomic>
#include <mutex>
#include <sys/select.h>

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace qvsrm {
namespace {

std::mutex& netSnmpMutex() {
    static std::mutex mutex;
    return mutex;
}

// net-snmp's process-wide set-up, once; reads no configuration or MIB files of the system.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, "");
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
        netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        // Failures are reported through results; net-snmp's own messages would only clutter the host's
        // output.
        netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
        init_snmp("qvsrm");
    });
}

QByteArray dotted(const oid* name, size_t length) {
    QByteArray text;
    for (size_t i = 0; i < length; ++i) {
        if (i > 0)
            text += '.';
        text += QByteArray::number(static_cast<qulonglong>(name[i]));
    }
    return text;
}

struct Pending {
    bool done = false;
    netsnmp_pdu* response = nullptr;
};

int receive(int operation, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
    auto* pending = static_cast<Pending*>(magic);
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu)
        pending->response = snmp_clone_pdu(pdu);
    pending->done = true;
    return 1;
}

// One request and its answer (null: none in time, or the caller stopped). Waits in short slices so that a
// stop request ends the wait at once instead of after the time-out.
netsnmp_pdu* exchange(void* session, netsnmp_pdu* request, const std::atomic<bool>* stop) {
    Pending pending;
    if (snmp_sess_async_send(session, request, receive, &pending) == 0) {
        snmp_free_pdu(request);
        return nullptr;
    }
    while (!pending.done && !(stop && stop->load())) {
        int descriptors = 0;
        int block = 1;
        fd_set readable;
        FD_ZERO(&readable);
        timeval wait{0, 100000};
        timeval until{0, 0};
        snmp_sess_select_info(session, &descriptors, &readable, &until, &block);
        if (!block &&
            (until.tv_sec < wait.tv_sec || (until.tv_sec == wait.tv_sec && until.tv_usec < wait.tv_usec)))
            wait = until;
        const int ready = select(descriptors, &readable, nullptr, nullptr, &wait);
        if (ready > 0)
            snmp_sess_read(session, &readable);
        else if (ready == 0)
            snmp_sess_timeout(session);
    }
    return pending.response;
}

} // namespace

std::optional<QHash<QByteArray, SnmpValue>> snmpGet(const SnmpTarget& target, const QList<QByteArray>& oids,
                                                    const std::atomic<bool>* stop) {
    std::unique_lock lock(netSnmpMutex());
    initialiseOnce();
    netsnmp_session settings;
    snmp_sess_init(&settings);
    QByteArray peer = "udp:" + target.host + ':' + QByteArray::number(target.port);
    settings.peername = peer.data();
    settings.version = SNMP_VERSION_1;
    QByteArray community = target.community;
    settings.community = reinterpret_cast<u_char*>(community.data());
    settings.community_len = static_cast<size_t>(community.size());
    settings.timeout = static_cast<long>(target.timeout.count()) * 1000;
    settings.retries = target.retries;
    void* session = snmp_sess_open(&settings);
    lock.unlock();
    if (!session)
        return std::nullopt;

    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    for (const QByteArray& text : oids) {
        oid name[MAX_OID_LEN];
        size_t length = MAX_OID_LEN;
        const QByteArray absolute = text.startsWith('.') ? text : '.' + text;
        if (read_objid(absolute.constData(), name, &length))
            snmp_add_null_var(request, name, length);
    }
    std::optional<QHash<QByteArray, SnmpValue>> answer;
    // An SNMPv1 agent answers a GET with a missing object by an error naming it: drop it and ask again.
    for (int round = 0; round < oids.size() + 1 && request; ++round) {
        netsnmp_pdu* response = exchange(session, snmp_clone_pdu(request), stop);
        if (!response)
            break;
        if (response->errstat == SNMP_ERR_NOSUCHNAME && response->errindex > 0) {
            netsnmp_pdu* smaller = snmp_pdu_create(SNMP_MSG_GET);
            long index = 1;
            for (netsnmp_variable_list* v = request->variables; v; v = v->next_variable, ++index) {
                if (index != response->errindex)
                    snmp_add_null_var(smaller, v->name, v->name_length);
            }
            snmp_free_pdu(response);
            snmp_free_pdu(request);
            request = smaller->variables ? smaller : nullptr;
            if (!request) {
                snmp_free_pdu(smaller);
                answer.emplace();
            }
            continue;
        }
        QHash<QByteArray, SnmpValue> values;
        if (response->errstat == SNMP_ERR_NOERROR) {
            for (netsnmp_variable_list* v = response->variables; v; v = v->next_variable) {
                SnmpValue value;
                switch (v->type) {
                case ASN_INTEGER:
                    value.isNumber = true;
                    value.number = *v->val.integer;
                    break;
                case ASN_GAUGE:
                case ASN_COUNTER:
                case ASN_TIMETICKS:
                    value.isNumber = true;
                    value.number = static_cast<qint64>(static_cast<std::uint32_t>(*v->val.integer));
                    break;
                case ASN_OCTET_STR:
                    value.bytes = QByteArray(reinterpret_cast<const char*>(v->val.string),
                                             static_cast<qsizetype>(v->val_len));
                    break;
                default:
                    continue; // no such object, or a type we do not read
                }
                values.insert(dotted(v->name, v->name_length), value);
            }
        }
        snmp_free_pdu(response);
        answer = values;
        break;
    }
    if (request)
        snmp_free_pdu(request);
    snmp_sess_close(session);
    return answer;
}

} // namespace qvsrm
