#include "toolbox/comm/transport/UsbPrinterPort.h"

#include "platform/AnsiCodec.h"
#include "platform/Timing.h"
#include "toolbox/comm/pjl/ReplyCompletion.h"

#include <chrono>

namespace tavo::toolbox {
namespace {

using namespace std::chrono_literals;

constexpr QChar FormFeed{0x0C};
// A device another program holds is often free a moment later (the status monitor opens it for one
// device-ID request each poll): an open waits that long for it before the job fails.
constexpr std::chrono::milliseconds BusyWait = 1000ms;
constexpr std::chrono::milliseconds BusyStep = 50ms;

QString PortNameOf(int portNumber) {
    return QStringLiteral("USB%1").arg(portNumber, 3, 10, QLatin1Char('0'));
}

// The device ID as a NUL-terminated ANSI string.
QString DeviceIdText(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return fromAnsi(nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(nul));
}

// The text between "MDL:" and the next ";"; nullopt when either is missing.
std::optional<QString> ModelBetweenMarkers(const QString& deviceId) {
    static const QLatin1StringView marker{"MDL:"};
    const qsizetype start = deviceId.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + marker.size();
    const qsizetype end = deviceId.indexOf(u';', valueStart);
    if (end < 0)
        return std::nullopt;
    return deviceId.sliced(valueStart, end - valueStart);
}

} // namespace

UsbPrinterPort::UsbPrinterPort(std::shared_ptr<const platform::UsbDeviceProvider> provider,
                               std::shared_ptr<const platform::Spooler> spooler)
    : provider_(std::move(provider)), spooler_(std::move(spooler)) {}

UsbPrinterPort::~UsbPrinterPort() = default;

const platform::UsbDeviceProvider& UsbPrinterPort::Provider() {
    if (!provider_)
        provider_ = platform::CreateSystemUsbProvider();
    return *provider_;
}

std::optional<QString> UsbPrinterPort::DevicePath(const QString& portName) {
    for (const platform::UsbDeviceInfo& info : Provider().PresentDevices()) {
        if (PortNameOf(info.portNumber).compare(portName, Qt::CaseInsensitive) == 0)
            return info.path;
    }
    return std::nullopt;
}

bool UsbPrinterPort::Open(const QString& portName) {
    portName_ = portName;
    Close();
    const std::optional<QString> path = DevicePath(portName);
    if (!path)
        return false;
    for (auto waited = 0ms;; waited += BusyStep) {
        platform::UsbOpenResult opened = Provider().OpenOrBusy(*path);
        device_ = std::move(opened.device);
        if (device_ || !opened.busy || waited >= BusyWait)
            break;
        Timing::sleep(BusyStep);
    }
    return device_ != nullptr;
}

void UsbPrinterPort::Close() {
    device_.reset();
    tracker_.Reset(); // what followed the last complete reply goes with the handle
}

bool UsbPrinterPort::SendCommand(const QString& command) {
    const QByteArray bytes = toAnsi(exchange_.Frame(command));
    const bool sent = WriteAll(bytes.constData(), bytes.size());
    tracker_.CommandSent(command);
    return sent;
}

bool UsbPrinterPort::SendRaw(const QByteArray& bytes) {
    const bool sent = WriteAll(bytes.constData(), bytes.size());
    tracker_.RawSent();
    return sent;
}

bool UsbPrinterPort::WriteAll(const char* data, qint64 len) {
    if (!device_)
        return false;
    qint64 offset = 0;
    while (offset < len) {
        qint64 written = 0;
        if (!device_->Write(data + offset, std::min(WriteChunk, len - offset), &written))
            return false;
        // A device that takes nothing would keep this loop busy for ever.
        if (written <= 0)
            return false;
        offset += written;
    }
    return true;
}

// Without an expected block (a command that asks nothing, a "read more") each read is cut after its first
// form feed and the reply ends after six empty reads. When blocks are expected, the bytes after a form feed
// are the next blocks and are kept, and the reply ends as soon as every block is there.
bool UsbPrinterPort::Receive() {
    exchange_.StoreReplyText(QString());
    lastReplyComplete_ = false;
    if (!device_)
        return false;
    const ReplyTracker::Read read = tracker_.BeginRead();
    if (read.givenUp)
        return false;
    const bool structured = !read.expected.isEmpty();
    QString reply = read.leftover;
    bool arrived = !reply.isEmpty();
    qsizetype completeLength = ReplyCompletion::CompleteLength(reply, read.expected);
    AnsiStreamDecoder decoder;
    int emptyReads = 0;
    while (completeLength < 0 && emptyReads < EmptyReadsPerReply) {
        if (ReplyTracker::Clock::now() >= read.deadline)
            return GiveUp();
        QByteArray chunk;
        if (!device_->Read(&chunk, ReadChunk))
            return false;
        if (chunk.isEmpty()) {
            ++emptyReads;
            continue;
        }
        QString text = decoder.decode(chunk);
        const qsizetype formFeed = text.indexOf(FormFeed);
        if (formFeed >= 0 && !structured)
            text.truncate(formFeed + 1); // what follows the form feed in the same read is dropped
        reply += text;
        arrived = true;
        if (reply.size() > PjlExchange::MaxReplyChars)
            return GiveUp();
        if (formFeed >= 0 && structured) {
            completeLength = ReplyCompletion::CompleteLength(reply, read.expected);
            if (completeLength >= 0)
                break;
        }
        Timing::sleep(300ms);
    }
    QString rest;
    lastReplyComplete_ = completeLength >= 0;
    if (lastReplyComplete_) {
        rest = reply.sliced(completeLength); // kept for the next read on this handle
        reply.truncate(completeLength);
    }
    tracker_.EndRead(arrived, rest);
    exchange_.StoreReplyText(reply);
    return true;
}

bool UsbPrinterPort::GiveUp() {
    tracker_.GiveUp();
    tracker_.EndRead(true, QString());
    return false;
}

std::optional<QString> UsbPrinterPort::GetDeviceId() {
    if (!device_)
        return std::nullopt;
    const std::optional<QByteArray> bytes = device_->DeviceId(DeviceIdBuffer);
    if (!bytes)
        return std::nullopt;
    return DeviceIdText(*bytes);
}

bool UsbPrinterPort::EnumerateDevices() {
    found_.clear();
    const QString rememberedPort = portName_; // the port Reopen uses stays the caller's
    Close();
    if (!spooler_)
        spooler_ = platform::CreateSystemSpooler();
    const std::optional<QList<platform::SpoolerPort>> ports = spooler_ ? spooler_->Ports() : std::nullopt;
    if (!ports) {
        portName_ = rememberedPort;
        return false;
    }
    for (const platform::SpoolerPort& port : *ports) {
        if (!port.name.startsWith(QLatin1StringView("USB"), Qt::CaseSensitive))
            continue;
        if (!Open(port.name))
            continue;
        const std::optional<QString> deviceId = GetDeviceId();
        Close();
        const std::optional<QString> model = deviceId ? ModelBetweenMarkers(*deviceId) : std::nullopt;
        if (!model)
            continue;
        found_.append({model->left(UsbDeviceRecord::MaxChars), port.name.left(UsbDeviceRecord::MaxChars)});
    }
    portName_ = rememberedPort;
    return true;
}

} // namespace tavo::toolbox
