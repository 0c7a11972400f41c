#include "PjlSession.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace printersim {

PjlSession::PjlSession(QIODevice* device, QByteArray channel, PrinterModel& model, PjlEngine& engine,
                       std::function<void()> abortDevice, QObject* parent)
    : QObject(parent), device_(device), model_(model), engine_(engine), abortDevice_(std::move(abortDevice)) {
    context_.channel = std::move(channel);
}

void PjlSession::receive(const QByteArray& bytes) {
    if (!closed_)
        handleEvents(parser_.feed(bytes));
}

void PjlSession::peerClosed() {
    if (closed_)
        return;
    handleEvents(parser_.finish());
    closed_ = true;
}

void PjlSession::abort() {
    if (closed_)
        return;
    closed_ = true;
    writes_.clear();
    if (device_ && abortDevice_)
        abortDevice_();
}

void PjlSession::settle() {
    // Each wait takes one batch of data (emitting readyRead) or notices the hang-up (emitting disconnected);
    // bounded, so a client that keeps sending cannot hold the control channel.
    for (int batch = 0; batch < MaxSettleBatches; ++batch) {
        QIODevice* const device = device_.data();
        if (!device || closed_ || !device->waitForReadyRead(0))
            return;
    }
}

void PjlSession::handleEvents(const QList<StreamEvent>& events) {
    for (const StreamEvent& event : events) {
        if (closed_)
            return;
        switch (event.kind) {
        case StreamEvent::Kind::Request:
            handleRequest(event);
            break;
        case StreamEvent::Kind::Raw:
            logRaw(event);
            break;
        case StreamEvent::Kind::Dropped:
            model_.appendLog(context_.channel, "event",
                             "dropped half frame of " + QByteArray::number(event.totalBytes) + " bytes");
            break;
        case StreamEvent::Kind::Violation:
            model_.appendLog(context_.channel, "event", "closed: " + event.reason);
            abort();
            return;
        }
    }
}

void PjlSession::handleRequest(const StreamEvent& event) {
    model_.appendLog(context_.channel, "request", event.data);
    const qsizetype exitLength = PjlStreamParser::ExitSequence.size();
    const QByteArray body = event.data.mid(exitLength, event.data.size() - 2 * exitLength);
    const EngineResult result = engine_.handleRequest(body, context_);
    if (!result.reply.isEmpty())
        sendReply(result.reply);
    if (result.reboot)
        emit rebootRequested();
}

void PjlSession::logRaw(const StreamEvent& event) {
    model_.appendLog(context_.channel, "raw", event.data);
    if (event.totalBytes > event.data.size()) {
        model_.appendLog(context_.channel, "event",
                         "raw data of " + QByteArray::number(event.totalBytes) + " bytes, kept " +
                             QByteArray::number(event.data.size()));
    }
}

void PjlSession::sendReply(const QByteArray& reply) {
    const ReplyShape shape = model_.takeReplyShape();
    if (shape.silent) {
        model_.appendLog(context_.channel, "event", "reply withheld");
        return;
    }
    const int parts = std::clamp(shape.parts, 1, static_cast<int>(reply.size()));
    const qsizetype partSize = (reply.size() + parts - 1) / parts;
    if (writes_.size() > MaxQueuedWrites) {
        model_.appendLog(context_.channel, "event", "closed: too many delayed replies");
        abort();
        return;
    }
    for (qsizetype at = 0, index = 0; at < reply.size(); at += partSize, ++index)
        writes_.enqueue({index == 0 ? shape.delayMs : shape.gapMs, reply.mid(at, partSize)});
    pumpWrites();
}

void PjlSession::pumpWrites() {
    while (!writeScheduled_ && !writes_.isEmpty() && !closed_ && device_) {
        if (writes_.head().delayMs > 0) {
            writeScheduled_ = true;
            QTimer::singleShot(std::exchange(writes_.head().delayMs, 0), this, [this] {
                writeScheduled_ = false;
                pumpWrites();
            });
            return;
        }
        QIODevice* const device = device_.data();
        if (!device)
            return;
        device->write(writes_.dequeue().bytes);
        // A client that asks and never reads must not fill the printer's memory.
        if (device->bytesToWrite() > MaxUnsentBytes) {
            model_.appendLog(context_.channel, "event", "closed: client does not read its replies");
            abort();
            return;
        }
    }
}

} // namespace printersim
