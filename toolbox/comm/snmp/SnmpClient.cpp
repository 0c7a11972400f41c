#include "toolbox/comm/snmp/SnmpClient.h"

#include "QvSnmpApi.h"
#include "platform/AnsiCodec.h"
#include "platform/Secrets.h"
#include "toolbox/comm/snmp/QvSnmpLoader.h"
#include "toolbox/comm/snmp/SnmpObjects.h"

#include <atomic>
#include <netdb.h>
#include <string.h>
#include <sys/socket.h>

namespace tavo::toolbox {

class SnmpLibrary {
public:
    std::unique_ptr<SharedLibrary> library;
    qvsnmp::CreateGetDataFn createGetData = nullptr;
    qvsnmp::CreatePduListFn createPduList = nullptr;
};

namespace {

constexpr int VersionUnknown = -1;
constexpr int SnmpPort = 161;
constexpr int RequestTimeoutMs = 3000;
constexpr int RequestRetries = 1;
constexpr qsizetype MaxHostBytes = 1023;
constexpr std::size_t NumericHostBytes = 256;

// Shared by every request of the process; atomic so that threads never race on it.
std::atomic<int> versionState{VersionUnknown};

struct GetDataDeleter {
    void operator()(IPmcGetData* object) const { object->Release(); }
};
using GetData = std::unique_ptr<IPmcGetData, GetDataDeleter>;

std::shared_ptr<const SnmpLibrary> OpenLibrary() {
    auto bound = std::make_shared<SnmpLibrary>();
    const QString path = ProgramFolder() + QLatin1Char('/') + QLatin1String(QvSnmpLibraryName);
    bound->library = SharedLibrary::Open(path.toLocal8Bit());
    if (!bound->library) {
        return nullptr;
    }
    bound->createGetData = bound->library->Bind<qvsnmp::CreateGetDataFn>("pmc_create_get_data");
    bound->createPduList = bound->library->Bind<qvsnmp::CreatePduListFn>("pms_create_pdu_list");
    if (!bound->createGetData || !bound->createPduList) {
        return nullptr;
    }
    return bound;
}

// Opened once for the process and kept (the library is never unloaded anyway): opening it anew for every
// request took the loader's process-wide lock three times a job.
std::shared_ptr<const SnmpLibrary> LoadLibrary() {
    static const std::shared_ptr<const SnmpLibrary> loaded = OpenLibrary();
    return loaded;
}

// The numeric form of host and its family code (4 IPv6, 1 anything else, also when it does not resolve).
std::pair<QByteArray, int> NumericForm(const QByteArray& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found) {
        return {host, qvsnmp::FamilyIpv4};
    }
    const int family = found->ai_family == AF_INET6 ? qvsnmp::FamilyIpv6 : qvsnmp::FamilyIpv4;
    char numeric[NumericHostBytes] = {};
    const bool converted = getnameinfo(found->ai_addr, found->ai_addrlen, numeric, sizeof numeric, nullptr, 0,
                                       NI_NUMERICHOST) == 0;
    freeaddrinfo(found);
    return {converted ? QByteArray(numeric) : host, family};
}

// Turns the state from -1 to 0 on first use; the version a request uses is the state after that.
int VersionForRequest() {
    int expected = VersionUnknown;
    versionState.compare_exchange_strong(expected, qvsnmp::VersionSnmpV1);
    return versionState.load();
}

// 0 becomes 2 and 2 becomes 0, unless another request flipped it meanwhile.
void FlipVersion(int used) {
    const int other = used == qvsnmp::VersionSnmpV3 ? qvsnmp::VersionSnmpV1 : qvsnmp::VersionSnmpV3;
    versionState.compare_exchange_strong(used, other);
}

// The library's status of the fetch.
std::int32_t Fetch(IPmcGetData& object, QByteArray* bytes, int* integer) {
    if (bytes) {
        unsigned char buffer[qvsnmp::ValueBufferSize] = {};
        const std::int32_t status = object.GetValueBytes(buffer);
        if (status == qvsnmp::Ok) {
            *bytes = QByteArray(reinterpret_cast<const char*>(buffer), sizeof buffer);
        }
        return status;
    }
    std::int32_t value = 0;
    const std::int32_t status = object.GetValueInteger(&value);
    if (status == qvsnmp::Ok) {
        *integer = value;
    }
    return status;
}

} // namespace

std::unique_ptr<SnmpClient> SnmpClient::Create(const QString& host, const QString& community) {
    const QByteArray hostText = toAnsi(host);
    if (hostText.size() > MaxHostBytes) {
        return nullptr;
    }
    std::shared_ptr<const SnmpLibrary> library = LoadLibrary();
    if (!library) {
        return nullptr;
    }
    std::unique_ptr<SnmpClient> client(new SnmpClient());
    client->library_ = std::move(library);
    std::tie(client->host_, client->familyCode_) = NumericForm(hostText);
    client->community_ = community.isEmpty() ? QByteArray(DefaultSnmpCommunity) : toAnsi(community);
    return client;
}

SnmpClient::~SnmpClient() = default;

int SnmpClient::VersionState() {
    return versionState.load();
}

void SnmpClient::SetVersionState(int state) {
    versionState.store(state);
}

SnmpClient::Outcome SnmpClient::TryGet(QByteArray* bytes, int* integer, const QByteArray& oid,
                                       int& versionUsed) const {
    std::int32_t status = 0;
    const GetData object(library_->createGetData(&status));
    if (!object) {
        return Outcome::Failed;
    }
    // The state is read once, so the community and the version agree even when another thread flips it.
    versionUsed = VersionForRequest();
    if (versionUsed != qvsnmp::VersionSnmpV3) {
        object->SetCommunity(community_.constData());
    }
    const SnmpV3Credentials v3 = snmpV3Credentials();
    if (object->Open(host_.constData(), familyCode_, SnmpPort, versionUsed, v3.userName.constData(),
                     v3.securityLevel, v3.authProtocol, v3.privProtocol, v3.authPassphrase.constData(),
                     v3.privPassphrase.constData(), "", RequestTimeoutMs, RequestRetries, 0) != qvsnmp::Ok) {
        return Outcome::Failed;
    }
    if (object->AddObject(oid.constData(), 0) != qvsnmp::Ok) {
        return Outcome::Failed;
    }
    switch (Fetch(*object, bytes, integer)) {
    case qvsnmp::Ok:
        return Outcome::Succeeded;
    case qvsnmp::ErrorValueType:
    case qvsnmp::ErrorValueSize:
        return Outcome::ValueUnfit;
    default:
        return Outcome::FetchFailed;
    }
}

bool SnmpClient::Get(QByteArray* bytes, int* integer, const QByteArray& oid) {
    if ((bytes == nullptr) == (integer == nullptr)) {
        return false;
    }
    int versionUsed = VersionUnknown;
    const Outcome first = TryGet(bytes, integer, oid, versionUsed);
    if (first != Outcome::FetchFailed) {
        return first == Outcome::Succeeded;
    }
    // Only the first try flips, and the flipped state stays for later requests. A value that came back in
    // the wrong shape was answered, so it never flips the version.
    FlipVersion(versionUsed);
    return TryGet(bytes, integer, oid, versionUsed) == Outcome::Succeeded;
}

} // namespace tavo::toolbox
