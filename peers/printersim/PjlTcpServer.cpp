/*
 * Accepts TCP clients and gives each socket its own PjlSession, parented to the socket, with
 * signals from the socket driving it. sessions_ holds guarded pointers, so entries become null
 * when a socket and its session are deleted; null entries are pruned at the next accept and
 * skipped when counting, settling or closing. Reboot requests from any session are forwarded as
 * this server's own signal.
 */
#include "PjlTcpServer.h"

#include <QTcpSocket>

namespace printersim {

PjlTcpServer::PjlTcpServer(PrinterModel& model, PjlEngine& engine, QObject* parent)
    : QObject(parent), model_(model), engine_(engine) {
    connect(&server_, &QTcpServer::newConnection, this, &PjlTcpServer::acceptClients);
}

bool PjlTcpServer::listen(const QHostAddress& address, quint16 port) {
    // Both limits are raised to 1024, so a burst of connections can queue up before acceptClients
    // takes them in.
    server_.setMaxPendingConnections(1024);
    server_.setListenBacklogSize(1024);
    return server_.listen(address, port);
}

void PjlTcpServer::close() {
    server_.close();
    // The list is emptied before the aborts, so the server no longer tracks the dropped sessions.
    const QList<QPointer<PjlSession>> sessions = std::exchange(sessions_, {});
    for (const QPointer<PjlSession>& session : sessions) {
        if (session)
            session->abort();
    }
}

int PjlTcpServer::sessionCount() const {
    int count = 0;
    // Deleted sessions leave null entries until the next accept prunes them, so only live pointers
    // are counted.
    for (const QPointer<PjlSession>& session : sessions_)
        count += session ? 1 : 0;
    return count;
}

void PjlTcpServer::settle() {
    if (server_.isListening()) {
        // Takes in connections already waiting without returning to the event loop, so the loop
        // below also settles their sessions.
        while (server_.waitForNewConnection(0))
            acceptClients();
    }
    // A copy is iterated, so any change to sessions_ during a session's settle does not disturb
    // the loop.
    const QList<QPointer<PjlSession>> sessions = sessions_;
    for (const QPointer<PjlSession>& session : sessions) {
        if (PjlSession* const live = session.data())
            live->settle();
    }
}

void PjlTcpServer::acceptClients() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Bounded, so that a printer that stops reading pushes back on its client.
        socket->setReadBufferSize(ReadBufferBytes);
        // The session is a child of its socket, so deleting the socket later also deletes the
        // session. Its abort callback aborts this socket.
        auto* session = new PjlSession(
            socket, "tcp", model_, engine_, [socket] { socket->abort(); }, socket);
        sessions_.removeIf([](const QPointer<PjlSession>& existing) { return existing.isNull(); });
        sessions_.append(session);
        connect(socket, &QTcpSocket::readyRead, session, [session] { session->pull(); });
        connect(socket, &QTcpSocket::disconnected, session, [socket, session] {
            // After the session aborted the socket itself, the socket is no longer open and
            // nothing more is read from it.
            if (socket->isOpen()) // not after the printer reset it itself
                session->receive(socket->readAll());
            session->peerClosed();
            // Deferred deletion lets the disconnected handlers finish before the socket, and with
            // it the session, goes away.
            socket->deleteLater();
        });
        connect(session, &PjlSession::rebootRequested, this, &PjlTcpServer::rebootRequested);
    }
}

} // namespace printersim
