#pragma once

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo::testing_support {

// A TCP listener on a loopback address and a port the kernel picks. Each accepted connection is handed to
// the handler on the server's thread, one after another.
class LoopbackServer {
public:
    using Handler = std::function<void(int fd)>;

    LoopbackServer(const char* address, Handler handler); // "127.0.0.1" or "::1" (IPv6 only)
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Listening() const { return port_ > 0; }
    int Port() const { return port_; }
    // Stops serving and answers how many connections reached the listener in all, taken or still waiting.
    int StopAndCountConnections();

    // Helpers for handlers.
    static bool SendAll(int fd, const QByteArray& bytes);
    // Reads until the bytes end with the framing sequence twice seen, the peer closes, or a bound passes.
    static QByteArray ReadRequest(int fd);
    // Waits (bounded) until the peer closes.
    static void WaitPeerClose(int fd);

private:
    void Serve();
    int AcceptPending();

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> accepted_{0};
    Handler handler_;
    std::thread thread_;
};

// Counts the replies handlers have sent. A test that reads only once its reply waits in the socket never
// depends on how soon the server's thread runs.
class SentReplies {
public:
    void Add();
    // False when fewer than `count` replies went out within 20 s.
    bool WaitFor(int count);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

} // namespace tavo::testing_support
