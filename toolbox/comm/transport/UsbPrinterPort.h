#pragma once

#include "platform/spooler/Spooler.h"
#include "platform/usb/UsbDevice.h"
#include "toolbox/comm/pjl/PjlExchange.h"
#include "toolbox/comm/transport/ReplyTracker.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tavo::toolbox {

// A USB printing device found by EnumerateDevices. Both texts are bounded like the fixed 260-character
// fields they stand for.
struct UsbDeviceRecord {
    static constexpr qsizetype MaxChars = 259;
    QString modelName;
    QString portName;

    friend bool operator==(const UsbDeviceRecord&, const UsbDeviceRecord&) = default;
};

// The printer behind a spooler USB port (USB001, ...): PJL requests are written to the device, replies are
// read until every query sent has its block, or else until six reads of one Receive came back empty, and the
// device ID is asked for directly. A reply is bounded by the reply deadline and the size cap.
class UsbPrinterPort {
public:
    static constexpr qint64 WriteChunk = 4096;
    static constexpr qint64 ReadChunk = 4096;
    static constexpr int EmptyReadsPerReply = 6;
    static constexpr int DeviceIdBuffer = 260;

    // Null pointers select the system's USB devices and spooler (created when first needed).
    explicit UsbPrinterPort(std::shared_ptr<const platform::UsbDeviceProvider> provider = {},
                            std::shared_ptr<const platform::Spooler> spooler = {});
    ~UsbPrinterPort();
    UsbPrinterPort(const UsbPrinterPort&) = delete;
    UsbPrinterPort& operator=(const UsbPrinterPort&) = delete;

    bool Open(const QString& portName);
    bool Reopen() { return Open(portName_); }
    bool SendCommand(const QString& command);
    bool SendRaw(const QByteArray& bytes);
    bool Receive();
    bool Parse() { return exchange_.ParseReply(); }
    std::optional<QString> GetDeviceId();
    void Close();
    bool EnumerateDevices();

    bool IsOpen() const { return device_ != nullptr; }
    // The current reply cannot be read any more (past its deadline or over the size cap) until the next
    // command is sent.
    bool ReplyGivenUp() const { return tracker_.GivenUp(); }
    // Whether the last receive ended because every expected block had arrived (not by the silence rule).
    bool LastReplyWasComplete() const { return lastReplyComplete_; }
    const QString& PortName() const { return portName_; }
    void SetPortName(const QString& portName) { portName_ = portName; }
    PjlExchange& Exchange() { return exchange_; }
    const PjlExchange& Exchange() const { return exchange_; }
    const QList<UsbDeviceRecord>& FoundDevices() const { return found_; }

private:
    const platform::UsbDeviceProvider& Provider();
    std::optional<QString> DevicePath(const QString& portName);
    bool WriteAll(const char* data, qint64 len);
    bool GiveUp();

    std::shared_ptr<const platform::UsbDeviceProvider> provider_;
    std::shared_ptr<const platform::Spooler> spooler_;
    std::unique_ptr<platform::UsbDevice> device_;
    PjlExchange exchange_;
    ReplyTracker tracker_;
    bool lastReplyComplete_ = false;
    QList<UsbDeviceRecord> found_;
    QString portName_;
};

} // namespace tavo::toolbox
