/*
 * Parses, describes and builds the simulator's PJL fault modes. parse lower-cases the first word
 * and requires the exact word count for each kind, range-checking the drip delay and flood size.
 * describe returns text that parse accepts again. floodText and dripPattern build the byte strings
 * for the flood and drip kinds.
 */
#include "PjlFault.h"

#include <QList>

namespace printersim {

std::optional<PjlFault> PjlFault::parse(const QByteArray& arguments) {
    // simplified collapses runs of blanks, so "drip   50" is two words; empty text gives one empty
    // word and fails every branch.
    const QList<QByteArray> words = arguments.simplified().split(' ');
    const QByteArray kind = words.value(0).toLower();
    const QByteArray value = words.value(1);
    PjlFault fault;
    bool ok = true;
    if (kind == "none" && words.size() == 1) {
        fault.kind = Kind::None;
    } else if (kind == "drip" && words.size() == 2) {
        fault.kind = Kind::Drip;
        // toInt fails on non-numbers, and the delay must also lie within MinDripMs to MaxDripMs.
        fault.dripMs = value.toInt(&ok);
        ok = ok && fault.dripMs >= MinDripMs && fault.dripMs <= MaxDripMs;
    } else if (kind == "flood" && words.size() == 2) {
        fault.kind = Kind::Flood;
        fault.floodBytes = value.toLongLong(&ok);
        ok = ok && fault.floodBytes > 0 && fault.floodBytes <= MaxFloodBytes;
    } else if (kind == "stop-reading" && words.size() == 1) {
        fault.kind = Kind::StopReading;
    } else if (kind == "reset" && words.size() == 1) {
        fault.kind = Kind::Reset;
    } else if (kind == "never-answer" && words.size() == 1) {
        fault.kind = Kind::NeverAnswer;
    } else {
        ok = false;
    }
    if (!ok)
        return std::nullopt;
    return fault;
}

QByteArray PjlFault::describe() const {
    switch (kind) {
    case Kind::None:
        return "none";
    case Kind::Drip:
        return "drip " + QByteArray::number(dripMs);
    case Kind::Flood:
        return "flood " + QByteArray::number(floodBytes);
    case Kind::StopReading:
        return "stop-reading";
    case Kind::Reset:
        return "reset";
    case Kind::NeverAnswer:
        return "never-answer";
    }
    return "none";
}

// The line is 79 bytes. For 200 bytes, two whole lines (158 bytes) are followed by the first 42
// bytes of a third, giving exactly the requested length.
QByteArray PjlFault::floodText(qint64 bytes) {
    static const QByteArray line = "@PJL FLOOD " + QByteArray(66, 'F') + "\r\n";
    QByteArray text;
    text.reserve(bytes);
    while (text.size() + line.size() <= bytes)
        text += line;
    text += line.left(bytes - text.size());
    return text;
}

QByteArray PjlFault::dripPattern(const QByteArray& reply) {
    QByteArray pattern = reply;
    // Form feeds are removed; an empty result becomes one space, so the pattern is never empty.
    pattern.replace('\f', QByteArray());
    return pattern.isEmpty() ? QByteArray(" ") : pattern;
}

} // namespace printersim
