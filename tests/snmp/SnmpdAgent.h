#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace tavo::test {

// A real net-snmp agent (snmpd) on a loopback address, so the client is proven against a peer we did not
// write. All agents of one test process share one UDP port (the SNMP library takes one port for all).
struct SnmpdConfig {
    std::string address;     // 127.x.y.z
    bool answersV1 = true;   // rocommunity public
    bool answersV3 = true;   // the SNMPv3 user with SHA/AES
    std::string sysObjectId; // empty: snmpd's own
    // Further objects: identifier and the rest of an snmpd "override" line ("octet_str \"x\"", "integer 5").
    std::vector<std::pair<std::string, std::string>> overrides;
};

class SnmpdAgent {
public:
    // Null (with the reason in error) when snmpd cannot be started.
    static std::unique_ptr<SnmpdAgent> start(const SnmpdConfig& config, std::string& error);
    ~SnmpdAgent();

    SnmpdAgent(const SnmpdAgent&) = delete;
    SnmpdAgent& operator=(const SnmpdAgent&) = delete;

    // The UDP port every agent and the SNMP library (QVSNMP_PORT) use in this process.
    static int port();
    // A loopback address of its own for the n-th agent of this test.
    static std::string address(int n);
    static bool available();

private:
    SnmpdAgent() = default;
    pid_t pid_ = -1;
    std::string folder_;
};

// A UDP socket that receives and never answers: an agent that is silent.
class SilentAgent {
public:
    explicit SilentAgent(const std::string& address);
    ~SilentAgent();
    SilentAgent(const SilentAgent&) = delete;
    SilentAgent& operator=(const SilentAgent&) = delete;
    bool listening() const { return socket_ >= 0; }
    // Waits up to timeoutMs for a request and takes it in: true when one came.
    bool receiveRequest(int timeoutMs);

private:
    int socket_ = -1;
};

// QVSNMP_TIMEOUT_SCALE for tests that need answers: 900 ms per try, 1.8 s with the retry, six times the
// old 150 ms, so an SNMPv3 (SHA/AES) answer slowed by ASan on a loaded machine is never taken for silence.
inline constexpr char AnsweringTimeoutScale[] = "0.3";

// The values every agent and the Tool Box share.
inline constexpr char PrinterObjectId[] = "1.3.6.1.4.1.59321.10898.2.100.10.51.1094473295";
inline constexpr char OtherObjectId[] = "1.3.6.1.4.1.8072.3.2.10";
inline constexpr char DeviceIdObject[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202";
inline constexpr char DeviceIdText[] = "MFG:Tavo;CMD:PJL;MDL:P7315ex;CLS:PRINTER;";

} // namespace tavo::test
