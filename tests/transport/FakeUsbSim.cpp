/*
 * Serves a Unix stream socket named lpN in the given folder on its own thread, playing the device
 * side of the simulated USB protocol. The first byte of each connection picks a channel: "D" gets
 * the current device ID answer and is closed; "O" gets "K" and is kept as the held device when
 * none is held; anything else gets "B" and is closed. The held descriptor is an atomic shared by
 * the serving thread and the test thread, which uses it through SendToOpen, ReadFromOpen and
 * CloseOpen. Destruction wakes the thread through a pipe and joins it before closing descriptors.
 */
#include "FakeUsbSim.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavo::testing_support {
namespace {

// Ten seconds; the bound on each wait for data and on WaitOpened's polling.
constexpr int BoundMs = 10000;

// True only when fd has data or end of stream within the bound; false on time-out or poll error.
bool WaitReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, BoundMs) == 1;
}

} // namespace

FakeUsbSim::FakeUsbSim(const QString& dir, int index) {
    // Index 0 gives "dir/lp0".
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral("lp%1").arg(index)));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most the size of sun_path minus one, so the zero-filled address keeps its
    // terminator and a longer path is cut.
    std::memcpy(address.sun_path, path.constData(),
                std::min(static_cast<size_t>(path.size()), sizeof(address.sun_path) - 1));
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenFd_, 8) != 0 || ::pipe(stopPipe_) != 0)
        return;
    // The thread starts only when bind, listen and pipe all succeeded; otherwise the destructor
    // has nothing to join.
    thread_ = std::thread([this] { Serve(); });
}

FakeUsbSim::~FakeUsbSim() {
    if (thread_.joinable()) {
        const char stop = 's';
        // One byte on the pipe makes Serve's poll report the stop entry, so it returns.
        [[maybe_unused]] const ssize_t ignored = ::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    // The held channel is closed only after the join, so Handle cannot store a new one afterwards.
    CloseOpen();
    for (const int fd : {listenFd_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0)
            ::close(fd);
}

QByteArray FakeUsbSim::IoctlAnswer(const QByteArray& text) {
    // The length counts its own two bytes: a 10-byte text gives 12, sent as 0x00 0x0C and then the
    // text.
    const int length = static_cast<int>(text.size()) + 2;
    QByteArray answer;
    answer.append(static_cast<char>((length >> 8) & 0xFF));
    answer.append(static_cast<char>(length & 0xFF));
    return answer + text;
}

void FakeUsbSim::SetDeviceIdAnswer(const QByteArray& raw) {
    // Locked because Handle copies the answer on the serving thread.
    const std::lock_guard lock(mutex_);
    deviceIdAnswer_ = raw;
}

void FakeUsbSim::Serve() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR)
            return;
        // The stop entry is checked before accepting, so a stop request wins over a waiting
        // client.
        if (entries[1].revents)
            return;
        if (entries[0].revents & POLLIN) {
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            // Clients are handled one at a time on this thread; one that never sends its channel
            // byte delays the next for up to 10 s.
            if (client >= 0)
                Handle(client);
        }
    }
}

void FakeUsbSim::Handle(int client) {
    char channel = 0;
    if (!WaitReadable(client) || ::read(client, &channel, 1) != 1) {
        ::close(client);
        return;
    }
    if (channel == 'D') {
        QByteArray answer;
        {
            const std::lock_guard lock(mutex_);
            // Copied under the lock, sent outside it.
            answer = deviceIdAnswer_;
        }
        [[maybe_unused]] const ssize_t sent = ::send(client, answer.constData(), answer.size(), MSG_NOSIGNAL);
        ::close(client);
        return;
    }
    int expected = -1;
    // The exchange from -1 admits one holder only; its descriptor stays open and belongs to
    // openFd_ until CloseOpen.
    if (channel == 'O' && openFd_.compare_exchange_strong(expected, client)) {
        [[maybe_unused]] const ssize_t sent = ::send(client, "K", 1, MSG_NOSIGNAL);
        return;
    }
    [[maybe_unused]] const ssize_t sent = ::send(client, "B", 1, MSG_NOSIGNAL);
    ::close(client);
}

bool FakeUsbSim::WaitOpened() {
    // Checks every 10 ms, 1000 times, about 10 s in all.
    for (int i = 0; i < BoundMs / 10 && openFd_.load() < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return openFd_.load() >= 0;
}

bool FakeUsbSim::SendToOpen(const QByteArray& bytes) {
    const int fd = openFd_.load();
    // True only when one send took the whole buffer.
    return fd >= 0 && ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

QByteArray FakeUsbSim::ReadFromOpen(qsizetype size) {
    QByteArray data;
    const int fd = openFd_.load();
    char buffer[4096];
    // Stops at size bytes, a 10 s silence, end of stream or an error, returning whatever came,
    // which may be shorter.
    while (fd >= 0 && data.size() < size && WaitReadable(fd)) {
        const ssize_t got = ::read(fd, buffer, std::min<size_t>(sizeof(buffer), size - data.size()));
        if (got <= 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

void FakeUsbSim::CloseOpen() {
    // The exchange makes a second call, such as the destructor's after a test's, find -1 and close
    // nothing.
    const int fd = openFd_.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

} // namespace tavo::testing_support
