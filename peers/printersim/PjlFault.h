#pragma once

#include <QByteArray>
#include <optional>

namespace printersim {

// A misbehaving printer, played on every PJL connection (TCP and USB) until it is switched off:
// - drip MS: each reply trickles out one byte every MS ms and never ends (its bytes without form feeds,
//   over and over), so the client is never silent long enough to see an end;
// - flood BYTES: each reply is replaced by BYTES of text without a form feed, sent at once;
// - stop-reading: the printer stops taking data from its clients, so their sends stall;
// - reset: half of each reply is sent, then the connection is reset;
// - never-answer: connections are accepted and requests read, but nothing is ever answered.
struct PjlFault {
    enum class Kind { None, Drip, Flood, StopReading, Reset, NeverAnswer };
    static constexpr int MinDripMs = 1;
    static constexpr int MaxDripMs = 600000;
    static constexpr qint64 MaxFloodBytes = 15 * 1024 * 1024; // below the unsent-data limit of a session

    Kind kind = Kind::None;
    int dripMs = 1000;
    qint64 floodBytes = 0;

    // "none", "drip MS", "flood BYTES", "stop-reading", "reset", "never-answer"; nullopt when malformed.
    static std::optional<PjlFault> parse(const QByteArray& arguments);
    QByteArray describe() const;
    // The text that stands in for a reply under the flood fault.
    static QByteArray floodText(qint64 bytes);
    // The endless pattern dripped for a reply: its bytes without form feeds.
    static QByteArray dripPattern(const QByteArray& reply);
};

} // namespace printersim
