/*
 * Lists and opens Linux usblp printer devices. NumberedDevices turns folder entries named lpN into
 * port numbers N+1, sorted by port. OpenOrBusy opens a path non-blocking and wraps the descriptor
 * in an FdUsbDevice, which asks the driver for the device ID through an ioctl. Open is OpenOrBusy
 * without the busy flag.
 */
#include "platform/usb/UsblpProvider.h"

#include "platform/usb/FdUsbDevice.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace tavo::platform {
namespace {

// Not in any uapi header: the usblp driver's device-ID request, with the buffer length in its size field.
unsigned long GetDeviceIdRequest(int len) {
    // The byte count is encoded in the request number itself, so each buffer length gives a
    // different request.
    return _IOC(_IOC_READ, 'P', 1, static_cast<unsigned>(len));
}

std::optional<QByteArray> QueryUsblpDeviceId(int fd, int maxLen) {
    // The buffer comes back at its full maxLen size, and whatever the driver did not fill stays
    // zero.
    QByteArray buffer(maxLen, '\0');
    if (::ioctl(fd, GetDeviceIdRequest(maxLen), buffer.data()) < 0)
        return std::nullopt;
    return buffer;
}

bool IsSocketPath(const QString& path) {
    struct stat info {};
    // stat follows symbolic links, so a link that points to a socket also counts as a socket.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

QList<UsbDeviceInfo> NumberedDevices(const QString& dir, bool socketsOnly) {
    QList<UsbDeviceInfo> devices;
    // QDir::System is needed because device nodes and sockets are not regular files, and Files
    // alone would skip them.
    const QStringList names = QDir(dir).entryList({QStringLiteral("lp*")}, QDir::System | QDir::Files);
    for (const QString& name : names) {
        // The lp* filter guarantees at least two characters; a bare "lp" leaves an empty view,
        // which is rejected below.
        const QStringView digits = QStringView(name).sliced(2);
        // At most four digits keeps toInt in range. For example, lp0 gives port 1 and lp12 gives
        // port 13, while lp1a and lp12345 are skipped.
        const bool allDigits =
            !digits.isEmpty() && digits.size() <= 4 &&
            std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!allDigits)
            continue;
        const int index = digits.toInt();
        const QString path = QDir(dir).filePath(name);
        if (socketsOnly && !IsSocketPath(path))
            continue;
        devices.append({index + 1, path});
    }
    // Sorting is by number, not by name, so lp10 comes after lp2.
    std::sort(devices.begin(), devices.end(),
              [](const UsbDeviceInfo& a, const UsbDeviceInfo& b) { return a.portNumber < b.portNumber; });
    return devices;
}

UsblpProvider::UsblpProvider(std::chrono::milliseconds readTimeout, QString deviceDir)
    : readTimeout_(readTimeout), deviceDir_(std::move(deviceDir)) {}

QList<UsbDeviceInfo> UsblpProvider::PresentDevices() const {
    return NumberedDevices(deviceDir_, false);
}

std::unique_ptr<UsbDevice> UsblpProvider::Open(const QString& path) const {
    return OpenOrBusy(path).device;
}

UsbOpenResult UsblpProvider::OpenOrBusy(const QString& path) const {
    // Non-blocking: a write then waits for room with a deadline instead of for ever (see FdUsbDevice).
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    // errno is read straight after the failed open. EBUSY means another program holds the device;
    // any other error reports not busy.
    if (!fd.valid())
        return {nullptr, errno == EBUSY};
    return {std::make_unique<FdUsbDevice>(std::move(fd), readTimeout_, false, QueryUsblpDeviceId), false};
}

} // namespace tavo::platform
