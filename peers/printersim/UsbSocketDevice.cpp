/*
 * Serves the printer on a local socket named lp0. Each accepted connection waits for its first
 * byte, which sends it either to a one-shot device ID answer or to opening the device. Only one
 * client at a time holds the device: its socket is wrapped in a PjlSession that carries the PJL
 * stream, and the holder pointers are cleared when it hangs up or when close tears the device
 * down. Before a second opener is refused with 'B', the holder's socket is checked, so a client
 * that has just closed is not reported busy.
 */
#include "UsbSocketDevice.h"

#include "StateCommands.h"

#include <QDir>
#include <QLocalSocket>
#include <sys/socket.h>

namespace printersim {

UsbSocketDevice::UsbSocketDevice(QString folder, PrinterModel& model, PjlEngine& engine, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), model_(model), engine_(engine) {
    connect(&server_, &QLocalServer::newConnection, this, &UsbSocketDevice::acceptClients);
}

QString UsbSocketDevice::socketPath() const {
    return QDir(folder_).filePath(QStringLiteral("lp0"));
}

bool UsbSocketDevice::listen() {
    // Removes a socket file left by an earlier run, since listen fails while the path still
    // exists.
    QLocalServer::removeServer(socketPath());
    // Limits the socket file to the user running the simulator.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketPath());
}

void UsbSocketDevice::close() {
    server_.close();
    QLocalServer::removeServer(socketPath());
    if (PjlSession* const session = holder_.data())
        session->abort();
    holder_.clear();
    holderSocket_.clear();
}

void UsbSocketDevice::settle() {
    if (PjlSession* const session = holder_.data())
        session->settle();
}

void UsbSocketDevice::acceptClients() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Every socket deletes itself on hang-up, which also turns holderSocket_ null when the
        // holder goes.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only the first readyRead picks a channel, because chooseChannel disconnects this lambda
        // before it reads.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { chooseChannel(socket); });
    }
}

void UsbSocketDevice::chooseChannel(QLocalSocket* socket) {
    // Once the channel is chosen the socket's reads belong to it.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    char channel = 0;
    if (!socket->getChar(&channel)) {
        socket->abort();
        return;
    }
    if (channel == 'D') {
        serveDeviceId(socket);
    } else if (channel == 'O') {
        openDevice(socket);
    } else {
        model_.appendLog("usb", "event", "unknown channel byte");
        socket->abort();
    }
}

void UsbSocketDevice::serveDeviceId(QLocalSocket* socket) {
    const QByteArray id = model_.read([](const PrinterState& state) { return deviceIdOf(state); });
    // The length counts its own two bytes: a 300-byte ID gives 302, sent as 0x01 0x2E.
    const int length = static_cast<int>(id.size()) + 2;
    QByteArray answer;
    answer.append(static_cast<char>((length >> 8) & 0xFF));
    answer.append(static_cast<char>(length & 0xFF));
    answer.append(id);
    socket->write(answer);
    socket->disconnectFromServer();
}

// A client that closes and at once opens again must find the device free, even when its hang-up has not been
// handled yet: look at the holder's socket before answering busy.
bool UsbSocketDevice::holderStillThere() {
    if (QLocalSocket* const socket = holderSocket_.data())
        socket->waitForReadyRead(0); // may handle the hang-up right here
    PjlSession* const session = holder_.data();
    QLocalSocket* const socket = holderSocket_.data();
    if (!session || !socket)
        return false;
    char byte = 0;
    const auto peeked =
        ::recv(static_cast<int>(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // A peek result of 0 means the peer has shut down its end. Both -1 (nothing waiting) and a
    // positive count still mean a live holder.
    if (peeked != 0 && socket->state() == QLocalSocket::ConnectedState)
        return true;
    // Hands over whatever the departed holder sent before it closed, ends its session and frees
    // the device for the new client.
    session->receive(socket->readAll());
    session->peerClosed();
    holder_.clear();
    holderSocket_.clear();
    socket->deleteLater();
    return false;
}

void UsbSocketDevice::openDevice(QLocalSocket* socket) {
    if (holderStillThere()) {
        socket->write("B");
        socket->disconnectFromServer();
        return;
    }
    socket->write("K");
    auto* session = new PjlSession(
        socket, "usb", model_, engine_, [socket] { socket->abort(); }, socket);
    holder_ = session;
    holderSocket_ = socket;
    socket->setReadBufferSize(ReadBufferBytes); // so that "stop reading" pushes back on the client
    connect(socket, &QLocalSocket::readyRead, session, [session] { session->pull(); });
    connect(socket, &QLocalSocket::disconnected, session, [this, socket, session] {
        if (socket->isOpen()) // not after the printer reset it itself
            session->receive(socket->readAll());
        session->peerClosed();
        // The check keeps a late hang-up from clearing a newer holder.
        if (holder_ == session)
            holder_.clear();
    });
    connect(session, &PjlSession::rebootRequested, this, &UsbSocketDevice::rebootRequested);
    // Bytes that arrived together with the 'O' byte are already buffered and raise no new
    // readyRead, so they are pulled now.
    if (socket->bytesAvailable() > 0)
        session->pull();
}

} // namespace printersim
