/*
 * Sends each printer operation to one of two owned transports, USB or TCP, picked by the stored
 * type. Open and SetTarget set that type, and each later call checks it together with the
 * connected flag. The device ID is the source for both model and status. Close shuts both
 * transports whatever the type.
 */
#include "toolbox/comm/transport/PrinterConnection.h"

#include "toolbox/comm/pjl/DeviceIdField.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

namespace tavo::toolbox {
namespace {

// Items() returns a reference, so the not-connected case needs an object that outlives the call;
// this one is built once and stays empty.
const PjlReplyItems& NoItems() {
    static const PjlReplyItems empty;
    return empty;
}

// A web-services spooler port stands for the printer's host, when that host can be found.
QString NetworkHost(const QString& target) {
    if (IsWsdPort(target)) {
        if (const std::optional<QString> host = ResolveWsdPortHost(target))
            return *host;
    }
    // Any other name, or a WSD port whose host lookup fails, is used as the host unchanged.
    return target;
}

} // namespace

PrinterConnection::PrinterConnection()
    : PrinterConnection(std::make_unique<UsbPrinterPort>(), std::make_unique<TcpPrinterPort>()) {}

PrinterConnection::PrinterConnection(std::unique_ptr<UsbPrinterPort> usb, std::unique_ptr<TcpPrinterPort> tcp)
    : usb_(std::move(usb)), tcp_(std::move(tcp)) {}

PrinterConnection::~PrinterConnection() {
    Close();
}

// An open connection is closed first. An unknown type is still stored, but the connection stays
// closed and the result is false.
bool PrinterConnection::Open(const QString& target, int type) {
    if (connected_)
        Close();
    type_ = type;
    if (type == TypeUsb)
        connected_ = usb_->Open(target);
    else if (type == TypeNetwork)
        connected_ = tcp_->Connect(target);
    else
        connected_ = false;
    return connected_;
}

// The TCP side reconnects to the host it stored. With type none nothing is reopened, so the result
// is false after the close.
bool PrinterConnection::Reopen() {
    if (connected_)
        Close();
    if (type_ == TypeUsb)
        connected_ = usb_->Reopen();
    else if (type_ == TypeNetwork)
        connected_ = tcp_->Reconnect();
    return connected_;
}

bool PrinterConnection::SendCommand(const QString& command) {
    if (!connected_)
        return false;
    if (type_ == TypeUsb)
        return usb_->SendCommand(command);
    if (type_ == TypeNetwork)
        return tcp_->SendCommand(command);
    return false;
}

bool PrinterConnection::SendRaw(const QByteArray& bytes) {
    if (!connected_)
        return false;
    if (type_ == TypeUsb)
        return usb_->SendRaw(bytes);
    if (type_ == TypeNetwork)
        return tcp_->SendRaw(bytes);
    return false;
}

bool PrinterConnection::Receive() {
    if (!connected_)
        return false;
    if (type_ == TypeUsb)
        return usb_->Receive();
    if (type_ == TypeNetwork)
        return tcp_->Receive();
    return false;
}

bool PrinterConnection::Parse() {
    if (!connected_)
        return false;
    if (type_ == TypeUsb)
        return usb_->Parse();
    return type_ == TypeNetwork; // the TCP receive has parsed already
}

bool PrinterConnection::ReplyGivenUp() const {
    if (connected_ && type_ == TypeUsb)
        return usb_->ReplyGivenUp();
    if (connected_ && type_ == TypeNetwork)
        return tcp_->ReplyGivenUp();
    return false;
}

bool PrinterConnection::ConnectionLost() const {
    return connected_ && type_ == TypeNetwork && tcp_->ConnectionLost();
}

const PjlReplyItems& PrinterConnection::Items() const {
    if (connected_ && type_ == TypeUsb)
        return usb_->Exchange().Items();
    if (connected_ && type_ == TypeNetwork)
        return tcp_->Exchange().Items();
    return NoItems();
}

void PrinterConnection::ClearItems() {
    if (!connected_)
        return;
    if (type_ == TypeUsb)
        usb_->Exchange().ClearItems();
    else if (type_ == TypeNetwork)
        tcp_->Exchange().ClearItems();
}

// The network branch skips the connected check. Type none, or USB while closed, gives nullopt.
std::optional<QString> PrinterConnection::GetDeviceId() {
    if (type_ == TypeNetwork)
        return tcp_->GetDeviceId(); // by SNMP: needs the host only
    if (connected_ && type_ == TypeUsb)
        return usb_->GetDeviceId();
    return std::nullopt;
}

// Each call makes its own device ID read, so asking for both model and status reads it twice.
std::optional<QString> PrinterConnection::GetModel() {
    const std::optional<QString> deviceId = GetDeviceId();
    if (!deviceId)
        return std::nullopt;
    return ModelFromDeviceId(*deviceId);
}

std::optional<QString> PrinterConnection::GetStatus() {
    const std::optional<QString> deviceId = GetDeviceId();
    if (!deviceId)
        return std::nullopt;
    return StatusHexFromDeviceId(*deviceId);
}

// Both transports, so that a type changed by SetTarget while open cannot leave a handle behind.
void PrinterConnection::Close() {
    usb_->Close();
    tcp_->Disconnect();
    connected_ = false;
}

// TypeNone keeps the current type, so only the target changes. Nothing is opened here; a network
// target first passes through NetworkHost.
void PrinterConnection::SetTarget(const QString& target, int type) {
    if (type != TypeNone)
        type_ = type;
    if (type_ == TypeUsb)
        usb_->SetPortName(target);
    else if (type_ == TypeNetwork)
        tcp_->SetHost(NetworkHost(target));
}

} // namespace tavo::toolbox
