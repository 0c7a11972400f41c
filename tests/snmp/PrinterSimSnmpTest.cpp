// The SNMP client and the network search against the simulated printer's own SNMP agent, switched between
// the SNMP versions it answers through its control channel.

#include "SnmpdAgent.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/snmp/NetworkSearch.h"
#include "toolbox/comm/snmp/SnmpClient.h"
#include "toolbox/comm/snmp/SnmpObjects.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

using toolbox::SnmpClient;

class PrinterSimSnmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
        setenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()).constData(), 1);
        setenv("QVSNMP_TIMEOUT_SCALE", AnsweringTimeoutScale, 1);
        SnmpClient::SetVersionState(-1);
    }

    QByteArray deviceId() {
        const auto client = SnmpClient::Create(sim.address());
        QByteArray answer;
        if (!client || !client->Get(&answer, nullptr, toolbox::SnmpOid::DeviceId)) {
            return {};
        }
        return answer.left(answer.indexOf('\0'));
    }

    static PrinterSimOptions withSnmp() {
        PrinterSimOptions options;
        options.snmp = true;
        return options;
    }

    PrinterSim sim{withSnmp()};
};

TEST_F(PrinterSimSnmpTest, ClientFollowsThePrinterBetweenSnmpVersions) {
    struct Step {
        const char* answered;
        int stateAfter;
    };
    const Step steps[] = {
        {"v3", 2}, // SNMPv1 unanswered, the SNMPv3 retry answers
        {"v3", 2}, // and the next request starts with SNMPv3
        {"v1", 0}, // back to SNMPv1 when SNMPv3 stops answering
        {"both", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.answered);
        ASSERT_TRUE(sim.command(QStringLiteral("snmp %1").arg(QLatin1String(step.answered))));
        EXPECT_TRUE(deviceId().contains("MDL:P7315ex"));
        EXPECT_EQ(SnmpClient::VersionState(), step.stateAfter);
    }
    ASSERT_TRUE(sim.command(QStringLiteral("snmp off")));
    EXPECT_TRUE(deviceId().isEmpty());
}

TEST_F(PrinterSimSnmpTest, SearchFindsThePrinterOnlyWithTheSupportedObjectId) {
    setenv("QVSNMP_DISCOVERY_HOSTS", sim.address().toLatin1().constData(), 1);
    ASSERT_TRUE(sim.command(QStringLiteral("snmp v3")));
    toolbox::NetworkPrinterList list;
    ASSERT_TRUE(toolbox::SearchNetworkPrinters(list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.front().address, sim.address());

    ASSERT_TRUE(sim.command(QStringLiteral("sysobjectid %1").arg(QLatin1String(OtherObjectId))));
    list.clear();
    ASSERT_TRUE(toolbox::SearchNetworkPrinters(list));
    EXPECT_TRUE(list.isEmpty());
}

} // namespace
} // namespace tavo::test
