#pragma once

#include <QtGlobal>
#include <span>

namespace tavo::toolbox {

// An inclusive range of printer status codes.
struct StatusCodeRange {
    quint32 first = 0;
    quint32 last = 0;
};

// One readiness rule: with ReadyIfListed the printer is ready only for a listed code, with ReadyUnlessListed
// it is ready for every code except the listed ones.
struct ReadyStatusRow {
    enum class Kind { ReadyIfListed, ReadyUnlessListed };
    quint32 mask = 0;
    Kind kind = Kind::ReadyIfListed;
    std::span<const StatusCodeRange> codes;

    bool Lists(quint32 statusCode) const;
    bool IsReady(quint32 statusCode) const;
};

class ReadyStatusTable {
public:
    // The first row whose mask shares a bit with the option's low 16 bits; null when none does.
    static const ReadyStatusRow* Find(quint32 statusOption);
    // Whether a printer reporting statusCode may run a job under this option (no matching row: ready).
    static bool IsReady(quint32 statusOption, quint32 statusCode);
    static std::span<const ReadyStatusRow> Rows();
};

} // namespace tavo::toolbox
