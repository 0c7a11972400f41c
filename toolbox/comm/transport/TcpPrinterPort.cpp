#include "toolbox/comm/transport/TcpPrinterPort.h"

#include "platform/AnsiCodec.h"
#include "platform/Timing.h"
#include "toolbox/comm/transport/NetworkDeviceId.h"

#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tavo::toolbox {
namespace {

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

bool SetReceiveTimeout(int fd) {
    const auto timeout = Timing::scaled(std::chrono::milliseconds{TcpPrinterPort::ReceiveTimeoutMs});
    timeval value{};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value)) == 0;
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
    int result = 0;
    do {
        result = ::connect(fd, first.ai_addr, first.ai_addrlen);
    } while (result != 0 && errno == EINTR);
    if (result != 0 || !SetReceiveTimeout(fd)) {
        ::close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

void TcpPrinterPort::Disconnect() {
    if (socket_ < 0)
        return;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    socket_ = -1;
}

bool TcpPrinterPort::SendCommand(const QString& command) {
    return SendAll(toAnsi(exchange_.Frame(command)));
}

bool TcpPrinterPort::SendRaw(const QByteArray& bytes) {
    return SendAll(bytes);
}

// One send normally takes everything on a blocking socket; a short send must not silently lose the rest.
bool TcpPrinterPort::SendAll(const QByteArray& bytes) {
    if (socket_ < 0)
        return false;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const ssize_t sent = ::send(socket_, bytes.constData() + offset,
                                    static_cast<size_t>(bytes.size() - offset), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        offset += sent;
    }
    return true;
}

bool TcpPrinterPort::Receive() {
    if (socket_ < 0)
        return false;
    QByteArray buffer(ReadChunk, Qt::Uninitialized);
    AnsiStreamDecoder decoder;
    QString reply;
    bool arrived = false;
    bool complete = false;
    for (;;) {
        const ssize_t got = ::recv(socket_, buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (got > 0) {
            reply += decoder.decode(QByteArrayView(buffer).first(got));
            arrived = true;
            if (reply.size() > PjlExchange::MaxReplyChars) {
                lastError_ = EMSGSIZE;
                return false; // a reply that never ends is a failed read, not unbounded memory
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        lastError_ = got == 0 ? 0 : errno;
        complete = got == 0 || arrived;
        break;
    }
    const bool parsed = exchange_.SetReplyText(reply, true);
    return complete && parsed;
}

std::optional<QString> TcpPrinterPort::GetDeviceId() const {
    const QByteArray ansiHost = toAnsi(host_);
    if (ansiHost.isEmpty() || ansiHost.size() > MaxHostBytes || ansiHost.contains('\0'))
        return std::nullopt;
    return ReadNetworkDeviceId(fromAnsi(ansiHost));
}

} // namespace tavo::toolbox
