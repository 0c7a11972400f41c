#include "platform/usb/FdUsbDevice.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace tavo::platform {
namespace {

bool IsSocket(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

// 1 readable, 0 time-out, -1 error or hang-up without data.
int WaitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready;
        if (entry.revents & POLLIN)
            return 1;
        return -1;
    }
}

} // namespace

std::optional<QByteArray> DeviceIdFromAnswer(const QByteArray& answer) {
    if (answer.size() < 2)
        return std::nullopt;
    const int length = (static_cast<unsigned char>(answer[0]) << 8) | static_cast<unsigned char>(answer[1]);
    if (length < 2)
        return std::nullopt;
    const qsizetype end = std::min<qsizetype>(length, answer.size());
    return answer.mid(2, end - 2);
}

std::chrono::milliseconds UsbReadTimeout() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("TAVO_USB_READ_TIMEOUT_MS", &ok);
    if (!ok || value <= 0)
        return std::chrono::milliseconds{1000};
    return std::chrono::milliseconds{std::min(value, 600000)};
}

FdUsbDevice::FdUsbDevice(UniqueFd fd, std::chrono::milliseconds readTimeout, bool endOfStreamFails,
                         DeviceIdQuery query)
    : fd_(std::move(fd)), readTimeout_(readTimeout), endOfStreamFails_(endOfStreamFails),
      isSocket_(IsSocket(fd_.get())), query_(std::move(query)) {}

bool FdUsbDevice::Write(const char* data, qint64 len, qint64* written) {
    *written = 0;
    if (len < 0 || (len > 0 && data == nullptr))
        return false;
    for (;;) {
        const ssize_t sent = isSocket_ ? ::send(fd_.get(), data, static_cast<size_t>(len), MSG_NOSIGNAL)
                                       : ::write(fd_.get(), data, static_cast<size_t>(len));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return false;
        *written = sent;
        return true;
    }
}

bool FdUsbDevice::Read(QByteArray* out, qint64 maxLen) {
    out->clear();
    if (maxLen <= 0)
        return false;
    const int ready = WaitReadable(fd_.get(), readTimeout_);
    if (ready == 0)
        return true;
    if (ready < 0)
        return false;
    out->resize(static_cast<qsizetype>(maxLen));
    for (;;) {
        const ssize_t got = ::read(fd_.get(), out->data(), static_cast<size_t>(maxLen));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            out->clear();
            return true;
        }
        if (got < 0 || (got == 0 && endOfStreamFails_)) {
            out->clear();
            return false;
        }
        out->resize(got);
        return true;
    }
}

std::optional<QByteArray> FdUsbDevice::DeviceId(int maxLen) {
    if (maxLen < 2 || !query_)
        return std::nullopt;
    const std::optional<QByteArray> answer = query_(fd_.get(), std::min(maxLen, MaxDeviceIdBuffer));
    if (!answer)
        return std::nullopt;
    return DeviceIdFromAnswer(*answer);
}

} // namespace tavo::platform
