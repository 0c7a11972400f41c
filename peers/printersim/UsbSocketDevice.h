#pragma once

#include "PjlSession.h"

#include <QLocalServer>
#include <QPointer>
#include <QString>

namespace printersim {

// The printer as a USB printing device: a Unix socket "lp0" in a folder. The first byte a client sends
// chooses the channel: 'D' reads the device ID (two bytes big-endian length counting themselves, then the
// text), 'O' opens the device ('K', then the raw PJL stream both ways; 'B' while another client holds it).
class UsbSocketDevice : public QObject {
    Q_OBJECT
public:
    UsbSocketDevice(QString folder, PrinterModel& model, PjlEngine& engine, QObject* parent = nullptr);

    bool listen();
    QString errorString() const { return server_.errorString(); }
    QString socketPath() const;
    void close(); // the device disappears (a restarting printer)
    bool isHeld() const { return !holder_.isNull(); }
    void settle(); // handles what the holder already sent, or its hang-up

signals:
    void rebootRequested();

private:
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

    void acceptClients();
    void chooseChannel(QLocalSocket* socket);
    void serveDeviceId(QLocalSocket* socket);
    void openDevice(QLocalSocket* socket);
    bool holderStillThere();

    QString folder_;
    PrinterModel& model_;
    PjlEngine& engine_;
    QLocalServer server_;
    QPointer<PjlSession> holder_;
    QPointer<QLocalSocket> holderSocket_;
};

} // namespace printersim
