/*
 * Reads and writes a printer's file descriptor without ever blocking past a bound, using poll
 * before each transfer, and also parses the device-ID answer and reads the time-out settings from
 * the environment. Write computes one deadline up front and re-waits for room after each
 * would-block or interrupted send, so retries share that one bound. Read waits once for
 * readTimeout and treats a quiet device as a successful empty read. DeviceId hands the descriptor
 * to the injected query and trims its raw answer with DeviceIdFromAnswer.
 */
#include "platform/usb/FdUsbDevice.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdint>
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
    // An interrupted poll restarts with the full timeout. A wake-up without POLLIN, such as a bare
    // hang-up or error, reports -1; a hang-up that still has data reports 1.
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

// Waits until the device takes data, at most until the deadline: 1 writable, 0 time-out, -1 error.
int WaitWritable(int fd, std::chrono::steady_clock::time_point deadline) {
    pollfd entry{fd, POLLOUT, 0};
    for (;;) {
        // The time left is recomputed on each pass and clamped at zero, so once the deadline has
        // passed poll only checks and returns at once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready;
        if (entry.revents & POLLOUT)
            return 1;
        return -1;
    }
}

std::chrono::milliseconds TimeoutSetting(const char* name, int defaultMs) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // An unset, non-numeric, zero or negative value falls back to the default; larger values are
    // capped at 600000 ms.
    if (!ok || value <= 0)
        return std::chrono::milliseconds{defaultMs};
    return std::chrono::milliseconds{std::min(value, 600000)};
}

} // namespace

std::optional<QByteArray> DeviceIdFromAnswer(const QByteArray& answer) {
    if (answer.size() < 2)
        return std::nullopt;
    // The length counts its own two bytes, so anything below 2 is malformed. For example, 0x00
    // 0x05 'A' 'B' 'C' gives length 5 and returns "ABC"; length 10 with only 6 bytes present
    // returns the 4 bytes there.
    const int length = (static_cast<unsigned char>(answer[0]) << 8) | static_cast<unsigned char>(answer[1]);
    if (length < 2)
        return std::nullopt;
    const qsizetype end = std::min<qsizetype>(length, answer.size());
    return answer.mid(2, end - 2);
}

std::chrono::milliseconds UsbReadTimeout() {
    return TimeoutSetting("TAVO_USB_READ_TIMEOUT_MS", 1000);
}

std::chrono::milliseconds UsbWriteTimeout() {
    return TimeoutSetting("TAVO_USB_WRITE_TIMEOUT_MS", 10000);
}

FdUsbDevice::FdUsbDevice(UniqueFd fd, std::chrono::milliseconds readTimeout, bool endOfStreamFails,
                         DeviceIdQuery query, std::chrono::milliseconds writeTimeout)
    : fd_(std::move(fd)), readTimeout_(readTimeout), writeTimeout_(writeTimeout),
      endOfStreamFails_(endOfStreamFails), isSocket_(IsSocket(fd_.get())), query_(std::move(query)) {}

// A blocking write to a printer that stopped taking data would never return: the write waits for room with
// a deadline and never blocks itself (the descriptor may be blocking, so sockets send with MSG_DONTWAIT and
// usblp nodes are opened non-blocking).
bool FdUsbDevice::Write(const char* data, qint64 len, qint64* written) {
    *written = 0;
    if (len < 0 || (len > 0 && data == nullptr))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
    for (;;) {
        if (WaitWritable(fd_.get(), deadline) <= 0)
            return false;
        const ssize_t sent =
            isSocket_ ? ::send(fd_.get(), data, static_cast<size_t>(len), MSG_NOSIGNAL | MSG_DONTWAIT)
                      : ::write(fd_.get(), data, static_cast<size_t>(len));
        // A would-block or interrupted send goes back to WaitWritable against the same deadline
        // rather than spinning.
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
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
    // A wait that times out is an empty read that still succeeds.
    if (ready == 0)
        return true;
    if (ready < 0)
        return false;
    // The buffer is sized to maxLen for the read and then shrunk to the bytes actually read.
    out->resize(static_cast<qsizetype>(maxLen));
    for (;;) {
        const ssize_t got = ::read(fd_.get(), out->data(), static_cast<size_t>(maxLen));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            out->clear();
            return true;
        }
        // End of stream fails only when endOfStreamFails is set; otherwise it is an empty
        // successful read.
        if (got < 0 || (got == 0 && endOfStreamFails_)) {
            out->clear();
            return false;
        }
        out->resize(got);
        return true;
    }
}

std::optional<QByteArray> FdUsbDevice::DeviceId(int maxLen) {
    // Fewer than 2 bytes cannot hold the length prefix, and the request is clamped to what the
    // ioctl's size field can express.
    if (maxLen < 2 || !query_)
        return std::nullopt;
    const std::optional<QByteArray> answer = query_(fd_.get(), std::min(maxLen, MaxDeviceIdBuffer));
    if (!answer)
        return std::nullopt;
    return DeviceIdFromAnswer(*answer);
}

} // namespace tavo::platform
