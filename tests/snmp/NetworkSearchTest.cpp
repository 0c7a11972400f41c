// The Tool Box's network search through libQVSNMP.so, against real snmpd agents named by
// QVSNMP_DISCOVERY_HOSTS.

#include "toolbox/comm/snmp/NetworkSearch.h"

#include "SnmpdAgent.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::test {
namespace {

using toolbox::NetworkPrinterEntry;
using toolbox::NetworkPrinterList;

class NetworkSearchTest : public ::testing::Test {
protected:
    // The library reaches the test agents through QVSNMP_PORT. The environment is shared by the
    // whole process, so a time-out scale set by another test is cleared here.
    void SetUp() override {
        setenv("QVSNMP_PORT", std::to_string(SnmpdAgent::port()).c_str(), 1);
        unsetenv("QVSNMP_TIMEOUT_SCALE");
    }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void; callers check the returned pointer themselves.
    static std::unique_ptr<SnmpdAgent> startAgent(const std::string& address, const char* sysObjectId) {
        SnmpdConfig config;
        config.address = address;
        config.sysObjectId = sysObjectId;
        std::string error;
        auto agent = SnmpdAgent::start(config, error);
        EXPECT_TRUE(agent) << error;
        return agent;
    }
};

TEST_F(NetworkSearchTest, ListsTheSupportedPrinterOnceAndNoOtherModel) {
    const auto printer = startAgent(SnmpdAgent::address(1), PrinterObjectId);
    const auto other = startAgent(SnmpdAgent::address(2), OtherObjectId);
    ASSERT_TRUE(printer && other);
    // Restricting discovery to these two hosts keeps the search off the wider network. It also
    // leaves the other agent as the one that must be filtered out by its object id.
    setenv("QVSNMP_DISCOVERY_HOSTS", (SnmpdAgent::address(1) + "," + SnmpdAgent::address(2)).c_str(), 1);
    // The families are chosen even on a machine with only a loopback interface.
    const toolbox::AddressFamilies families = toolbox::SearchableAddressFamilies();
    EXPECT_TRUE(families.ipv4);

    NetworkPrinterList list;
    ASSERT_TRUE(toolbox::SearchNetworkPrinters(list));
    // Both SNMPv1 and SNMPv3 find the printer; it is listed once.
    ASSERT_EQ(list.size(), 1);
    const NetworkPrinterEntry& entry = list.front();
    EXPECT_EQ(entry.address, QString::fromStdString(SnmpdAgent::address(1)));
    // Address kind 1 marks an IPv4 entry, as against 2 in the IPv6 test below.
    EXPECT_EQ(entry.addressKind, 1);
    EXPECT_EQ(entry.sysObjectId, QString::fromLatin1(PrinterObjectId));
    EXPECT_TRUE(entry.macSuffix.isEmpty() && entry.portNames.isEmpty() && entry.displayName.isEmpty());

    // A second search adds nothing that is listed already.
    ASSERT_TRUE(toolbox::SearchNetworkPrinters(list));
    EXPECT_EQ(list.size(), 1);
}

// Binding a UDP socket to ::1 shows whether the machine has an IPv6 loopback; if creating the
// socket or the bind fails, the IPv6 test is skipped rather than failed.
bool ipv6LoopbackUsable() {
    const int probe = socket(AF_INET6, SOCK_DGRAM, 0);
    if (probe < 0) {
        return false;
    }
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_addr = in6addr_loopback;
    const bool usable = bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    close(probe);
    return usable;
}

TEST_F(NetworkSearchTest, PrinterFoundOverIpv6HasAddressKindTwo) {
    if (!ipv6LoopbackUsable()) {
        GTEST_SKIP() << "no IPv6 loopback";
    }
    const auto printer = startAgent("::1", PrinterObjectId);
    ASSERT_TRUE(printer);
    setenv("QVSNMP_DISCOVERY_HOSTS", "::1", 1);
    NetworkPrinterList list;
    ASSERT_TRUE(toolbox::SearchNetworkPrinters(list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.front().address, QStringLiteral("::1"));
    EXPECT_EQ(list.front().addressKind, 2);
}

} // namespace
} // namespace tavo::test
