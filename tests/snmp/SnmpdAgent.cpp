/*
 * Runs real snmpd agents for tests, each with its own temporary folder, on 127.77.0.n and on one
 * port shared by the whole process. start writes a config built from SnmpdConfig, spawns snmpd in
 * the foreground with a minimal environment, and waits until its log shows it is running. The
 * destructor stops the agent and removes its folder. SilentAgent binds the same port on its own
 * address and reads requests without ever replying.
 */
#include "SnmpdAgent.h"

#include "platform/Secrets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavo::test {
namespace {

constexpr char SnmpdPath[] = "/usr/sbin/snmpd";

// Reports whether a UDP socket could bind address:port at this moment. The probe is closed again
// at once, so the answer can be stale by the time snmpd binds.
bool udpPortFree(const std::string& address, int port) {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) {
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    close(probe);
    return free;
}

// An address containing ':' is taken as IPv6 and gets a bracketed udp6 endpoint. SNMPv1 is enabled
// by a read-only community limited to loopback, and SNMPv3 by a user that must use authentication
// and privacy. Leaving a version out means requests in that version are refused.
std::string configText(const SnmpdConfig& config, int port) {
    const SnmpV3Credentials credentials = snmpV3Credentials();
    const bool ipv6 = config.address.find(':') != std::string::npos;
    const std::string endpoint = ipv6 ? "udp6:[" + config.address + "]" : "udp:" + config.address;
    std::string text = "agentAddress " + endpoint + ":" + std::to_string(port) + "\n";
    if (config.answersV1) {
        text += ipv6 ? "rocommunity6 public ::1/128\n" : "rocommunity public 127.0.0.0/8\n";
    }
    if (config.answersV3) {
        text += "createUser " + credentials.userName.toStdString() + " SHA \"" +
                credentials.authPassphrase.toStdString() + "\" AES \"" +
                credentials.privPassphrase.toStdString() + "\"\n";
        text += "rouser " + credentials.userName.toStdString() + " priv\n";
    }
    if (!config.sysObjectId.empty()) {
        // snmpd expects identifiers with a leading dot, so one is added to each object and to the
        // sysObjectId value.
        text += "override .1.3.6.1.2.1.1.2.0 object_id ." + config.sysObjectId + "\n";
    }
    for (const auto& [object, value] : config.overrides) {
        text += "override ." + object + " " + value + "\n";
    }
    return text;
}

// Watches the agent's log until it says it runs; false when the agent ends first or takes very long.
bool waitUntilRunning(pid_t& pid, const std::string& logPath) {
    // 1000 tries 20 ms apart give the agent about 20 s, plus the time spent rereading the log each
    // round.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::ifstream log(logPath);
        const std::string seen((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (seen.find("NET-SNMP version") != std::string::npos) {
            return true;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1; // reaped: never signal that number again
            return false;
        }
        usleep(20000);
    }
    return false;
}

} // namespace

bool SnmpdAgent::available() {
    return access(SnmpdPath, X_OK) == 0;
}

int SnmpdAgent::port() {
    // Chosen once, by the first call in the process. Example: pid 45123 starts at 25123, then
    // tries 25220, 25317 and so on, wrapping within 20000..39999 (39950 is followed by 20047).
    // Only addresses 1 and 2 are probed, and after 200 busy candidates the last one is used
    // anyway.
    static const int chosen = [] {
        // One port per test process; processes run side by side.
        int candidate = 20000 + getpid() % 20000;
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (udpPortFree(address(1), candidate) && udpPortFree(address(2), candidate)) {
                break;
            }
            candidate = 20000 + (candidate - 20000 + 97) % 20000;
        }
        return candidate;
    }();
    return chosen;
}

std::string SnmpdAgent::address(int n) {
    return "127.77.0." + std::to_string(n);
}

// On any failure this returns nullptr with error set. The partly built agent is destroyed at that
// point, which kills a still-running snmpd and removes the folder.
std::unique_ptr<SnmpdAgent> SnmpdAgent::start(const SnmpdConfig& config, std::string& error) {
    if (!available()) {
        error = "snmpd is not installed";
        return nullptr;
    }
    std::unique_ptr<SnmpdAgent> agent(new SnmpdAgent());
    char folderTemplate[] = "/tmp/tavo-snmpd-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        error = "no temporary folder";
        return nullptr;
    }
    agent->folder_ = folderTemplate;
    const std::string configPath = agent->folder_ + "/snmpd.conf";
    std::ofstream(configPath) << configText(config, port());

    // Only these variables reach snmpd, so its persistent state, such as the created SNMPv3 user,
    // is kept inside the temporary folder.
    std::vector<std::string> environment{"SNMP_PERSISTENT_DIR=" + agent->folder_, "MIBDIRS=" + agent->folder_,
                                         "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);
    const std::string logPath = agent->folder_ + "/snmpd.log";
    // -f keeps snmpd in the foreground, so pid_ is the agent process itself. -C skips the default
    // config files, and -Lf writes the log that waitUntilRunning watches.
    std::string arguments[] = {"snmpd", "-f", "-C", "-Lf", logPath, "-c", configPath};
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments) {
        argumentPointers.push_back(argument.data());
    }
    argumentPointers.push_back(nullptr);
    const int spawned = posix_spawn(&agent->pid_, SnmpdPath, nullptr, nullptr, argumentPointers.data(),
                                    environmentPointers.data());
    if (spawned != 0) {
        // pid_ does not name a spawned process after a failure; -1 keeps the destructor from
        // signalling it.
        agent->pid_ = -1;
    }
    const bool running = spawned == 0 && waitUntilRunning(agent->pid_, logPath);
    if (!running) {
        error = "snmpd did not start on " + config.address + ":" + std::to_string(port());
        return nullptr;
    }
    return agent;
}

// Sends SIGTERM, then blocks until the process has exited so it is reaped. pid_ is -1 when nothing
// was spawned or waitUntilRunning already reaped the process.
SnmpdAgent::~SnmpdAgent() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Binds the shared agent port on address so client requests arrive but are never answered. socket_
// becomes -1 when creating or binding the socket fails.
SilentAgent::SilentAgent(const std::string& address) {
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(SnmpdAgent::port()));
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(socket_);
        socket_ = -1;
    }
}

// Waits up to timeoutMs for one datagram and consumes it. Returns false on timeout, on a poll
// error, or when the socket is missing.
bool SilentAgent::receiveRequest(int timeoutMs) {
    pollfd entry{socket_, POLLIN, 0};
    if (socket_ < 0 || poll(&entry, 1, timeoutMs) != 1) {
        return false;
    }
    char datagram[2048];
    return recv(socket_, datagram, sizeof datagram, 0) > 0;
}

SilentAgent::~SilentAgent() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

} // namespace tavo::test
