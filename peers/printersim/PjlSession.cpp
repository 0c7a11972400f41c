/*
 * Runs one PJL connection. Bytes pulled from the device go through the stream parser, and each
 * resulting event is logged, answered by the engine, or turns into a close. Each reply first meets
 * the model's current fault, which may drip, flood, reset or swallow it. Otherwise the model's
 * reply shape splits it into delayed parts, which are queued in writes_ and written by pumpWrites.
 * closed_ is the shared stop flag: once abort or peerClosed sets it, receive, pull, settle,
 * handleEvents and the write pump do nothing more.
 */
#include "PjlSession.h"

#include <QAbstractSocket>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <utility>

namespace printersim {

PjlSession::PjlSession(QIODevice* device, QByteArray channel, PrinterModel& model, PjlEngine& engine,
                       std::function<void()> abortDevice, QObject* parent)
    : QObject(parent), device_(device), model_(model), engine_(engine), abortDevice_(std::move(abortDevice)) {
    context_.channel = std::move(channel);
}

// Bytes arriving after the session closed are dropped unparsed, so a reset or violation cannot be
// followed by more requests.
void PjlSession::receive(const QByteArray& bytes) {
    if (!closed_)
        handleEvents(parser_.feed(bytes));
}

void PjlSession::pull() {
    QIODevice* const device = device_.data();
    if (!device || closed_)
        return;
    // The fault is read on every pull, so switching stop-reading off resumes reading at the next
    // 100 ms retry without a new readyRead.
    if (model_.pjlFault().kind != PjlFault::Kind::StopReading) {
        receive(device->readAll());
        return;
    }
    // What arrives stays unread; once the device's read buffer is full, the client's sends stall.
    if (!pullScheduled_) {
        pullScheduled_ = true;
        QTimer::singleShot(100, this, [this] {
            pullScheduled_ = false;
            pull();
        });
    }
}

void PjlSession::peerClosed() {
    if (closed_)
        return;
    // The parser is finished before closed_ is set, because handleEvents returns at once on a
    // closed session and would discard the final raw data or half frame.
    handleEvents(parser_.finish());
    closed_ = true;
}

void PjlSession::abort() {
    if (closed_)
        return;
    // closed_ is set before the device is aborted, so a disconnected signal or peerClosed raised
    // by that abort returns early instead of handling events again.
    closed_ = true;
    writes_.clear();
    if (dripTimer_ != nullptr)
        dripTimer_->stop();
    if (device_ && abortDevice_)
        abortDevice_();
}

void PjlSession::settle() {
    // Each wait takes one batch of data (emitting readyRead) or notices the hang-up (emitting disconnected);
    // bounded, so a client that keeps sending cannot hold the control channel.
    for (int batch = 0; batch < MaxSettleBatches; ++batch) {
        QIODevice* const device = device_.data();
        // Stops at the first wait that finds nothing, so an idle connection costs one zero-time
        // poll.
        if (!device || closed_ || !device->waitForReadyRead(0))
            return;
    }
}

void PjlSession::handleEvents(const QList<StreamEvent>& events) {
    for (const StreamEvent& event : events) {
        // Checked before each event because a reply fault such as reset can close the session
        // partway through the list, and later events must not be answered.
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
    // The parser hands over the frame with both exit sequences; cutting one sequence length from
    // each end leaves the body. For a 14-byte body and a 9-byte exit sequence the data is 32
    // bytes, and mid(9, 14) returns the body.
    const QByteArray body = event.data.mid(exitLength, event.data.size() - 2 * exitLength);
    const EngineResult result = engine_.handleRequest(body, context_);
    if (!result.reply.isEmpty())
        sendReply(result.reply);
    if (result.reboot)
        emit rebootRequested();
}

void PjlSession::logRaw(const StreamEvent& event) {
    // Every raw event counts as one printed job on the meter, whether it came framed or outside
    // any frame.
    model_.write([](PrinterState& state) { ++state.printMeter; });
    model_.appendLog(context_.channel, "raw", event.data);
    if (event.totalBytes > event.data.size()) {
        model_.appendLog(context_.channel, "event",
                         "raw data of " + QByteArray::number(event.totalBytes) + " bytes, kept " +
                             QByteArray::number(event.data.size()));
    }
}

void PjlSession::sendReply(const QByteArray& reply) {
    if (playFault(reply))
        return;
    // The shape is taken only when no fault took the reply over, so a queued shape waits for the
    // next reply that is answered normally.
    const ReplyShape shape = model_.takeReplyShape();
    if (shape.silent) {
        model_.appendLog(context_.channel, "event", "reply withheld");
        return;
    }
    // Clamping keeps at least one part and no more parts than bytes. partSize rounds up, so the
    // count can come out lower: a 7-byte reply in 5 parts gets partSize 2 and pieces of 2, 2, 2
    // and 1 bytes.
    const int parts = std::clamp(shape.parts, 1, static_cast<int>(reply.size()));
    const qsizetype partSize = (reply.size() + parts - 1) / parts;
    // The limit is checked before the new parts are queued, so the queue can pass MaxQueuedWrites
    // by one reply's parts before the session closes.
    if (writes_.size() > MaxQueuedWrites) {
        model_.appendLog(context_.channel, "event", "closed: too many delayed replies");
        abort();
        return;
    }
    for (qsizetype at = 0, index = 0; at < reply.size(); at += partSize, ++index)
        writes_.enqueue({index == 0 ? shape.delayMs : shape.gapMs, reply.mid(at, partSize)});
    pumpWrites();
}

// True when a fault took the reply over.
bool PjlSession::playFault(const QByteArray& reply) {
    // The fault is taken as it stands when the reply is ready. Stop-reading only affects pull, so
    // replies still go out normally under it.
    const PjlFault fault = model_.pjlFault();
    switch (fault.kind) {
    case PjlFault::Kind::None:
    case PjlFault::Kind::StopReading:
        return false;
    case PjlFault::Kind::NeverAnswer:
        model_.appendLog(context_.channel, "event", "reply withheld (never-answer)");
        return true;
    case PjlFault::Kind::Drip:
        model_.appendLog(context_.channel, "event",
                         "reply dripped every " + QByteArray::number(fault.dripMs) + " ms");
        startDrip(reply, fault.dripMs);
        return true;
    case PjlFault::Kind::Flood:
        model_.appendLog(context_.channel, "event",
                         "reply flooded with " + QByteArray::number(fault.floodBytes) + " bytes");
        // A flood bypasses the reply shape and the queued-write limit; the text goes out at once
        // through the pump, where MaxUnsentBytes still applies.
        writes_.enqueue({0, PjlFault::floodText(fault.floodBytes)});
        pumpWrites();
        return true;
    case PjlFault::Kind::Reset:
        model_.appendLog(context_.channel, "event", "connection reset mid-reply");
        resetMidReply(reply);
        return true;
    }
    return false;
}

void PjlSession::startDrip(const QByteArray& reply, int intervalMs) {
    // Each dripped reply restarts the pattern from its first byte and replaces any pattern still
    // dripping from an earlier reply.
    dripPattern_ = PjlFault::dripPattern(reply);
    dripAt_ = 0;
    // The timer is created once and reused; start() on a running timer restarts it with the new
    // interval.
    if (dripTimer_ == nullptr) {
        dripTimer_ = new QTimer(this);
        connect(dripTimer_, &QTimer::timeout, this, &PjlSession::dripOneByte);
    }
    dripTimer_->start(intervalMs);
}

// One byte per tick, for as long as the fault stays and the client stays.
void PjlSession::dripOneByte() {
    QIODevice* const device = device_.data();
    // Once the fault changes or the client is gone, the timer stops and stays stopped until
    // another reply is dripped.
    if (!device || closed_ || model_.pjlFault().kind != PjlFault::Kind::Drip) {
        dripTimer_->stop();
        return;
    }
    device->write(dripPattern_.mid(dripAt_, 1));
    // The position wraps to the start of the pattern, so the same bytes repeat without end.
    dripAt_ = (dripAt_ + 1) % dripPattern_.size();
}

void PjlSession::resetMidReply(const QByteArray& reply) {
    QIODevice* const device = device_.data();
    if (!device)
        return;
    // Half the reply, rounded down but at least one byte: a 9-byte reply sends 4 bytes, a 1-byte
    // reply sends 1. The write goes straight to the device, ahead of any parts still queued, and
    // abort then clears them.
    device->write(reply.left(std::max<qsizetype>(1, reply.size() / 2)));
    if (auto* const tcp = qobject_cast<QAbstractSocket*>(device)) {
        // Flushing first pushes the half reply to the socket before the linger option and the
        // abort cut the connection.
        tcp->flush();
        // A zero linger time makes the close a reset instead of an orderly end.
        const linger noLinger{1, 0};
        ::setsockopt(static_cast<int>(tcp->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger,
                     sizeof noLinger);
    } else if (auto* const local = qobject_cast<QLocalSocket*>(device)) {
        local->flush();
    }
    // For TCP this ends in the abortDevice_ callback, which aborts the socket with the zero linger
    // set above.
    abort();
}

void PjlSession::pumpWrites() {
    // writeScheduled_ lets only one delay timer run at a time; parts stay in order because only
    // the head is ever delayed or written.
    while (!writeScheduled_ && !writes_.isEmpty() && !closed_ && device_) {
        if (writes_.head().delayMs > 0) {
            writeScheduled_ = true;
            // The head's delay is zeroed as its timer starts, so when the timer fires the pump
            // writes that part instead of waiting again.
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
