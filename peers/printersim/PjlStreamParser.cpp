/*
 * Splits a connection's byte stream into events at the exit sequence. Outside a frame, bytes
 * collect as print data and are reported as one Raw event when the next frame opens or the stream
 * ends. Inside a frame, bytes wait in pending_ until the closing sequence, and the body then
 * becomes a Request or a Raw event. feed loops between the two states until neither can move, and
 * searchFrom_ and lineStart_ keep each feed from re-scanning bytes already seen. Limits on PJL
 * line length and frame size turn into Violation events.
 */
#include "PjlStreamParser.h"

#include <algorithm>

namespace printersim {

const QByteArray PjlStreamParser::ExitSequence = QByteArray("\x1b%-12345X");

namespace {

// Length of the longest end of the data that could begin an exit sequence still to be completed.
qsizetype partialExitSequenceAtEnd(const QByteArray& data) {
    const QByteArray& exit = PjlStreamParser::ExitSequence;
    // A full sequence would already have been found by indexOf, so at most one byte fewer than its
    // length can be a pending prefix. If the data ends with ESC "%-1", the result is 4 and those
    // bytes wait for the next feed.
    const qsizetype longest = std::min(data.size(), exit.size() - 1);
    for (qsizetype length = longest; length > 0; --length) {
        if (data.endsWith(exit.left(length)))
            return length;
    }
    return 0;
}

StreamEvent violation(const char* reason) {
    StreamEvent event;
    event.kind = StreamEvent::Kind::Violation;
    event.reason = reason;
    return event;
}

} // namespace

bool isPjlOnly(const QByteArray& body) {
    qsizetype start = 0;
    while (start < body.size()) {
        // Lines end at '\n'; a last line without one runs to the end of the body, and a trailing
        // newline ends the loop without an extra empty line.
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArrayView line = QByteArrayView(body).sliced(start, end - start);
        // Blank lines, including a lone carriage return, are allowed between PJL lines without
        // making the frame print data.
        const bool blank = line.isEmpty() || line == "\r";
        if (!blank && !line.startsWith("@PJL"))
            return false;
        start = end + 1;
    }
    return true;
}

QList<StreamEvent> PjlStreamParser::feed(const QByteArray& bytes) {
    QList<StreamEvent> events;
    pending_.append(bytes);
    bool progress = true;
    // Each step returns true only after it consumed an exit sequence, so one feed can open and
    // close several frames and stops when the buffer holds no more complete work.
    while (progress)
        progress = inFrame_ ? takeInside(events) : takeOutside(events);
    return events;
}

bool PjlStreamParser::takeOutside(QList<StreamEvent>& events) {
    const qsizetype exit = pending_.indexOf(ExitSequence);
    if (exit < 0) {
        const qsizetype keep = partialExitSequenceAtEnd(pending_);
        // Everything but a possible partial exit sequence counts as print data now; the kept tail
        // is re-examined with the next bytes.
        appendRawOutside(QByteArrayView(pending_).first(pending_.size() - keep));
        pending_ = pending_.right(keep);
        return false;
    }
    appendRawOutside(QByteArrayView(pending_).first(exit));
    // Raw data before the frame is reported before the frame opens, so the event list keeps the
    // order of the stream.
    flushRawOutside(events);
    pending_.remove(0, exit + ExitSequence.size());
    inFrame_ = true;
    searchFrom_ = 0;
    lineStart_ = 0;
    return true;
}

bool PjlStreamParser::takeInside(QList<StreamEvent>& events) {
    const qsizetype exit = pending_.indexOf(ExitSequence, searchFrom_);
    if (exit >= 0) {
        const QByteArray body = pending_.left(exit);
        pending_.remove(0, exit + ExitSequence.size());
        inFrame_ = false;
        completeFrame(body, events);
        return true;
    }
    // Only the new bytes need a look: for the next exit sequence and for the end of the current line.
    for (qsizetype at = pending_.size() - 1; at >= std::max(lineStart_, searchFrom_); --at) {
        if (pending_.at(at) == '\n') {
            lineStart_ = at + 1;
            break;
        }
    }
    // The next search starts one byte short of a full sequence from the end, so a sequence split
    // across two feeds is still found without rescanning the whole body.
    searchFrom_ = std::max<qsizetype>(0, pending_.size() - (ExitSequence.size() - 1));
    // Only a line that starts with "@PJL" is held to MaxLineLength; other body bytes are bounded
    // by MaxKeptRawBytes alone.
    const bool pjlLine = QByteArrayView(pending_).sliced(lineStart_).startsWith("@PJL");
    if (pjlLine && pending_.size() - lineStart_ > MaxLineLength) {
        events.append(violation("PJL line too long"));
        // After a violation the buffer is dropped and the parser returns to the outside state; the
        // session closes the connection on this event.
        pending_.clear();
        inFrame_ = false;
    } else if (pending_.size() > MaxKeptRawBytes) {
        events.append(violation("frame too large"));
        pending_.clear();
        inFrame_ = false;
    }
    return false;
}

void PjlStreamParser::completeFrame(const QByteArray& body, QList<StreamEvent>& events) {
    StreamEvent event;
    event.kind = isPjlOnly(body) ? StreamEvent::Kind::Request : StreamEvent::Kind::Raw;
    event.data = ExitSequence + body + ExitSequence;
    // A complete frame is never truncated, so its total equals the bytes kept.
    event.totalBytes = event.data.size();
    events.append(event);
}

void PjlStreamParser::appendRawOutside(QByteArrayView bytes) {
    // The total counts every byte received, while only the first MaxKeptRawBytes are kept; room
    // never goes negative because the kept buffer never grows past that limit.
    rawOutsideTotal_ += bytes.size();
    const qsizetype room = MaxKeptRawBytes - rawOutside_.size();
    rawOutside_.append(bytes.first(std::min(room, bytes.size())));
}

void PjlStreamParser::flushRawOutside(QList<StreamEvent>& events) {
    // No Raw event is produced when no print data arrived since the last flush, including the case
    // of two back-to-back frames.
    if (rawOutsideTotal_ == 0)
        return;
    StreamEvent event;
    event.kind = StreamEvent::Kind::Raw;
    event.data = std::exchange(rawOutside_, QByteArray());
    event.totalBytes = std::exchange(rawOutsideTotal_, 0);
    events.append(event);
}

QList<StreamEvent> PjlStreamParser::finish() {
    QList<StreamEvent> events;
    if (inFrame_) {
        StreamEvent event;
        event.kind = StreamEvent::Kind::Dropped;
        event.reason = "closed inside a frame";
        // The dropped size counts the body received so far, without the opening exit sequence.
        event.totalBytes = pending_.size();
        events.append(event);
    } else {
        // Outside a frame the leftover, even a partial exit sequence held back for the next feed,
        // is print data once the peer has closed.
        appendRawOutside(pending_);
    }
    pending_.clear();
    inFrame_ = false;
    flushRawOutside(events);
    return events;
}

} // namespace printersim
