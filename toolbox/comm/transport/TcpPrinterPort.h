#pragma once

#include "toolbox/comm/pjl/PjlExchange.h"
#include "toolbox/comm/transport/ReplyTracker.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

namespace tavo::toolbox {

// Raw TCP to the printer's PJL port. A reply ends as soon as every query sent has its block; otherwise when
// the printer has been silent for 3 s after its first bytes (scaled by tavo::Timing) or closes the
// connection after a whole reply (closed or reset before that, the reply is lost). Every exchange is bounded
// (TransportLimits): connect, a send that makes no progress, and the reply deadline. The port is "9100";
// TAVO_PJL_PORT replaces it for tests and the demo.
class TcpPrinterPort {
public:
    static constexpr int ReceiveTimeoutMs = 3000;
    static constexpr qsizetype ReadChunk = 4096;
    static constexpr qsizetype MaxHostBytes = 255;
    // A send moves at least this much within the send time-out, or fails (a printer that stopped reading).
    static constexpr qsizetype MinSendProgress = 64 * 1024;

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
    // The error that ended the last receive: 0 when the reply was complete or the printer closed after it,
    // EAGAIN after the silence, ETIMEDOUT past the reply deadline, EMSGSIZE over the size cap, ECONNRESET
    // when the connection ended (closed or reset) before the reply was whole.
    int LastError() const { return lastError_; }
    // The printer closed or reset the connection before a reply was whole; until the next connect.
    bool ConnectionLost() const { return connectionLost_; }
    // The current reply cannot be read any more (past its deadline or over the size cap) until the next
    // command is sent.
    bool ReplyGivenUp() const { return tracker_.GivenUp(); }
    // Whether the last receive ended because every expected block had arrived (not by the silence rule).
    bool LastReplyWasComplete() const { return lastReplyComplete_; }
    const QString& Host() const { return host_; }
    void SetHost(const QString& host) { host_ = host; }
    PjlExchange& Exchange() { return exchange_; }
    const PjlExchange& Exchange() const { return exchange_; }

    // The service to connect to: TAVO_PJL_PORT when it is a port number, else "9100".
    static QByteArray Service();

private:
    bool SendAll(const QByteArray& bytes);
    bool SendFailed(qsizetype sentBytes);
    bool GiveUp(int error, const QString& text);

    int lastError_ = 0;
    int socket_ = -1;
    std::atomic<bool> sendBroken_{false}; // sends come from the worker and its keep-alive companion
    PjlExchange exchange_;
    ReplyTracker tracker_;
    bool lastReplyComplete_ = false;
    bool connectionLost_ = false;
    QString host_;
};

} // namespace tavo::toolbox
