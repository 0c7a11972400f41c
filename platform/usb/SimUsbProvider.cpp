/*
 * Reaches simulated USB printers through Unix-domain stream sockets, where each connection starts
 * by sending a single channel byte. The 'O' channel opens the device and expects a one-byte reply:
 * 'K' for success or 'B' for busy. The 'D' channel returns the raw device-ID answer and then
 * closes. An opened device is an FdUsbDevice on the 'O' socket whose device-ID query opens a fresh
 * 'D' connection each time, using the path captured by value.
 */
#include "platform/usb/SimUsbProvider.h"

#include "platform/usb/FdUsbDevice.h"
#include "platform/usb/UsblpProvider.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace tavo::platform {
namespace {

// A simulator that accepted the connection answers its one-byte handshake at once; this only bounds a hang.
constexpr int HandshakeTimeoutMs = 5000;

UniqueFd ConnectChannel(const QString& path, char channel) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path so the zeroed address keeps a terminating null after
    // the copy.
    if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return {};
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));

    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return {};
    if (::send(fd.get(), &channel, 1, MSG_NOSIGNAL) != 1)
        return {};
    return fd;
}

// Reads one chunk within the handshake bound: >0 bytes, 0 end of stream, -1 failure or time-out.
ssize_t ReadBounded(int fd, char* buffer, size_t size) {
    pollfd entry{fd, POLLIN, 0};
    int ready = 0;
    do {
        // An interrupted poll restarts the full handshake bound.
        ready = ::poll(&entry, 1, HandshakeTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return -1;
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// The "D" channel: the answer the usblp ioctl would give, then the simulator closes.
std::optional<QByteArray> QuerySimDeviceId(const QString& path, int maxLen) {
    const UniqueFd fd = ConnectChannel(path, 'D');
    if (!fd.valid())
        return std::nullopt;
    QByteArray answer;
    char chunk[512];
    // Reading stops at end of stream or once maxLen bytes are collected, and the last chunk is cut
    // to fit. Any failure or time-out midway discards the partial answer.
    while (answer.size() < maxLen) {
        const ssize_t got = ReadBounded(fd.get(), chunk, sizeof(chunk));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        answer.append(chunk, std::min<qsizetype>(got, maxLen - answer.size()));
    }
    return answer;
}

} // namespace

SimUsbProvider::SimUsbProvider(QString dir, std::chrono::milliseconds readTimeout)
    : dir_(std::move(dir)), readTimeout_(readTimeout) {}

QList<UsbDeviceInfo> SimUsbProvider::PresentDevices() const {
    return NumberedDevices(dir_, true);
}

std::unique_ptr<UsbDevice> SimUsbProvider::Open(const QString& path) const {
    return OpenOrBusy(path).device;
}

UsbOpenResult SimUsbProvider::OpenOrBusy(const QString& path) const {
    UniqueFd fd = ConnectChannel(path, 'O');
    if (!fd.valid())
        return {};
    char answer = 0;
    // No reply within the bound, or a closed socket, is a plain failure and is not reported as
    // busy.
    if (ReadBounded(fd.get(), &answer, 1) != 1)
        return {};
    if (answer != 'K')
        return {nullptr, answer == 'B'}; // 'B': another program holds the device
    auto query = [path](int, int maxLen) { return QuerySimDeviceId(path, maxLen); };
    // The true argument makes the simulator closing its socket fail reads, as the device has gone
    // away.
    return {std::make_unique<FdUsbDevice>(std::move(fd), readTimeout_, true, query), false};
}

} // namespace tavo::platform
