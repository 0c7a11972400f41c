// Which interfaces count as Ethernet adapters when the search picks its address families.
#include "toolbox/comm/snmp/NetworkSearch.h"

#include <gtest/gtest.h>
#include <net/if_arp.h>
#include <sys/socket.h>

namespace {

using tavo::toolbox::AddressFamilies;
using tavo::toolbox::AddressFamiliesOfEthernet;
using tavo::toolbox::InterfaceAddress;

// Each case lists the addresses of some interfaces and the IPv4 and IPv6 flags the search should
// derive from them. A family is set only by an address of that family on an up interface whose
// hardware type is ARPHRD_ETHER.
TEST(EthernetFamiliesTest, OnlyAddressesOfEthernetInterfacesThatAreUpCount) {
    const InterfaceAddress wiredV4{"eth0", true, false, ARPHRD_ETHER, AF_INET};
    // A wireless adapter reports ARPHRD_ETHER as well, so it counts like a wired one.
    const InterfaceAddress wirelessV6{"wlan0", true, false, ARPHRD_ETHER, AF_INET6};
    const struct {
        const char* name;
        QList<InterfaceAddress> addresses;
        bool ipv4;
        bool ipv6;
    } cases[] = {
        {"wired IPv4", {wiredV4}, true, false},
        {"wireless IPv6 beside wired IPv4", {wiredV4, wirelessV6}, true, true},
        {"a VPN tunnel's IPv6 does not count",
         {wiredV4, {"tun0", true, false, ARPHRD_NONE, AF_INET6}},
         true,
         false},
        {"a WireGuard or PPP link does not count",
         {{"wg0", true, false, ARPHRD_NONE, AF_INET}, {"ppp0", true, false, ARPHRD_PPP, AF_INET6}},
         false,
         false},
        {"loopback does not count", {{"lo", true, true, ARPHRD_LOOPBACK, AF_INET}}, false, false},
        {"an interface that is down does not count",
         {{"eth1", false, false, ARPHRD_ETHER, AF_INET6}},
         false,
         false},
        {"an unknown hardware type does not count", {{"x0", true, false, 0, AF_INET}}, false, false},
        {"link-layer entries carry no address family",
         {{"eth0", true, false, ARPHRD_ETHER, AF_PACKET}},
         false,
         false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags any failure with the case name, and each case is computed from its own
        // list alone.
        SCOPED_TRACE(c.name);
        const AddressFamilies families = AddressFamiliesOfEthernet(c.addresses);
        EXPECT_EQ(families.ipv4, c.ipv4);
        EXPECT_EQ(families.ipv6, c.ipv6);
    }
}

} // namespace
