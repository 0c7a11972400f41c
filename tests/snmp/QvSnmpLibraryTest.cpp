// libQVSNMP.so through its binary interface, against real snmpd agents on loopback.

#include "QvSnmpLibrary.h"

#include "SnmpdAgent.h"
#include "platform/Secrets.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tavo::test {
namespace {

// Private objects that the printer agent below overrides: an integer, a 256-octet text and a
// 255-octet text, plus one it never defines, so that a request for it fails with ErrorAnswer.
constexpr char IntegerObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.1";
constexpr char LongTextObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.2";
constexpr char MissingObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.3";
// 255 octets plus the terminating NUL fill the 256-byte value buffer exactly, and 256 octets are
// one more than fits.
const std::string TextOf255(255, 'a');
const std::string TextOf256(256, 'b');
constexpr char Text255Object[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.4";

// createGetData hands out objects that are freed with Release, not delete; the unique_ptr with
// this deleter does that on every path out of a test.
struct GetObjectDeleter {
    void operator()(IPmcGetData* object) const { object->Release(); }
};
using GetObject = std::unique_ptr<IPmcGetData, GetObjectDeleter>;

enum class Fetch { Bytes, Integer };

// status stays -1 until a fetch sets it. The field of the kind not fetched keeps its empty or zero
// value, which is what the case tables expect for it.
struct Answer {
    std::int32_t status = -1;
    std::string bytes;
    std::int32_t integer = 0;
};

class QvSnmpLibraryTest : public ::testing::Test {
protected:
    // ASSERT here ends the test before any call through a null entry point. The environment is
    // shared across tests in the process, so discovery hosts and a time-out scale set by an
    // earlier test are removed.
    void SetUp() override {
        ASSERT_TRUE(library.complete()) << library.error;
        setenv("QVSNMP_PORT", std::to_string(SnmpdAgent::port()).c_str(), 1);
        unsetenv("QVSNMP_DISCOVERY_HOSTS");
        unsetenv("QVSNMP_TIMEOUT_SCALE");
    }

    std::unique_ptr<SnmpdAgent> startAgent(const SnmpdConfig& config) {
        std::string error;
        auto agent = SnmpdAgent::start(config, error);
        EXPECT_TRUE(agent) << error;
        return agent;
    }

    // Each object gets community "public" and the SNMPv3 credentials whatever the version, so one
    // helper serves both SNMPv1 and SNMPv3. The object comes back opened, with no object added
    // yet.
    GetObject openGet(const std::string& host, std::int32_t version) {
        std::int32_t status = -1;
        GetObject object(library.createGetData(&status));
        EXPECT_EQ(status, qvsnmp::Ok);
        const SnmpV3Credentials v3 = snmpV3Credentials();
        EXPECT_EQ(object->SetCommunity("public"), qvsnmp::Ok);
        EXPECT_EQ(object->Open(host.c_str(), qvsnmp::FamilyIpv4, 161, version, v3.userName.constData(),
                               v3.securityLevel, v3.authProtocol, v3.privProtocol,
                               v3.authPassphrase.constData(), v3.privPassphrase.constData(), "", 3000, 1, 0),
                  qvsnmp::Ok);
        return object;
    }

    // A fresh object per call keeps one case's added objects and state out of the next.
    Answer get(const std::string& host, std::int32_t version, const char* oid, Fetch fetch) {
        GetObject object = openGet(host, version);
        Answer answer;
        EXPECT_EQ(object->AddObject(oid, 0), qvsnmp::Ok);
        if (fetch == Fetch::Integer) {
            answer.status = object->GetValueInteger(&answer.integer);
            return answer;
        }
        unsigned char buffer[qvsnmp::ValueBufferSize];
        // Filling the buffer with 0x55 first makes any byte the library leaves unwritten visible.
        // An unterminated buffer fails the next check, and leftover filler after a failure would
        // make the bytes non-empty.
        std::memset(buffer, 0x55, sizeof buffer);
        answer.status = object->GetValueBytes(buffer);
        EXPECT_EQ(buffer[sizeof buffer - 1], 0) << "the buffer always ends in a NUL";
        // The text is read up to the first NUL, so a successful fetch must report the same length
        // through GetValueLength.
        answer.bytes = reinterpret_cast<const char*>(buffer);
        if (answer.status == qvsnmp::Ok) {
            std::int32_t length = -1;
            EXPECT_EQ(object->GetValueLength(&length), qvsnmp::Ok);
            EXPECT_EQ(static_cast<std::size_t>(length), answer.bytes.size());
        } else {
            EXPECT_TRUE(answer.bytes.empty()) << "a failed fetch leaves no partial value";
        }
        return answer;
    }

    QvSnmpLibrary library;
};

// Every agent built here answers with the same device id text and printer object id, so results
// can be compared against those constants.
SnmpdConfig printerAgent(const std::string& address) {
    SnmpdConfig config;
    config.address = address;
    config.sysObjectId = PrinterObjectId;
    config.overrides = {{DeviceIdObject, std::string("octet_str \"") + DeviceIdText + "\""},
                        {IntegerObject, "integer 42"},
                        {LongTextObject, "octet_str \"" + TextOf256 + "\""},
                        {Text255Object, "octet_str \"" + TextOf255 + "\""}};
    return config;
}

TEST_F(QvSnmpLibraryTest, GetDeliversEachValueTypeOrFailsCleanly) {
    const auto agent = startAgent(printerAgent(SnmpdAgent::address(1)));
    ASSERT_TRUE(agent);
    struct Case {
        std::int32_t version;
        const char* oid;
        Fetch fetch;
        std::int32_t status;
        std::string bytes;
        std::int32_t integer;
    };
    // Each case is one Get on a new object. Both versions read the device id and the agent's
    // configured object id. The type-mismatch and missing-object rows check that a failure leaves
    // the bytes empty and the integer zero.
    const Case cases[] = {
        {qvsnmp::VersionSnmpV1, DeviceIdObject, Fetch::Bytes, qvsnmp::Ok, DeviceIdText, 0},
        {qvsnmp::VersionSnmpV3, DeviceIdObject, Fetch::Bytes, qvsnmp::Ok, DeviceIdText, 0},
        {qvsnmp::VersionSnmpV1, "1.3.6.1.2.1.1.2.0", Fetch::Bytes, qvsnmp::Ok, PrinterObjectId, 0},
        {qvsnmp::VersionSnmpV3, "1.3.6.1.2.1.1.2.0", Fetch::Bytes, qvsnmp::Ok, PrinterObjectId, 0},
        {qvsnmp::VersionSnmpV3, IntegerObject, Fetch::Integer, qvsnmp::Ok, "", 42},
        {qvsnmp::VersionSnmpV1, Text255Object, Fetch::Bytes, qvsnmp::Ok, TextOf255, 0},
        // An integer where bytes are expected, and bytes where an integer is expected.
        {qvsnmp::VersionSnmpV1, IntegerObject, Fetch::Bytes, qvsnmp::ErrorValueType, "", 0},
        {qvsnmp::VersionSnmpV1, DeviceIdObject, Fetch::Integer, qvsnmp::ErrorValueType, "", 0},
        // 256 octets leave no room for the NUL of the 256-byte buffer: the first 255 are delivered.
        {qvsnmp::VersionSnmpV1, LongTextObject, Fetch::Bytes, qvsnmp::Ok, TextOf256.substr(0, 255), 0},
        {qvsnmp::VersionSnmpV1, MissingObject, Fetch::Bytes, qvsnmp::ErrorAnswer, "", 0},
        {qvsnmp::VersionSnmpV3, MissingObject, Fetch::Integer, qvsnmp::ErrorAnswer, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oid) + " version " + std::to_string(c.version));
        const Answer answer = get(SnmpdAgent::address(1), c.version, c.oid, c.fetch);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.bytes, c.bytes);
        EXPECT_EQ(answer.integer, c.integer);
    }
}

TEST_F(QvSnmpLibraryTest, AgentAnswersOnlyTheVersionsItIsConfiguredFor) {
    setenv("QVSNMP_TIMEOUT_SCALE", AnsweringTimeoutScale, 1);
    SnmpdConfig v3Only = printerAgent(SnmpdAgent::address(1));
    v3Only.answersV1 = false;
    SnmpdConfig v1Only = printerAgent(SnmpdAgent::address(2));
    v1Only.answersV3 = false;
    const auto first = startAgent(v3Only);
    const auto second = startAgent(v1Only);
    // The silent agent listens on its address but never replies, so neither version gets an answer
    // from it.
    const SilentAgent silent(SnmpdAgent::address(3));
    ASSERT_TRUE(first && second && silent.listening());
    struct Case {
        std::string host;
        std::int32_t version;
        bool answered;
    };
    // Each configured agent answers exactly one version. A wrong-version request must fail with no
    // bytes rather than fall back to the other version.
    const Case cases[] = {
        {SnmpdAgent::address(1), qvsnmp::VersionSnmpV1, false},
        {SnmpdAgent::address(1), qvsnmp::VersionSnmpV3, true},
        {SnmpdAgent::address(2), qvsnmp::VersionSnmpV1, true},
        {SnmpdAgent::address(2), qvsnmp::VersionSnmpV3, false},
        {SnmpdAgent::address(3), qvsnmp::VersionSnmpV1, false},
        {SnmpdAgent::address(3), qvsnmp::VersionSnmpV3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " version " + std::to_string(c.version));
        const Answer answer = get(c.host, c.version, DeviceIdObject, Fetch::Bytes);
        EXPECT_EQ(answer.status == qvsnmp::Ok, c.answered) << answer.status;
        EXPECT_EQ(answer.bytes, c.answered ? DeviceIdText : "");
    }
}

TEST_F(QvSnmpLibraryTest, RejectsBadArgumentsBeforeAnyTraffic) {
    const SnmpV3Credentials v3 = snmpV3Credentials();
    struct Case {
        const char* what;
        std::string host;
        std::int32_t family;
        std::int32_t port;
        std::int32_t version;
        std::int32_t level;
        std::int32_t auth;
        std::int32_t priv;
        std::string authPassphrase;
    };
    const std::string good = "127.0.0.1";
    const std::string pass = v3.authPassphrase.toStdString();
    // Every row changes one argument of an otherwise valid Open: the host text, its family, port 0
    // or 65536, a version value of 1, a security level of 3, an auth protocol of 2, a priv
    // protocol of -1, or an auth passphrase of five characters.
    const Case cases[] = {
        {"empty host", "", 1, 161, 2, 2, 1, 1, pass},
        {"host of 1024 bytes", std::string(1024, 'h'), 1, 161, 0, 2, 1, 1, pass},
        {"transport text in host", "127.0.0.1]:99,udp:[::1", 1, 161, 0, 2, 1, 1, pass},
        {"space in host", "127.0.0.1 ", 1, 161, 0, 2, 1, 1, pass},
        {"IPv4 host as IPv6", good, 4, 161, 0, 2, 1, 1, pass},
        {"IPv6 host as IPv4", "::1", 1, 161, 0, 2, 1, 1, pass},
        {"port 0", good, 1, 0, 0, 2, 1, 1, pass},
        {"port 65536", good, 1, 65536, 0, 2, 1, 1, pass},
        {"version 1", good, 1, 161, 1, 2, 1, 1, pass},
        {"security level 3", good, 1, 161, 2, 3, 1, 1, pass},
        {"auth protocol 2", good, 1, 161, 2, 2, 2, 1, pass},
        {"priv protocol -1", good, 1, 161, 2, 2, 1, -1, pass},
        {"pass phrase under 8", good, 1, 161, 2, 2, 1, 1, "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetObject object(library.createGetData(nullptr));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->Open(c.host.c_str(), c.family, c.port, c.version, v3.userName.constData(), c.level,
                               c.auth, c.priv, c.authPassphrase.c_str(), v3.privPassphrase.constData(), "",
                               3000, 1, 0),
                  qvsnmp::ErrorArgument);
        unsigned char buffer[qvsnmp::ValueBufferSize];
        // A rejected Open leaves the object unopened, so fetching reports ErrorNotOpen instead of
        // a value.
        EXPECT_EQ(object->GetValueBytes(buffer), qvsnmp::ErrorNotOpen);
    }

    // Malformed OID texts: empty, a lone dot, a single arc, a trailing or doubled dot, a letter, a
    // negative arc, an arc of 2^32 that overflows 32 bits, and an embedded space.
    for (const char* oid : {"", ".", "1", "1.3.", "1..3", "1.3.x", "1.3.6.-1", "1.3.4294967296", "1.3 .6"}) {
        SCOPED_TRACE(oid);
        GetObject object(library.createGetData(nullptr));
        EXPECT_EQ(object->AddObject(oid, 0), qvsnmp::ErrorArgument);
    }
    GetObject object(library.createGetData(nullptr));
    EXPECT_EQ(object->AddObject(nullptr, 0), qvsnmp::ErrorArgument);
    // "1" followed by 128 ".1" parts makes 129 arcs, which AddObject rejects.
    std::string tooManyParts = "1";
    for (int i = 0; i < 128; ++i) {
        tooManyParts += ".1";
    }
    EXPECT_EQ(object->AddObject(tooManyParts.c_str(), 0), qvsnmp::ErrorArgument);
    // A leading dot is accepted, and 4294967295, the largest 32-bit unsigned value, is still a
    // valid arc.
    EXPECT_EQ(object->AddObject(".1.3.6.1.4294967295", 0), qvsnmp::Ok);
    EXPECT_EQ(object->SetCommunity(std::string(256, 'c').c_str()), qvsnmp::ErrorArgument);
    // With version 0 every SNMPv3 text may be null. The open succeeds on this object even after
    // the rejected AddObject and SetCommunity calls, including the 256-character community.
    EXPECT_EQ(object->Open(good.c_str(), 1, 161, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, 3000, 1, 0),
              qvsnmp::Ok)
        << "SNMPv1 needs none of the SNMPv3 texts";
    // After ClearObjects no object is left, so asking for a value type reports ErrorNoObject.
    EXPECT_EQ(object->ClearObjects(), qvsnmp::Ok);
    std::int32_t type = 0;
    EXPECT_EQ(object->GetValueType(&type), qvsnmp::ErrorNoObject);
}

// Four threads each make five requests, twenty in all, with (t + i) % 2 alternating SNMPv1 and
// SNMPv3 so both versions run side by side. Only the final fetch and its text are judged, and the
// atomic counter collects failures across the threads.
TEST_F(QvSnmpLibraryTest, RequestsFromSeveralThreadsAtOnceAllSucceed) {
    const auto agent = startAgent(printerAgent(SnmpdAgent::address(1)));
    ASSERT_TRUE(agent);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const std::int32_t version = (t + i) % 2 == 0 ? qvsnmp::VersionSnmpV1 : qvsnmp::VersionSnmpV3;
                std::int32_t status = -1;
                // Each thread opens its own objects; only the library is shared between the
                // threads.
                GetObject object(library.createGetData(&status));
                const SnmpV3Credentials v3 = snmpV3Credentials();
                object->Open(SnmpdAgent::address(1).c_str(), 1, 161, version, v3.userName.constData(), 2, 1,
                             1, v3.authPassphrase.constData(), v3.privPassphrase.constData(), "", 3000, 1, 0);
                object->AddObject(DeviceIdObject, 0);
                unsigned char buffer[qvsnmp::ValueBufferSize];
                if (object->GetValueBytes(buffer) != qvsnmp::Ok ||
                    std::string(reinterpret_cast<const char*>(buffer)) != DeviceIdText) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

// One host that never answers must not hold the requests to the others for its time-out: the library
// waits for each answer outside its lock around net-snmp.
TEST_F(QvSnmpLibraryTest, ASilentHostHoldsNoRequestToAnotherHost) {
    const auto agent = startAgent(printerAgent(SnmpdAgent::address(1)));
    ASSERT_TRUE(agent);
    SilentAgent silent(SnmpdAgent::address(2));
    ASSERT_TRUE(silent.listening());
    for (const std::int32_t version : {qvsnmp::VersionSnmpV1, qvsnmp::VersionSnmpV3}) {
        SCOPED_TRACE(version);
        std::atomic<bool> silentDone{false};
        std::int32_t silentStatus = -1;
        // The waiting thread always uses SNMPv1 to the silent host; the loop's version applies
        // only to the request sent to the answering host.
        std::thread waiting([&] {
            std::int32_t status = -1;
            GetObject object(library.createGetData(&status));
            object->SetCommunity("public");
            // Long enough that the answering host's request ends well within it, even under sanitizers.
            object->Open(SnmpdAgent::address(2).c_str(), qvsnmp::FamilyIpv4, 161, qvsnmp::VersionSnmpV1, "",
                         0, 0, 0, "", "", "", 3000, 0, 0);
            object->AddObject(DeviceIdObject, 0);
            unsigned char buffer[qvsnmp::ValueBufferSize];
            silentStatus = object->GetValueBytes(buffer);
            silentDone = true;
        });
        // The silent host has the request: its sender now waits for an answer that never comes.
        const bool received = silent.receiveRequest(10000);
        const Answer answer = get(SnmpdAgent::address(1), version, DeviceIdObject, Fetch::Bytes);
        // Had the answering request queued behind the silent one, the silent request would already
        // have timed out and set the flag.
        EXPECT_FALSE(silentDone.load()) << "the answering host's request waited for the silent one";
        waiting.join();
        EXPECT_TRUE(received);
        EXPECT_EQ(answer.status, qvsnmp::Ok);
        EXPECT_EQ(answer.bytes, DeviceIdText);
        // The silent request ends with ErrorNetwork once its time-out passes; joining first
        // ensures the thread has finished writing the status.
        EXPECT_EQ(silentStatus, qvsnmp::ErrorNetwork);
    }
}

// Ordered by address alone so that found devices can be sorted into a fixed order; equality
// compares both address and object id.
struct Device {
    std::string address;
    std::string objectId;
    bool operator<(const Device& other) const { return address < other.address; }
    bool operator==(const Device& other) const = default;
};

class DiscoveryTest : public QvSnmpLibraryTest {
protected:
    // Runs one whole search: init, find, rewind, read every entry, then rewind and read again to
    // check that the cursor yields the same list, and finally unInit. The count starts at 0xffff,
    // so a find that never writes it would not match the number of entries read.
    std::vector<Device> find(std::int32_t kind, std::int32_t version, std::uint16_t* count = nullptr) {
        std::uint32_t search = 0;
        EXPECT_EQ(library.init(&search), qvsnmp::Ok);
        // SNMPv1 searches pass zeroed SNMPv3 parameters.
        QvSnmpV3Params params{};
        if (version == qvsnmp::VersionSnmpV3) {
            params = v3Params();
        }
        std::uint16_t found = 0xffff;
        EXPECT_EQ(library.find(search, 0, kind, version, params, 1000, 0, &found), qvsnmp::Ok);
        EXPECT_EQ(library.reset(search), qvsnmp::Ok);
        std::vector<Device> devices = drain(search);
        EXPECT_EQ(devices.size(), found);
        EXPECT_EQ(library.reset(search), qvsnmp::Ok);
        EXPECT_EQ(drain(search), devices) << "the cursor rewinds to the same list";
        EXPECT_EQ(library.unInit(search), qvsnmp::Ok);
        if (count) {
            *count = found;
        }
        return devices;
    }

    std::vector<Device> drain(std::uint32_t search) {
        std::vector<Device> devices;
        char address[qvsnmp::DeviceAddressSize];
        char first[qvsnmp::DeviceTextSize];
        char second[qvsnmp::DeviceTextSize];
        char objectId[qvsnmp::DeviceTextSize];
        // next returns 1 while entries remain; the two middle texts are read but not kept.
        while (library.next(search, address, first, second, objectId) == 1) {
            devices.push_back({address, objectId});
        }
        return devices;
    }

    // Each strncpy copies at most size - 1 bytes into the zero-filled struct, so the last byte
    // stays NUL even for a credential that is too long.
    static QvSnmpV3Params v3Params() {
        const SnmpV3Credentials v3 = snmpV3Credentials();
        QvSnmpV3Params params{};
        std::strncpy(params.userName, v3.userName.constData(), sizeof params.userName - 1);
        params.securityLevel = v3.securityLevel;
        params.authProtocol = v3.authProtocol;
        params.privProtocol = v3.privProtocol;
        std::strncpy(params.authPassphrase, v3.authPassphrase.constData(), sizeof params.authPassphrase - 1);
        std::strncpy(params.privPassphrase, v3.privPassphrase.constData(), sizeof params.privPassphrase - 1);
        return params;
    }
};

TEST_F(DiscoveryTest, EachVersionFindsEveryAnsweringAgentOnce) {
    SnmpdConfig printer = printerAgent(SnmpdAgent::address(1));
    SnmpdConfig other = printerAgent(SnmpdAgent::address(2));
    other.sysObjectId = OtherObjectId;
    const auto first = startAgent(printer);
    const auto second = startAgent(other);
    const SilentAgent silent(SnmpdAgent::address(3));
    ASSERT_TRUE(first && second && silent.listening());
    // The first address twice: discovery lists an address once.
    const std::string hosts =
        SnmpdAgent::address(1) + "," + SnmpdAgent::address(2) + "," + SnmpdAgent::address(3) + ", 127.77.0.1";
    setenv("QVSNMP_DISCOVERY_HOSTS", hosts.c_str(), 1);
    const std::vector<Device> expected{{SnmpdAgent::address(1), PrinterObjectId},
                                       {SnmpdAgent::address(2), OtherObjectId}};
    for (const std::int32_t version : {qvsnmp::VersionSnmpV1, qvsnmp::VersionSnmpV3}) {
        SCOPED_TRACE(version);
        std::vector<Device> devices = find(qvsnmp::AddressKindIpv4, version);
        // Sorting makes the comparison independent of the order in which the search lists the
        // agents.
        std::sort(devices.begin(), devices.end());
        EXPECT_EQ(devices, expected);
    }
    // No IPv6 host is listed, so the IPv6 search asks nobody.
    std::uint16_t count = 0xffff;
    // Only IPv4 addresses are listed, so the IPv6 search finds nothing and still writes a count of
    // 0.
    EXPECT_TRUE(find(qvsnmp::AddressKindIpv6, qvsnmp::VersionSnmpV1, &count).empty());
    EXPECT_EQ(count, 0);
}

TEST_F(DiscoveryTest, SnmpV3SearchWithWrongKeysFindsNothing) {
    const auto agent = startAgent(printerAgent(SnmpdAgent::address(1)));
    ASSERT_TRUE(agent);
    setenv("QVSNMP_DISCOVERY_HOSTS", SnmpdAgent::address(1).c_str(), 1);
    std::uint32_t search = 0;
    ASSERT_EQ(library.init(&search), qvsnmp::Ok);
    QvSnmpV3Params params = v3Params();
    // Only the privacy passphrase is wrong; the search call itself succeeds and simply counts no
    // device.
    std::strcpy(params.privPassphrase, "not-the-right-one");
    std::uint16_t count = 0xffff;
    EXPECT_EQ(
        library.find(search, 0, qvsnmp::AddressKindIpv4, qvsnmp::VersionSnmpV3, params, 1000, 0, &count),
        qvsnmp::Ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(library.unInit(search), qvsnmp::Ok);
}

TEST_F(DiscoveryTest, HandlesAndArgumentsAreChecked) {
    std::uint32_t search = 0;
    ASSERT_EQ(library.init(&search), qvsnmp::Ok);
    EXPECT_NE(search, 0u);
    EXPECT_EQ(library.init(nullptr), qvsnmp::ErrorArgument);
    const QvSnmpV3Params none{};
    std::uint16_t count = 0;
    // Address kind 2, version 1 and a null count are each rejected with ErrorArgument.
    EXPECT_EQ(library.find(search, 0, 2, qvsnmp::VersionSnmpV1, none, 1000, 0, &count),
              qvsnmp::ErrorArgument);
    EXPECT_EQ(library.find(search, 0, qvsnmp::AddressKindIpv4, 1, none, 1000, 0, &count),
              qvsnmp::ErrorArgument);
    EXPECT_EQ(library.find(search, 0, qvsnmp::AddressKindIpv4, 0, none, 1000, 0, nullptr),
              qvsnmp::ErrorArgument);
    char address[qvsnmp::DeviceAddressSize];
    char text[3][qvsnmp::DeviceTextSize];
    // next returns 0 both before any find and for a null address buffer.
    EXPECT_EQ(library.next(search, address, text[0], text[1], text[2]), 0) << "nothing searched yet";
    EXPECT_EQ(library.next(search, nullptr, text[0], text[1], text[2]), 0);
    EXPECT_EQ(library.unInit(search), qvsnmp::Ok);
    // Once unInit has run, the handle is no longer known: unInit, reset and find all reject it.
    EXPECT_EQ(library.unInit(search), qvsnmp::ErrorArgument);
    EXPECT_EQ(library.reset(search), qvsnmp::ErrorArgument);
    EXPECT_EQ(library.find(search, 0, qvsnmp::AddressKindIpv4, 0, none, 1000, 0, &count),
              qvsnmp::ErrorArgument);

    std::int32_t status = -1;
    // A PDU list is created apart from any search handle; it is released by hand because it is not
    // held in a unique_ptr.
    IPmsPduList* list = library.createPduList(&status);
    ASSERT_TRUE(list);
    EXPECT_EQ(status, qvsnmp::Ok);
    EXPECT_EQ(list->AddObject("1.3.6.1.2.1.1.2.0"), qvsnmp::Ok);
    EXPECT_EQ(list->AddObject("1.3.x"), qvsnmp::ErrorArgument);
    char objectId[qvsnmp::DeviceTextSize];
    EXPECT_EQ(list->ObjectAt(0, objectId), qvsnmp::Ok);
    EXPECT_STREQ(objectId, "1.3.6.1.2.1.1.2.0");
    // ObjectAt checks its index against the count, so index 1 of a one-item list is rejected; the
    // rejected AddObject added no item.
    EXPECT_EQ(list->ObjectAt(1, objectId), qvsnmp::ErrorArgument);
    EXPECT_EQ(list->Count(), 1);
    list->Release();
}

} // namespace
} // namespace tavo::test
