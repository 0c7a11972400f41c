/*
 * Starts and drives a separate printersim process for tests. The constructor spawns it on a
 * loopback address and waits until it prints "ready" on stdout, and the destructor stops it.
 * exchange sends raw bytes to the PJL port and reads until enough form feeds arrive. control sends
 * one line to the control port and reads until a line is "OK" or starts with "ERR". log parses the
 * log reply into entries, which requests, rawJobs and events filter by kind.
 */
#include "PrinterSim.h"

#include <QDir>
#include <QtGlobal>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace tavo::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int StartAttempts = 4;

// Clamped at 0 because a negative poll timeout would wait forever.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads from fd until the predicate holds on what arrived, the peer closes, or the deadline passes.
template <typename Done> QByteArray readUntil(int fd, Clock::time_point deadline, Done&& done) {
    QByteArray data;
    char buffer[4096];
    while (!done(data)) {
        pollfd poller{fd, POLLIN, 0};
        // An interrupted poll is retried. A timeout or an error ends the loop with whatever has
        // arrived.
        const int ready = ::poll(&poller, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means the peer closed the connection.
        if (got <= 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE in the test
        // process.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool isFinalLine(const QByteArray& line) {
    return line == "OK" || line.startsWith("ERR");
}

} // namespace

QByteArray simulatorProgram() {
    // TAVO_BIN_DIR wins. Otherwise the folder of the running executable is used, so
    // "/build/tests/t" gives "/build/tests/printersim". readlink writes no terminator, so its
    // length is used, and on failure "./x" cut at '/' leaves ".".
    QByteArray folder = qgetenv("TAVO_BIN_DIR");
    if (folder.isEmpty()) {
        char self[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        folder = length > 0 ? QByteArray(self, length) : QByteArray("./x");
        folder.truncate(folder.lastIndexOf('/'));
    }
    return folder + "/printersim";
}

QString uniqueLoopbackAddress() {
    static std::atomic<int> counter{0};
    // The middle octets come from the pid, so parallel test processes differ, and the last comes
    // from a per-process counter, each staying within 1..254. For pid 70000: key = 70000 % 65024 =
    // 4976, giving 1 + 4976/256 = 20 and 4976 % 256 = 112, so the first address is 127.20.112.1.
    const unsigned key = static_cast<unsigned>(::getpid()) % (254u * 256u);
    const int serial = counter.fetch_add(1);
    return QStringLiteral("127.%1.%2.%3").arg(1 + key / 256).arg(key % 256).arg(1 + serial % 254);
}

// Returns each read separately so a test can see how the bytes were split. It stops at total
// bytes, after 10 s of silence, on close or on error.
QList<QByteArray> readPieces(int fd, qsizetype total) {
    QList<QByteArray> pieces;
    qsizetype have = 0;
    char buffer[4096];
    while (have < total) {
        pollfd poller{fd, POLLIN, 0};
        if (::poll(&poller, 1, 10000) <= 0)
            break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pieces.append(QByteArray(buffer, got));
        have += got;
    }
    return pieces;
}

// Retries every 20 ms until the wait ends, since the simulator may not be listening yet. The
// do-while makes at least one attempt, and each try uses a fresh socket. TCP_NODELAY sends short
// commands at once.
int connectLoopback(const QString& address, quint16 port, std::chrono::milliseconds wait) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &target.sin_addr) != 1)
        return -1;
    const auto deadline = Clock::now() + wait;
    do {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return fd;
        }
        ::close(fd);
        ::usleep(20000);
    } while (Clock::now() < deadline);
    return -1;
}

PrinterSim::PrinterSim(PrinterSimOptions options) : options_(std::move(options)) {
    // The temporary folder lives as long as this object and is passed to the child with --usb-dir.
    if (options_.usb) {
        usbFolder_ = std::make_unique<QTemporaryDir>();
        usbDir_ = usbFolder_->path();
    }
    // A fixed address gets a single attempt with no retry.
    if (!options_.fixedAddress.isEmpty()) {
        start(options_.fixedAddress);
        return;
    }
    // A port taken on one address (a leftover of a killed run) must not fail the test: try another address.
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        // If every attempt fails, the simulator stays stopped, with error_ from the last attempt.
        if (start(uniqueLoopbackAddress()))
            return;
    }
}

PrinterSim::~PrinterSim() {
    stop();
}

QString PrinterSim::usbSocketPath() const {
    return usbDir_.isEmpty() ? QString() : QDir(usbDir_).filePath("lp0");
}

bool PrinterSim::start(const QString& address) {
    // Any earlier child is stopped first, so start can be called again for a new address.
    stop();
    address_ = address;
    error_.clear();
    const QByteArray program = simulatorProgram();
    QList<QByteArray> arguments{program,
                                "--address",
                                address.toLatin1(),
                                "--pjl-port",
                                QByteArray::number(options_.pjlPort),
                                "--control-port",
                                QByteArray::number(options_.controlPort),
                                "--exit-with-parent"};
    if (options_.snmp)
        arguments << "--snmp-port" << QByteArray::number(options_.snmpPort);
    else
        arguments << "--no-snmp";
    if (!usbDir_.isEmpty())
        arguments << "--usb-dir" << usbDir_.toLocal8Bit();
    if (!options_.stateFile.isEmpty())
        arguments << "--state" << options_.stateFile.toLocal8Bit();
    for (const QString& extra : options_.extraArguments)
        arguments << extra.toLocal8Bit();
    // argv points into the buffers of arguments, which must stay alive and unmodified until
    // posix_spawn has run.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    // The descriptor dup2 creates in the child has close-on-exec cleared, so only stdout stays
    // open there.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("pipe failed");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        error_ = QStringLiteral("cannot start %1").arg(QString::fromLocal8Bit(program));
        return false;
    }
    pid_ = child;
    // Waits for the first full line, which must read "ready" once trimmed.
    const QByteArray said = readUntil(out[0], Clock::now() + options_.startTimeout,
                                      [](const QByteArray& data) { return data.contains('\n'); });
    ::close(out[0]);
    if (said.trimmed() != "ready") {
        error_ = QStringLiteral("printersim on %1 did not become ready").arg(address);
        stop();
        error_ = QStringLiteral("printersim on %1 did not become ready").arg(address);
        return false;
    }
    return true;
}

// Sends SIGTERM and polls up to 200 × 10 ms = 2 s, then sends SIGKILL and blocks; both paths reap
// the child. With no child, pid_ is -1, so extra calls do nothing.
void PrinterSim::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

QStringList PrinterSim::control(const QString& command) {
    // Every control command uses a new connection.
    const int fd = connectLoopback(address_, options_.controlPort, 5s);
    if (fd < 0)
        return {QStringLiteral("ERR no answer")};
    QByteArray answer;
    if (writeAll(fd, command.toUtf8() + '\n')) {
        // The answer is complete when it ends in a newline and its last line is final: "a\nOK\n"
        // loses its newline, and the last line of "a\nOK" is "OK".
        answer = readUntil(fd, Clock::now() + 30s, [](const QByteArray& data) {
            if (!data.endsWith('\n'))
                return false;
            const QByteArray last = data.left(data.size() - 1).split('\n').last();
            return isFinalLine(last);
        });
    }
    ::close(fd);
    QStringList lines;
    for (const QByteArray& line : answer.split('\n'))
        lines.append(QString::fromUtf8(line));
    // Splitting text that ends in a newline leaves an empty last piece.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The result always ends in a final line, so callers such as command and log can take last()
    // or removeLast() without checking.
    if (lines.isEmpty() || !isFinalLine(lines.last().toUtf8()))
        lines.append(QStringLiteral("ERR no answer"));
    return lines;
}

bool PrinterSim::command(const QString& command) {
    return control(command).last() == QLatin1String("OK");
}

QList<PrinterSimLogEntry> PrinterSim::log() {
    QList<PrinterSimLogEntry> entries;
    QStringList lines = control(QStringLiteral("log"));
    // Drops the closing OK or ERR line.
    lines.removeLast();
    for (const QString& line : lines) {
        const QList<QByteArray> parts = line.toUtf8().split(' ');
        if (parts.size() < 3)
            continue;
        PrinterSimLogEntry entry;
        entry.sequence = parts.at(0).toLongLong();
        entry.channel = parts.at(1);
        entry.kind = parts.at(2);
        // The data starts after the three fields and their single spaces, so spaces inside the
        // data are kept: "12 pjl request @PJL INFO" gives "@PJL INFO".
        const qsizetype dataStart = parts.at(0).size() + parts.at(1).size() + parts.at(2).size() + 3;
        entry.data = unescape(line.toUtf8().mid(dataStart));
        entries.append(entry);
    }
    return entries;
}

QList<QByteArray> PrinterSim::requests() {
    QList<QByteArray> found;
    for (const PrinterSimLogEntry& entry : log()) {
        if (entry.kind == "request")
            found.append(entry.data);
    }
    return found;
}

QList<QByteArray> PrinterSim::requestsWithoutKeepAlives() {
    QList<QByteArray> found = requests();
    // A keep-alive is the bare frame with nothing between the two exit sequences, and every such
    // request is removed.
    found.removeAll(frame({}));
    return found;
}

QList<QByteArray> PrinterSim::rawJobs() {
    QList<QByteArray> found;
    for (const PrinterSimLogEntry& entry : log()) {
        if (entry.kind == "raw")
            found.append(entry.data);
    }
    return found;
}

QStringList PrinterSim::events() {
    QStringList found;
    for (const PrinterSimLogEntry& entry : log()) {
        if (entry.kind == "event")
            found.append(QString::fromUtf8(entry.data));
    }
    return found;
}

// Returns whatever arrived, even with fewer form feeds than asked. With formFeeds 0 the predicate
// holds at once and the reply is empty. A failed connect also yields an empty reply.
QByteArray PrinterSim::exchange(const QByteArray& bytes, int formFeeds, std::chrono::milliseconds wait) {
    const int fd = connectLoopback(address_, options_.pjlPort, 5s);
    if (fd < 0)
        return {};
    QByteArray reply;
    if (writeAll(fd, bytes)) {
        reply = readUntil(fd, Clock::now() + wait,
                          [formFeeds](const QByteArray& data) { return data.count('\f') >= formFeeds; });
    }
    ::close(fd);
    return reply;
}

// Wraps the PJL in the Universal Exit Language sequence on both sides.
QByteArray PrinterSim::frame(const QByteArray& pjl) {
    const QByteArray exit("\x1b%-12345X");
    return exit + pjl + exit;
}

// Decodes the simulator's log escapes: "\r", "\n", "\x" with two hex digits (so "\x0c" gives byte
// 12), and any other escaped character as itself. A lone trailing backslash is kept, and "\x" with
// fewer than two characters after it yields a plain 'x'.
QByteArray PrinterSim::unescape(const QByteArray& escaped) {
    QByteArray out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped.at(i);
        if (c != '\\' || i + 1 >= escaped.size()) {
            out.append(c);
            continue;
        }
        const char next = escaped.at(++i);
        if (next == 'r') {
            out.append('\r');
        } else if (next == 'n') {
            out.append('\n');
        } else if (next == 'x' && i + 2 < escaped.size()) {
            out.append(static_cast<char>(escaped.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out.append(next);
        }
    }
    return out;
}

} // namespace tavo::test
