#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace tavo::toolbox {

class UsbPrinterPort;
class TcpPrinterPort;

// The connection to the chosen printer: type 1 USB, 2 network (TCP port 9100). Every operation except Open
// answers false or empty while not connected, except the network GetDeviceId, which needs only the host.
class PrinterConnection {
public:
    static constexpr int TypeNone = 0;
    static constexpr int TypeUsb = 1;
    static constexpr int TypeNetwork = 2;

    PrinterConnection();
    // Transports made elsewhere (tests give the USB port fake devices).
    PrinterConnection(std::unique_ptr<UsbPrinterPort> usb, std::unique_ptr<TcpPrinterPort> tcp);
    ~PrinterConnection();
    PrinterConnection(const PrinterConnection&) = delete;
    PrinterConnection& operator=(const PrinterConnection&) = delete;

    bool Open(const QString& target, int type);
    bool Reopen();
    bool SendCommand(const QString& command);
    bool SendRaw(const QByteArray& bytes);
    bool Receive();
    bool Parse();
    // The reply being read cannot come any more (past the reply deadline or over the size cap): reading
    // again is pointless until the next command.
    bool ReplyGivenUp() const;
    // The printer closed or reset the network connection in the middle of a reply (USB: never).
    bool ConnectionLost() const;
    const PjlReplyItems& Items() const;
    void ClearItems();
    std::optional<QString> GetDeviceId();
    std::optional<QString> GetModel();
    std::optional<QString> GetStatus();
    void Close();
    void SetTarget(const QString& target, int type);

    int Type() const { return type_; }
    bool IsConnected() const { return connected_; }

private:
    int type_ = TypeNone;
    bool connected_ = false;
    std::unique_ptr<UsbPrinterPort> usb_;
    std::unique_ptr<TcpPrinterPort> tcp_;
};

} // namespace tavo::toolbox
