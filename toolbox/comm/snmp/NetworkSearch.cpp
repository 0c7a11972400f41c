/*
 * Finds SNMP printers on the local network through the QVSNMP library's discovery entry points.
 * SearchNetworkPrinters opens a NetworkSearch, which loads the library, binds five functions and
 * initialises one search handle. It then runs SNMPv1 and SNMPv3 searches for each address family
 * that an up, non-loopback Ethernet interface carries. Each search appends devices whose
 * sysObjectID matches the supported printer and whose address is not listed yet, so on a duplicate
 * address the earlier search's entry is kept. The handle is released and the library closed when
 * the NetworkSearch goes out of scope.
 */
#include "toolbox/comm/snmp/NetworkSearch.h"

#include "platform/AnsiCodec.h"
#include "platform/Secrets.h"
#include "toolbox/comm/snmp/QvSnmpLoader.h"
#include "toolbox/comm/snmp/SnmpObjects.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <string.h>
#include <sys/socket.h>

namespace tavo::toolbox {
namespace {

constexpr std::int32_t SearchTimeoutMs = 1000;

// The library from the program's folder; the loader's own search when it is not there.
std::unique_ptr<SharedLibrary> OpenLibrary() {
    // Tried first is the library beside the program. Only when that dlopen fails is the bare name
    // handed to the loader's own search paths.
    const QString beside = ProgramFolder() + QLatin1Char('/') + QLatin1String(QvSnmpLibraryName);
    std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(beside.toLocal8Bit());
    return library ? std::move(library) : SharedLibrary::Open(QvSnmpLibraryName);
}

void CopyField(char* field, std::size_t size, const QByteArray& text) {
    // Copies at most size - 1 bytes. The block was zeroed beforehand, so the last byte stays a
    // terminator and longer text is cut short.
    std::strncpy(field, text.constData(), size - 1);
}

QvSnmpV3Params V3Block() {
    const SnmpV3Credentials v3 = snmpV3Credentials();
    QvSnmpV3Params block{};
    CopyField(block.userName, sizeof block.userName, v3.userName);
    block.securityLevel = v3.securityLevel;
    block.authProtocol = v3.authProtocol;
    block.privProtocol = v3.privProtocol;
    CopyField(block.authPassphrase, sizeof block.authPassphrase, v3.authPassphrase);
    CopyField(block.privPassphrase, sizeof block.privPassphrase, v3.privPassphrase);
    return block;
}

bool Listed(const NetworkPrinterList& networkList, const QString& address) {
    return std::any_of(networkList.cbegin(), networkList.cend(),
                       [&](const NetworkPrinterEntry& entry) { return entry.address == address; });
}

QString BoundedText(const char* buffer, std::size_t size) {
    // strnlen stops at size, so a buffer the library filled without a terminator still gives at
    // most size characters.
    return fromAnsi(QByteArrayView(buffer, static_cast<qsizetype>(strnlen(buffer, size))));
}

} // namespace

AddressFamilies AddressFamiliesOfEthernet(const QList<InterfaceAddress>& addresses) {
    AddressFamilies families;
    for (const InterfaceAddress& address : addresses) {
        // An interface with no AF_PACKET entry has hardware type 0, which never equals
        // ARPHRD_ETHER, so its addresses are skipped.
        if (!address.up || address.loopback || address.hardwareType != ARPHRD_ETHER) {
            continue;
        }
        families.ipv4 = families.ipv4 || address.family == AF_INET;
        families.ipv6 = families.ipv6 || address.family == AF_INET6;
    }
    return families;
}

AddressFamilies SearchableAddressFamilies() {
    if (!qEnvironmentVariableIsEmpty("QVSNMP_DISCOVERY_HOSTS")) {
        return AddressFamilies{true, true};
    }
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, both flags stay false. SearchNetworkPrinters then runs
    // no search but still reports true.
    if (getifaddrs(&list) != 0) {
        return {};
    }
    // The link-layer entries (AF_PACKET) carry each interface's hardware type.
    QHash<QString, int> hardwareTypes;
    // The first pass maps each interface name to the hardware type of its AF_PACKET entry. The
    // second pass attaches that type to the interface's IPv4 and IPv6 entries.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            hardwareTypes.insert(QString::fromLocal8Bit(entry->ifa_name), link->sll_hatype);
        }
    }
    QList<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr) {
            continue;
        }
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        addresses.append({name, (entry->ifa_flags & IFF_UP) != 0, (entry->ifa_flags & IFF_LOOPBACK) != 0,
                          hardwareTypes.value(name), entry->ifa_addr->sa_family});
    }
    // Freed only after every name was copied into a QString, since the entries point into this
    // list.
    freeifaddrs(list);
    return AddressFamiliesOfEthernet(addresses);
}

std::unique_ptr<NetworkSearch> NetworkSearch::Open() {
    // The constructor is private, so the object is made with new. On each early return the partial
    // object is destroyed with handle_ still 0, so the destructor never calls unInit_ for it.
    std::unique_ptr<NetworkSearch> search(new NetworkSearch());
    search->library_ = OpenLibrary();
    if (!search->library_) {
        return nullptr;
    }
    const SharedLibrary& library = *search->library_;
    search->init_ = library.Bind<qvsnmp::PSWInitFn>("PSWInit");
    search->unInit_ = library.Bind<qvsnmp::PSWUnInitFn>("PSWUnInit");
    search->find_ = library.Bind<qvsnmp::PSWFindDeviceSNMPExFn>("PSWFindDeviceSNMPEx");
    search->resetPosition_ = library.Bind<qvsnmp::PSWFindResetPositionFn>("PSWFindResetPosition");
    search->getDeviceNext_ = library.Bind<qvsnmp::PSWGetDeviceNextFn>("PSWGetDeviceNext");
    if (!search->init_ || !search->unInit_ || !search->find_ || !search->resetPosition_ ||
        !search->getDeviceNext_) {
        return nullptr;
    }
    std::uint32_t handle = 0;
    if (search->init_(&handle) != qvsnmp::Ok) {
        return nullptr;
    }
    search->handle_ = handle;
    return search;
}

NetworkSearch::~NetworkSearch() {
    if (handle_ != 0) {
        // This runs before library_ is destroyed, because members go after the destructor body, so
        // the library is still loaded for this call.
        unInit_(handle_);
    }
}

void NetworkSearch::RunVariant(std::int32_t addressKind, std::int32_t version,
                               NetworkPrinterList& networkList) {
    QvSnmpV3Params block{};
    if (version == qvsnmp::VersionSnmpV3) {
        block = V3Block();
    }
    std::uint16_t count = 0;
    const std::int32_t status = find_(handle_, 0, addressKind, version, block, SearchTimeoutMs, 0, &count);
    // The by-value copy of the user name and passphrases is wiped right after the search call,
    // whatever its status.
    explicit_bzero(&block, sizeof block);
    if (status != qvsnmp::Ok || count == 0) {
        return;
    }
    resetPosition_(handle_);
    char address[qvsnmp::DeviceAddressSize] = {};
    char reserved1[qvsnmp::DeviceTextSize] = {};
    char reserved2[qvsnmp::DeviceTextSize] = {};
    char objectId[qvsnmp::DeviceTextSize] = {};
    while (getDeviceNext_(handle_, address, reserved1, reserved2, objectId) == 1) {
        const QString found = BoundedText(address, sizeof address);
        const QString foundObjectId = BoundedText(objectId, sizeof objectId);
        // The sysObjectID must equal the supported printer's, ignoring case. A device found at the
        // same address by SNMPv1 and again by SNMPv3 keeps only its SNMPv1 entry.
        if (foundObjectId.compare(QLatin1String(SnmpOid::SupportedPrinter), Qt::CaseInsensitive) != 0 ||
            Listed(networkList, found)) {
            continue;
        }
        NetworkPrinterEntry entry;
        entry.address = found;
        entry.addressKind = found.contains(QLatin1Char('.')) ? 1 : 2;
        entry.sysObjectId = foundObjectId;
        networkList.append(entry);
    }
}

bool SearchNetworkPrinters(NetworkPrinterList& networkList) {
    const std::unique_ptr<NetworkSearch> search = NetworkSearch::Open();
    if (!search) {
        return false;
    }
    const AddressFamilies families = SearchableAddressFamilies();
    // The order is fixed: IPv4 before IPv6, and SNMPv1 before SNMPv3 within each family. It
    // decides which search supplies an entry when several find one address.
    if (families.ipv4) {
        search->RunVariant(qvsnmp::AddressKindIpv4, qvsnmp::VersionSnmpV1, networkList);
        search->RunVariant(qvsnmp::AddressKindIpv4, qvsnmp::VersionSnmpV3, networkList);
    }
    if (families.ipv6) {
        search->RunVariant(qvsnmp::AddressKindIpv6, qvsnmp::VersionSnmpV1, networkList);
        search->RunVariant(qvsnmp::AddressKindIpv6, qvsnmp::VersionSnmpV3, networkList);
    }
    return true;
}

} // namespace tavo::toolbox
