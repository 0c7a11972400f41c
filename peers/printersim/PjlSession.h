#pragma once

#include "PjlEngine.h"
#include "PjlStreamParser.h"

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <functional>

namespace printersim {

// One open printer connection (a TCP client or the open USB channel): splits its stream into requests,
// has the engine answer them and writes the replies in the shape the test asked for.
class PjlSession : public QObject {
    Q_OBJECT
public:
    PjlSession(QIODevice* device, QByteArray channel, PrinterModel& model, PjlEngine& engine,
               std::function<void()> abortDevice, QObject* parent = nullptr);

    void receive(const QByteArray& bytes);
    // Takes what the device has to read, unless the printer plays "stop reading"; then it looks again later.
    void pull();
    void peerClosed(); // flushes print data that was still open and logs a half frame
    void abort();      // the printer drops the connection (restart, broken limit)
    // Handles at once whatever the client sent or whether it hung up, without waiting for the event loop.
    void settle();

signals:
    void rebootRequested();

private:
    static constexpr qint64 MaxUnsentBytes = 16 * 1024 * 1024;
    static constexpr qsizetype MaxQueuedWrites = 100000;
    static constexpr int MaxSettleBatches = 1000;

    struct PendingWrite {
        int delayMs = 0;
        QByteArray bytes;
    };

    void handleEvents(const QList<StreamEvent>& events);
    void handleRequest(const StreamEvent& event);
    void logRaw(const StreamEvent& event);
    void sendReply(const QByteArray& reply);
    bool playFault(const QByteArray& reply);
    void startDrip(const QByteArray& reply, int intervalMs);
    void dripOneByte();
    void resetMidReply(const QByteArray& reply);
    void pumpWrites();

    QPointer<QIODevice> device_;
    PrinterModel& model_;
    PjlEngine& engine_;
    std::function<void()> abortDevice_;
    SessionContext context_;
    PjlStreamParser parser_;
    QQueue<PendingWrite> writes_;
    bool writeScheduled_ = false;
    bool closed_ = false;
    bool pullScheduled_ = false;
    QTimer* dripTimer_ = nullptr; // child of this session
    QByteArray dripPattern_;
    qsizetype dripAt_ = 0;
};

} // namespace printersim
