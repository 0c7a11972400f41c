/*
 * Handlers for the listed signals write one byte into a socket pair; a QSocketNotifier on the read
 * end calls Drain on the event loop, which empties the pair and calls onSignal.
 */
#include "toolbox/app/ShutdownSignals.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::toolbox {

namespace {

// The write end is used from the signal handler, which may only touch async-signal-safe state.
std::array<int, 2> signalPipe = {-1, -1};
constexpr std::array<int, 3> HandledSignals = {SIGTERM, SIGINT, SIGHUP};

// Restores errno for the interrupted code; a failed write on the full non-blocking socket is
// dropped, because a byte already pending will wake Drain.
extern "C" void WriteSignalByte(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : HandledSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    // Only the first instance sets up the pair; an instance created while it is open gets no
    // notifier, never calls onSignal, and its destructor does nothing.
    if (signalPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe.data()) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ShutdownSignals::Drain);
    SetHandler(WriteSignalByte);
}

ShutdownSignals::~ShutdownSignals() {
    if (!notifier_) {
        return;
    }
    // The default handlers go back before the sockets close, so no handler writes to a closed
    // descriptor.
    SetHandler(SIG_DFL);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe = {-1, -1};
}

void ShutdownSignals::Drain() {
    std::array<char, 16> bytes{};
    while (::read(signalPipe[0], bytes.data(), bytes.size()) > 0) {
    }
    if (onSignal_) {
        onSignal_();
    }
}

} // namespace tavo::toolbox
