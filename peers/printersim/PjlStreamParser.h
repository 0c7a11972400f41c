#pragma once

#include <QByteArray>
#include <QList>

namespace printersim {

// What the byte stream of one connection holds, piece by piece.
struct StreamEvent {
    enum class Kind {
        Request,   // a framed job of PJL lines only (may be empty: the keep-alive)
        Raw,       // print data: a framed job that is not PJL only, or bytes outside any frame
        Violation, // the peer broke a limit; the connection must be closed
        Dropped,   // the peer closed inside a frame; the half frame is thrown away
    };
    Kind kind = Kind::Request;
    QByteArray data;       // the framed request with both exit sequences, or the raw bytes kept
    qint64 totalBytes = 0; // raw data: bytes received (more than kept when it was too large)
    QByteArray reason;     // violations
};

// Splits a printer connection's byte stream at the Universal Exit Language sequence (ESC "%-12345X").
// A frame holding only "@PJL" lines is a request; anything else is print data, kept up to a limit.
class PjlStreamParser {
public:
    static constexpr qsizetype MaxLineLength = 64 * 1024;
    static constexpr qsizetype MaxKeptRawBytes = 16 * 1024 * 1024;
    static const QByteArray ExitSequence;

    QList<StreamEvent> feed(const QByteArray& bytes);
    // The peer closed: whatever print data arrived outside a frame is complete. A half frame is dropped.
    QList<StreamEvent> finish();
    bool holdsPartialFrame() const { return inFrame_ || !pending_.isEmpty(); }

private:
    bool takeOutside(QList<StreamEvent>& events);
    bool takeInside(QList<StreamEvent>& events);
    void completeFrame(const QByteArray& body, QList<StreamEvent>& events);
    void flushRawOutside(QList<StreamEvent>& events);
    void appendRawOutside(QByteArrayView bytes);

    QByteArray pending_;       // bytes not yet assigned; inside a frame, the frame's body so far
    bool inFrame_ = false;     // an exit sequence opened a frame that has not closed yet
    qsizetype searchFrom_ = 0; // where the next look for an exit sequence starts
    qsizetype lineStart_ = 0;  // start of the unterminated line at the end of a frame's body
    QByteArray rawOutside_;    // print data received outside any frame
    qint64 rawOutsideTotal_ = 0;
};

// True when every line of the body starts with "@PJL" (an empty body too).
bool isPjlOnly(const QByteArray& body);

} // namespace printersim
