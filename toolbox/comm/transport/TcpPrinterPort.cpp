#include "toolbox/comm/transport/TcpPrinterPort.h"

#include "platform/AnsiCodec.h"
#include "platform/Timing.h"
#include "toolbox/comm/pjl/ReplyCompletion.h"
#include "toolbox/comm/transport/NetworkDeviceId.h"
#include "toolbox/comm/transport/TransportLimits.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tavo::toolbox {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr QChar FormFeed{0x0C};

struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

AddrInfoList Resolve(const QByteArray& host, const QByteArray& service) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.constData(), service.constData(), &hints, &list) != 0)
        return nullptr;
    return AddrInfoList(list);
}

bool SetTimeout(int fd, int option, milliseconds timeout) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, option, &value, sizeof(value)) == 0;
}

bool SetBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// 1 readable (or hung up), 0 time-out, -1 error.
int WaitReadable(int fd, milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready < 0 ? -1 : ready;
    }
}

// 1 writable (or failed, which the next send reports), 0 time-out, -1 error.
int WaitWritable(int fd, milliseconds timeout) {
    pollfd entry{fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready < 0 ? -1 : ready;
    }
}

// A connect that gives up after the time-out instead of the system's own SYN retries.
bool ConnectWithin(int fd, const addrinfo& address, milliseconds timeout) {
    if (!SetBlocking(fd, false))
        return false;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS && errno != EINTR)
            return false;
        const Clock::time_point end = Clock::now() + timeout;
        pollfd entry{fd, POLLOUT, 0};
        int ready = 0;
        do {
            const auto left = std::chrono::ceil<milliseconds>(end - Clock::now());
            ready = ::poll(&entry, 1, static_cast<int>(std::max<milliseconds::rep>(0, left.count())));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            return false;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    return SetBlocking(fd, true);
}

// A reply cut off by the end of the connection is not whole: every expected block must be there, or, when
// nothing in particular is expected (or a block is "?" or unsolicited), the text must end with a block's
// form feed and hold as many blocks as were asked for.
bool IsWholeReply(const QString& reply, const QStringList& expected) {
    if (ReplyCompletion::CompleteLength(reply, expected) >= 0)
        return true;
    return !reply.isEmpty() && reply.endsWith(FormFeed) && reply.count(FormFeed) >= expected.size();
}

} // namespace

QByteArray TcpPrinterPort::Service() {
    const QByteArray fallback("9100");
    bool ok = false;
    const int port = qEnvironmentVariable("TAVO_PJL_PORT").toInt(&ok, 10);
    if (!ok || port <= 0 || port > 65535)
        return fallback;
    return QByteArray::number(port);
}

bool TcpPrinterPort::Connect(const QString& host) {
    host_ = host;
    if (socket_ >= 0)
        return true;
    const QByteArray ansiHost = toAnsi(host);
    if (ansiHost.isEmpty() || ansiHost.contains('\0'))
        return false;
    const AddrInfoList addresses = Resolve(ansiHost, Service());
    if (!addresses)
        return false;
    const addrinfo& first = *addresses;
    const int fd = ::socket(first.ai_family, first.ai_socktype | SOCK_CLOEXEC, first.ai_protocol);
    if (fd < 0)
        return false;
    const bool ready = ConnectWithin(fd, first, TransportLimits::ConnectTimeout()) &&
                       SetTimeout(fd, SO_RCVTIMEO, Timing::scaled(milliseconds{ReceiveTimeoutMs}));
    if (!ready) {
        ::close(fd);
        return false;
    }
    tracker_.Reset();
    sendBroken_.store(false);
    connectionLost_ = false;
    socket_ = fd;
    return true;
}

void TcpPrinterPort::Disconnect() {
    if (socket_ < 0)
        return;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    socket_ = -1;
    tracker_.Reset(); // what followed the last complete reply goes with the connection
}

bool TcpPrinterPort::SendCommand(const QString& command) {
    const bool sent = SendAll(toAnsi(exchange_.Frame(command)));
    tracker_.CommandSent(command);
    return sent;
}

bool TcpPrinterPort::SendRaw(const QByteArray& bytes) {
    const bool sent = SendAll(bytes);
    tracker_.RawSent();
    return sent;
}

// Sends everything, however many calls that takes. A printer that stops reading may still take a few bytes
// now and then as its buffers shift; that is not progress: the send fails when fewer than MinSendProgress
// bytes went within the send time-out.
bool TcpPrinterPort::SendAll(const QByteArray& bytes) {
    if (socket_ < 0 || sendBroken_.load())
        return false;
    const milliseconds stall = TransportLimits::SendStallTimeout();
    Clock::time_point progressAt = Clock::now();
    qsizetype progressMark = 0;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const ssize_t sent = ::send(socket_, bytes.constData() + offset,
                                    static_cast<size_t>(bytes.size() - offset), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            offset += sent;
            if (offset - progressMark >= MinSendProgress || offset == bytes.size()) {
                progressMark = offset;
                progressAt = Clock::now();
            }
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return SendFailed(offset);
        const auto left = std::chrono::ceil<milliseconds>(progressAt + stall - Clock::now());
        if (left.count() <= 0 || WaitWritable(socket_, left) <= 0)
            return SendFailed(offset);
    }
    return true;
}

// Part of a request or job went and the rest did not: whatever is sent next would land inside it, and a
// printer that stopped reading would hold every later send (the keep-alive's too) for the whole time-out.
bool TcpPrinterPort::SendFailed(qsizetype sentBytes) {
    if (sentBytes > 0 || errno == EAGAIN || errno == EWOULDBLOCK)
        sendBroken_.store(true);
    return false;
}

bool TcpPrinterPort::GiveUp(int error, const QString& text) {
    lastError_ = error;
    tracker_.GiveUp();
    tracker_.EndRead(true, QString());
    exchange_.ClearItems();
    exchange_.StoreReplyText(text);
    return false;
}

bool TcpPrinterPort::Receive() {
    if (socket_ < 0)
        return false;
    lastReplyComplete_ = false;
    const ReplyTracker::Read read = tracker_.BeginRead();
    if (read.givenUp) {
        lastError_ = ETIMEDOUT;
        return false;
    }
    const milliseconds silence = Timing::scaled(milliseconds{ReceiveTimeoutMs});
    QByteArray buffer(ReadChunk, Qt::Uninitialized);
    AnsiStreamDecoder decoder;
    QString reply = read.leftover;
    bool arrived = !reply.isEmpty();
    qsizetype completeLength = ReplyCompletion::CompleteLength(reply, read.expected);
    bool ended = completeLength >= 0;
    lastError_ = 0;
    while (!ended) {
        const auto left = std::chrono::ceil<milliseconds>(read.deadline - Clock::now());
        if (left.count() <= 0)
            return GiveUp(ETIMEDOUT, reply);
        const milliseconds wait = std::min(silence, left);
        const int ready = WaitReadable(socket_, wait);
        if (ready == 0) {
            if (wait < silence)
                return GiveUp(ETIMEDOUT, reply);
            lastError_ = EAGAIN; // the printer's silence ends the reply
            ended = arrived;
            break;
        }
        const ssize_t got =
            ready < 0 ? -1 : ::recv(socket_, buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT);
        if (got > 0) {
            const QString text = decoder.decode(QByteArrayView(buffer).first(got));
            reply += text;
            arrived = true;
            // A reply that never ends is a failed read, not unbounded memory.
            if (reply.size() > PjlExchange::MaxReplyChars)
                return GiveUp(EMSGSIZE, QString());
            if (text.contains(FormFeed)) {
                completeLength = ReplyCompletion::CompleteLength(reply, read.expected);
                ended = completeLength >= 0;
            }
            continue;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // The printer closed or reset the connection: what came is the reply only when it is whole. A reset
        // never ends a reply; a close before anything came is a silent printer (read again until the bounds).
        const bool reset = got < 0 && errno == ECONNRESET;
        if (reset || (arrived && !IsWholeReply(reply, read.expected))) {
            connectionLost_ = true;
            return GiveUp(ECONNRESET, reply);
        }
        lastError_ = got == 0 ? 0 : errno;
        ended = true;
        break;
    }
    QString rest;
    lastReplyComplete_ = completeLength >= 0;
    if (lastReplyComplete_) {
        rest = reply.sliced(completeLength); // kept for the next read on this connection
        reply.truncate(completeLength);
    }
    tracker_.EndRead(arrived, rest);
    const bool parsed = exchange_.SetReplyText(reply, true);
    return ended && parsed;
}

std::optional<QString> TcpPrinterPort::GetDeviceId() const {
    const QByteArray ansiHost = toAnsi(host_);
    if (ansiHost.isEmpty() || ansiHost.size() > MaxHostBytes || ansiHost.contains('\0'))
        return std::nullopt;
    return ReadNetworkDeviceId(fromAnsi(ansiHost));
}

} // namespace tavo::toolbox
