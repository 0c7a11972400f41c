#pragma once

#include "toolbox/comm/pjl/PjlExchange.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavo::toolbox {

// Raw TCP to the printer's PJL port. A reply ends when the printer has been silent for 3 s after its first
// bytes (scaled by tavo::Timing) or closes the connection. The port is "9100"; TAVO_PJL_PORT replaces it
// for tests and the demo.
class TcpPrinterPort {
public:
    static constexpr int ReceiveTimeoutMs = 3000;
    static constexpr qsizetype ReadChunk = 4096;
    static constexpr qsizetype MaxHostBytes = 255;

    TcpPrinterPort() = default;
    ~TcpPrinterPort() { Disconnect(); }
    TcpPrinterPort(const TcpPrinterPort&) = delete;
    TcpPrinterPort& operator=(const TcpPrinterPort&) = delete;

    bool Connect(const QString& host);
    bool Reconnect() { return Connect(host_); }
    bool SendCommand(const QString& command);
    bool SendRaw(const QByteArray& bytes);
    bool Receive();
    void Disconnect();
    // The device ID by SNMP from the stored host; needs no open socket.
    std::optional<QString> GetDeviceId() const;

    bool IsConnected() const { return socket_ >= 0; }
    int LastError() const { return lastError_; }
    const QString& Host() const { return host_; }
    void SetHost(const QString& host) { host_ = host; }
    PjlExchange& Exchange() { return exchange_; }
    const PjlExchange& Exchange() const { return exchange_; }

    // The service to connect to: TAVO_PJL_PORT when it is a port number, else "9100".
    static QByteArray Service();

private:
    bool SendAll(const QByteArray& bytes);

    int lastError_ = 0;
    int socket_ = -1;
    PjlExchange exchange_;
    QString host_;
};

} // namespace tavo::toolbox
