// The Tool Box's SNMP client against real snmpd agents: protocol fall-back, values, host forms.

#include "toolbox/comm/snmp/SnmpClient.h"

#include "SnmpdAgent.h"
#include "toolbox/comm/snmp/SnmpObjects.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace tavo::test {
namespace {

using toolbox::SnmpClient;

// Objects the test agents serve through config overrides: one holds an integer, the other a
// 300-character string. They are used to check value kinds and truncation.
constexpr char IntegerObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.1";
constexpr char LongTextObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.2";
// snmpInBadCommunityNames: counts the SNMPv1 requests an agent without a community refused.
constexpr char BadCommunityCounter[] = "1.3.6.1.2.1.11.4.0";

// Both, V3Only and V1Only become snmpd configurations through agentConfig. Silent is never passed
// there; it stands for a SilentAgent that takes datagrams and never replies.
enum class Agent { Both, V3Only, V1Only, Silent };

class SnmpClientTest : public ::testing::Test {
protected:
    // Runs before each test. It points the client at the agents' shared port and shortens its
    // waits. It also resets the process-wide version state to -1, so no test inherits the SNMP
    // version an earlier one settled on.
    void SetUp() override {
        setenv("QVSNMP_PORT", std::to_string(SnmpdAgent::port()).c_str(), 1);
        // The product waits 3 s per try; the agents here answer or never do.
        setenv("QVSNMP_TIMEOUT_SCALE", AnsweringTimeoutScale, 1);
        SnmpClient::SetVersionState(-1);
    }

    // Builds the agent for address 127.77.0.n. Both answers SNMPv1 and SNMPv3, V3Only leaves out
    // only SNMPv1, and V1Only leaves out only SNMPv3. Every agent serves the same device-id text,
    // the integer -7 and a string of 300 'z' characters.
    static SnmpdConfig agentConfig(int n, Agent kind) {
        SnmpdConfig config;
        config.address = SnmpdAgent::address(n);
        config.answersV1 = kind != Agent::V3Only;
        config.answersV3 = kind != Agent::V1Only;
        config.sysObjectId = PrinterObjectId;
        config.overrides = {{DeviceIdObject, std::string("octet_str \"") + DeviceIdText + "\""},
                            {IntegerObject, "integer -7"},
                            {LongTextObject, "octet_str \"" + std::string(300, 'z') + "\""}};
        return config;
    }

    // Uses EXPECT rather than ASSERT because ASSERT cannot return a value here. Callers must still
    // ASSERT on the returned pointer before using it.
    static std::unique_ptr<SnmpdAgent> startAgent(const SnmpdConfig& config) {
        std::string error;
        auto agent = SnmpdAgent::start(config, error);
        EXPECT_TRUE(agent) << error;
        return agent;
    }

    // Asks host for the device id with a fresh client and reports whether Get succeeded. answer
    // receives the bytes even when the request failed.
    static bool getDeviceId(const std::string& host, QByteArray* answer = nullptr) {
        const auto client = SnmpClient::Create(QString::fromStdString(host));
        EXPECT_TRUE(client);
        QByteArray bytes;
        const bool ok = client && client->Get(&bytes, nullptr, toolbox::SnmpOid::DeviceId);
        if (answer) {
            *answer = bytes;
        }
        return ok;
    }
};

TEST_F(SnmpClientTest, VersionFallsBackToWhatTheAgentAnswersAndStays) {
    const auto both = startAgent(agentConfig(1, Agent::Both));
    const auto v3Only = startAgent(agentConfig(2, Agent::V3Only));
    const auto v1Only = startAgent(agentConfig(3, Agent::V1Only));
    const SilentAgent silent(SnmpdAgent::address(4));
    ASSERT_TRUE(both && v3Only && v1Only && silent.listening());
    struct Case {
        int agent;
        int stateBefore;
        bool answered;
        int stateAfter;
    };
    // The test expects states -1 and 0 to try SNMPv1 first and state 2 to try SNMPv3 first. A
    // request whose first version fails flips the state once and retries with the other. For
    // example, agent 2 from -1: SNMPv1 is not answered, the state becomes 2, and SNMPv3 answers.
    // The silent agent from 2 flips to 0 and then fails again without a second flip.
    const Case cases[] = {
        {1, -1, true, 0},  {1, 2, true, 2},                   // an agent of both versions keeps the state
        {2, -1, true, 2},  {2, 0, true, 2},  {2, 2, true, 2}, // SNMPv1 fails, the SNMPv3 retry answers
        {3, 2, true, 0},   {3, -1, true, 0},                  // and back
        {4, -1, false, 2}, {4, 2, false, 0},                  // one flip per request, also when both fail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("agent " + std::to_string(c.agent) + " from state " + std::to_string(c.stateBefore));
        SnmpClient::SetVersionState(c.stateBefore);
        QByteArray answer;
        EXPECT_EQ(getDeviceId(SnmpdAgent::address(c.agent), &answer), c.answered);
        EXPECT_EQ(SnmpClient::VersionState(), c.stateAfter);
        if (c.answered) {
            // The device id comes back in a 256-byte buffer padded with NUL after the text, so
            // only the part before the first NUL is compared.
            EXPECT_EQ(answer.size(), 256);
            EXPECT_EQ(answer.left(answer.indexOf('\0')), QByteArray(DeviceIdText));
        }
    }
}

// Every SNMPv1 request this agent refuses raises its bad-community counter. A counter that stays
// level therefore shows that no SNMPv1 attempt was made.
TEST_F(SnmpClientTest, PrinterAnsweringOnlySnmpV3IsAskedWithSnmpV3AfterTheFirstFallBack) {
    const auto agent = startAgent(agentConfig(1, Agent::V3Only));
    ASSERT_TRUE(agent);
    const std::string host = SnmpdAgent::address(1);
    ASSERT_TRUE(getDeviceId(host));
    EXPECT_EQ(SnmpClient::VersionState(), 2);

    // Reads the counter through the client itself. With state 2 this read goes out as SNMPv3, so
    // it does not add to the count. If Get leaves count alone, the result stays -1 and fails the
    // check below.
    const auto refusedSnmpV1 = [&] {
        const auto client = SnmpClient::Create(QString::fromStdString(host));
        int count = -1;
        EXPECT_TRUE(client && client->Get(nullptr, &count, BadCommunityCounter));
        return count;
    };
    const int before = refusedSnmpV1();
    EXPECT_GE(before, 1) << "the first request tried SNMPv1";
    ASSERT_TRUE(getDeviceId(host));
    EXPECT_EQ(refusedSnmpV1(), before) << "the next request went straight to SNMPv3";
    EXPECT_EQ(SnmpClient::VersionState(), 2);
}

// Four threads query the V3Only agent at once, starting from state -1. All must get an answer, and
// the shared state must end at 2 rather than be flipped back to 0.
TEST_F(SnmpClientTest, ConcurrentFallBacksFlipTheSharedVersionOnlyOnce) {
    const auto agent = startAgent(agentConfig(1, Agent::V3Only));
    ASSERT_TRUE(agent);
    // Every thread starts with SNMPv1 and fails; a second flip by a late thread would send the others back to
    // SNMPv1 for their retry.
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            if (getDeviceId(SnmpdAgent::address(1))) {
                ++answered;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), 4);
    EXPECT_EQ(SnmpClient::VersionState(), 2);
}

TEST_F(SnmpClientTest, ValuesOfTheWrongKindOrSizeFailCleanly) {
    const auto agent = startAgent(agentConfig(1, Agent::Both));
    ASSERT_TRUE(agent);
    const auto client = SnmpClient::Create(QString::fromStdString(SnmpdAgent::address(1)));
    ASSERT_TRUE(client);
    int number = 0;
    EXPECT_TRUE(client->Get(nullptr, &number, IntegerObject));
    EXPECT_EQ(number, -7);
    QByteArray bytes;
    EXPECT_TRUE(client->Get(&bytes, nullptr, toolbox::SnmpOid::SysObjectId));
    EXPECT_EQ(bytes.left(bytes.indexOf('\0')), QByteArray(PrinterObjectId));

    // A Get whose answer has the wrong kind must return false and leave the caller's buffer
    // exactly as it was.
    QByteArray untouched("unchanged");
    EXPECT_FALSE(client->Get(&untouched, nullptr, IntegerObject)) << "an integer where bytes are expected";
    EXPECT_EQ(untouched, QByteArray("unchanged"));
    // 300 octets: the first 255 and a NUL fill the 256-byte buffer.
    EXPECT_TRUE(client->Get(&bytes, nullptr, LongTextObject));
    EXPECT_EQ(bytes, QByteArray(255, 'z') + '\0');
    // The agent answered every one of these: the version it answered in stays.
    EXPECT_EQ(SnmpClient::VersionState(), 0);
    // Exactly one output pointer must be given, and it must match the object's kind. An identifier
    // that is not dotted numbers fails as well.
    EXPECT_FALSE(client->Get(nullptr, &number, toolbox::SnmpOid::DeviceId))
        << "bytes where an integer is expected";
    EXPECT_FALSE(client->Get(&bytes, &number, toolbox::SnmpOid::DeviceId)) << "both outputs";
    EXPECT_FALSE(client->Get(nullptr, nullptr, toolbox::SnmpOid::DeviceId)) << "no output";
    EXPECT_FALSE(client->Get(&bytes, nullptr, "1.3.6.x")) << "not an object identifier";
}

TEST_F(SnmpClientTest, HostIsStoredInNumericFormWithItsFamily) {
    struct Case {
        const char* host;
        const char* numeric;
        int family;
    };
    const Case cases[] = {
        {"127.77.0.1", "127.77.0.1", 1},
        {"127.1", "127.0.0.1", 1},
        {"::1", "::1", 4},
        {"0:0:0:0:0:0:0:1", "::1", 4},
        {"::ffff:127.0.0.1", "::ffff:127.0.0.1", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const auto client = SnmpClient::Create(QString::fromLatin1(c.host));
        ASSERT_TRUE(client);
        EXPECT_EQ(client->NumericHost(), QByteArray(c.numeric));
        EXPECT_EQ(client->FamilyCode(), c.family);
    }
    // Hosts of 1024 bytes or more must make Create return no client.
    for (const int length : {1024, 5000}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(SnmpClient::Create(QString(length, QLatin1Char('7')))) << "longer than 1023 bytes";
    }
}

} // namespace
} // namespace tavo::test
