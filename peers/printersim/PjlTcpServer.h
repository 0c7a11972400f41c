#pragma once

#include "PjlSession.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>

namespace printersim {

// The printer's raw TCP port (9100): every client gets its own PJL session.
class PjlTcpServer : public QObject {
    Q_OBJECT
public:
    PjlTcpServer(PrinterModel& model, PjlEngine& engine, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return server_.errorString(); }
    void close(); // stops listening and drops every client (a restarting printer)
    int sessionCount() const;
    // Takes in every connection, request and hang-up that already reached the machine.
    void settle();

signals:
    void rebootRequested();

private:
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

    void acceptClients();

    PrinterModel& model_;
    PjlEngine& engine_;
    QTcpServer server_;
    QList<QPointer<PjlSession>> sessions_;
};

} // namespace printersim
