/*
 * Runs a TCP listener on a given loopback address with a port the kernel picks, accepting on its
 * own thread and passing each connection to the handler before closing it. A pipe wakes the thread
 * to stop; StopAndCountConnections then drains the accept queue without blocking, so connections
 * that reached the listener but were never served are counted too. Static helpers give handlers
 * bounded reads and complete writes, and SentReplies lets a test wait until handlers report their
 * replies sent.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::testing_support {
namespace {

// Twenty seconds; the bound for each read wait and for SentReplies::WaitFor.
constexpr int BoundMs = 20000;

// False on time-out or poll error.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1;
}

} // namespace

LoopbackServer::LoopbackServer(const char* address, Handler handler) : handler_(std::move(handler)) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    // A colon marks an IPv6 address.
    const bool v6 = QByteArray(address).contains(':');
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, address, &in6->sin6_addr);
        // The length follows the family so bind and getsockname use the matching address size.
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &in4->sin_addr);
        length = sizeof(sockaddr_in);
    }
    listenFd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (v6)
        ::setsockopt(listenFd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on));
    // On any failure port_ stays 0, so Listening() is false and no thread runs.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&storage), &length) != 0 ||
        ::pipe(stopPipe_) != 0)
        return;
    // The zeroed storage asked for port 0; getsockname returned the port the kernel chose.
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    // Stopping first means no handler runs while the descriptors below are closed.
    StopAndCountConnections();
    for (const int fd : {listenFd_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0)
            ::close(fd);
}

int LoopbackServer::StopAndCountConnections() {
    if (thread_.joinable()) {
        const char stop = 's';
        [[maybe_unused]] const ssize_t ignored = ::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    if (listenFd_ >= 0) {
        ::fcntl(listenFd_, F_SETFL, ::fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
        while (AcceptPending() >= 0)
            ;
    }
    // Counts served connections and drained ones alike.
    return accepted_.load();
}

int LoopbackServer::AcceptPending() {
    const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
        ++accepted_;
        ::close(client);
    }
    return client;
}

void LoopbackServer::Serve() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR)
            return;
        // The stop entry is checked before accepting, so a stop request wins over waiting clients.
        if (entries[1].revents)
            return;
        if (!(entries[0].revents & POLLIN))
            continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++accepted_;
        // The handler runs synchronously, so the next connection waits for it to return; the
        // descriptor is closed here afterwards, so the handler does not own it.
        handler_(client);
        ::close(client);
    }
}

bool LoopbackServer::SendAll(int fd, const QByteArray& bytes) {
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        // A send may take only part; the loop resumes at the offset. MSG_NOSIGNAL turns a vanished
        // peer into an error instead of SIGPIPE.
        const ssize_t sent = ::send(fd, bytes.constData() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        offset += sent;
    }
    return true;
}

QByteArray LoopbackServer::ReadRequest(int fd) {
    static const QByteArray uel("\x1b%-12345X");
    QByteArray request;
    char buffer[4096];
    // Counts the framing sequence over all bytes so far and stops once two are seen, on close or
    // error, or after 20 s of silence; bytes after the second sequence in the same read are kept.
    while (request.count(uel) < 2 && WaitReadable(fd, BoundMs)) {
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    return request;
}

void LoopbackServer::WaitPeerClose(int fd) {
    char buffer[4096];
    // Discards data until recv returns 0 or an error, or 20 s pass silently.
    while (WaitReadable(fd, BoundMs) && ::recv(fd, buffer, sizeof(buffer), 0) > 0)
        ;
}

void SentReplies::Add() {
    {
        const std::lock_guard lock(mutex_);
        // Incremented under the lock; waiters are notified after it is released.
        ++count_;
    }
    changed_.notify_all();
}

bool SentReplies::WaitFor(int count) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups; at the deadline its value is the result.
    return changed_.wait_for(lock, std::chrono::milliseconds(BoundMs), [&] { return count_ >= count; });
}

} // namespace tavo::testing_support
