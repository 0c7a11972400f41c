#include "SnmpGet.h"

#include <algorithm>
#include <atomic>
#include <memory>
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

struct SessionCloser {
    void operator()(void* session) const {
        if (session)
            snmp_sess_close(session);
    }
};
using Session = std::unique_ptr<void, SessionCloser>;

Session openSession(const SnmpTarget& target) {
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
    return Session(snmp_sess_open(&settings));
}

// The value of an answered object, octets cut to maxBytes; nullopt for "no such object" and the end of
// the MIB.
std::optional<SnmpValue> valueOf(const netsnmp_variable_list* v, qsizetype maxBytes) {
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
    case ASN_OCTET_STR: {
        const auto length = static_cast<qsizetype>(v->val_len);
        value.isOctets = true;
        value.truncated = length > maxBytes;
        value.bytes = QByteArray(reinterpret_cast<const char*>(v->val.string), std::min(length, maxBytes));
        break;
    }
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        return std::nullopt;
    default:
        break; // a type the reader does not use
    }
    return value;
}

std::vector<oid> parsedOid(const QByteArray& text) {
    oid name[MAX_OID_LEN];
    size_t length = MAX_OID_LEN;
    const QByteArray absolute = text.startsWith('.') ? text : '.' + text;
    if (!read_objid(absolute.constData(), name, &length))
        return {};
    return std::vector<oid>(name, name + length);
}

// One column being walked: where it starts and the last object read in it.
struct Cursor {
    QByteArray column;
    std::vector<oid> prefix;
    std::vector<oid> last;
};

bool within(const netsnmp_variable_list* v, const std::vector<oid>& prefix) {
    return v->name_length > prefix.size() &&
           snmp_oid_compare(v->name, prefix.size(), prefix.data(), prefix.size()) == 0;
}

} // namespace

std::optional<QHash<QByteArray, SnmpValue>> snmpGet(const SnmpTarget& target, const QList<QByteArray>& oids,
                                                    const std::atomic<bool>* stop) {
    const Session owned = openSession(target);
    void* session = owned.get();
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
                const std::optional<SnmpValue> value = valueOf(v, 65536);
                if (!value || (!value->isNumber && !value->isOctets))
                    continue; // no such object, or a type we do not read
                values.insert(dotted(v->name, v->name_length), *value);
            }
        }
        snmp_free_pdu(response);
        answer = values;
        break;
    }
    if (request)
        snmp_free_pdu(request);
    return answer;
}

std::optional<TableColumns> snmpWalkColumns(const SnmpTarget& target, const QList<QByteArray>& columns,
                                            const WalkLimits& limits, const std::atomic<bool>* stop) {
    // The session first: it initialises net-snmp, which parsing an object identifier needs.
    const Session owned = openSession(target);
    void* session = owned.get();
    std::vector<Cursor> cursors;
    for (const QByteArray& column : columns) {
        std::vector<oid> prefix = parsedOid(column);
        if (!prefix.empty())
            cursors.push_back({column, prefix, prefix});
    }
    if (!session || cursors.empty())
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limits.budget;
    std::optional<TableColumns> found;
    // Each round reads one row of every open column or ends one column: bounded even for an agent that
    // answers every request with an error.
    // Each round reads one row of every open column or ends one column: bounded even for an agent that
    // answers every request with an error; the time budget bounds an agent that falls silent. After a "too
    // big" answer (or silence) the columns go one at a time, so that one column of huge values ends alone.
    const qsizetype rounds = 2 * (limits.maxRowsPerColumn + static_cast<qsizetype>(cursors.size())) + 1;
    bool oneAtATime = false;
    int silences = 0;
    for (qsizetype round = 0; round < rounds && !cursors.empty(); ++round) {
        if ((stop && stop->load()) || std::chrono::steady_clock::now() > deadline)
            break;
        const std::size_t asking = oneAtATime ? 1 : cursors.size();
        netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GETNEXT);
        for (std::size_t i = 0; i < asking; ++i)
            snmp_add_null_var(request, cursors[i].last.data(), cursors[i].last.size());
        netsnmp_pdu* response = exchange(session, request, stop);
        silences += response ? 0 : 1;
        if (!response && ((!found && silences >= 2) || (stop && stop->load())))
            break; // nobody there
        if (!response) {
            // An agent that answered before and now stays silent could not send this answer (a value too big
            // for a datagram): as for "too big", one column at a time, and a column it cannot send ends.
            if (asking > 1)
                oneAtATime = true;
            else
                cursors.erase(cursors.begin());
            continue;
        }
        if (!found)
            found.emplace();
        if (response->errstat != SNMP_ERR_NOERROR) {
            // SNMPv1 names the object it could not go past (the end of its MIB): that column ends, the others
            // are asked again.
            const long status = response->errstat;
            const long index = response->errindex;
            snmp_free_pdu(response);
            if (status != SNMP_ERR_TOOBIG && index >= 1 && index <= static_cast<long>(asking))
                cursors.erase(cursors.begin() + (index - 1));
            else if (asking > 1)
                oneAtATime = true;
            else
                cursors.erase(cursors.begin());
            continue;
        }
        std::vector<bool> ended(asking, false);
        const netsnmp_variable_list* v = response->variables;
        for (std::size_t i = 0; i < asking; ++i, v = v ? v->next_variable : nullptr) {
            Cursor& cursor = cursors[i];
            QList<std::pair<QByteArray, SnmpValue>>& rows = (*found)[cursor.column];
            const std::optional<SnmpValue> value = v ? valueOf(v, limits.maxValueBytes) : std::nullopt;
            const bool forward =
                v && snmp_oid_compare(v->name, v->name_length, cursor.last.data(), cursor.last.size()) > 0;
            if (!value || !within(v, cursor.prefix) || !forward || rows.size() >= limits.maxRowsPerColumn) {
                ended[i] = true;
                continue;
            }
            rows.append(
                {dotted(v->name + cursor.prefix.size(), v->name_length - cursor.prefix.size()), *value});
            cursor.last.assign(v->name, v->name + v->name_length);
        }
        snmp_free_pdu(response);
        for (std::size_t i = asking; i-- > 0;) {
            if (ended[i])
                cursors.erase(cursors.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return found;
}

} // namespace qvsrm
