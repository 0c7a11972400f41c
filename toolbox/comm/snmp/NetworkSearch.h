#pragma once

#include "QvSnmpApi.h"
#include "toolbox/comm/snmp/NetworkPrinterEntry.h"

#include <QList>
#include <QString>
#include <memory>

namespace tavo::toolbox {

class SharedLibrary;

// The address families worth searching: those with an address on an Ethernet adapter, which on Linux is an
// interface that is up, not loopback, and has Ethernet framing (ARPHRD_ETHER: wired and wireless cards,
// bridges, taps). Tunnels (VPNs such as tun, WireGuard or PPP) carry no broadcast and do not count. When
// QVSNMP_DISCOVERY_HOSTS is set the library asks those hosts itself, so both families are searched even on a
// machine with only a loopback interface.
struct AddressFamilies {
    bool ipv4 = false;
    bool ipv6 = false;
};
AddressFamilies SearchableAddressFamilies();

// One address of an interface as the system lists it.
struct InterfaceAddress {
    QString interfaceName;
    bool up = false;
    bool loopback = false;
    int hardwareType = 0; // ARPHRD_* of the interface; 0 when unknown
    int family = 0;       // AF_INET, AF_INET6 (others are ignored)
};
AddressFamilies AddressFamiliesOfEthernet(const QList<InterfaceAddress>& addresses);

// A short-lived binding of the library's five discovery entry points with one search handle.
class NetworkSearch {
public:
    // Null when the library, one of the entry points or the initialisation fails.
    static std::unique_ptr<NetworkSearch> Open();
    ~NetworkSearch();
    NetworkSearch(const NetworkSearch&) = delete;
    NetworkSearch& operator=(const NetworkSearch&) = delete;

    // One variant: address kind (1 IPv4, 5 IPv6) and version (0 SNMPv1, 2 SNMPv3). Adds every found device
    // with the supported printer's sysObjectID whose address is not in the list yet.
    void RunVariant(std::int32_t addressKind, std::int32_t version, NetworkPrinterList& networkList);

private:
    NetworkSearch() = default;

    std::unique_ptr<SharedLibrary> library_;
    qvsnmp::PSWInitFn init_ = nullptr;
    qvsnmp::PSWUnInitFn unInit_ = nullptr;
    qvsnmp::PSWFindDeviceSNMPExFn find_ = nullptr;
    qvsnmp::PSWFindResetPositionFn resetPosition_ = nullptr;
    qvsnmp::PSWGetDeviceNextFn getDeviceNext_ = nullptr;
    std::uint32_t handle_ = 0;
};

// Searches the network for supported printers and adds them to the list; false when the library is missing
// or incomplete (nothing found then).
bool SearchNetworkPrinters(NetworkPrinterList& networkList);

} // namespace tavo::toolbox
