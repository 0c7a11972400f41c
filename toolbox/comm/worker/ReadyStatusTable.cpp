/*
 * Decides from a status option and a printer status code whether a job may start. The option's row
 * bits select the first table row that shares a bit with them. That row lists either the ready
 * codes or the busy codes, each as inclusive ranges.
 */
#include "toolbox/comm/worker/ReadyStatusTable.h"

#include "toolbox/comm/worker/CommFlags.h"

#include <algorithm>
#include <array>

namespace tavo::toolbox {
namespace {

constexpr std::array<StatusCodeRange, 5> IdleCodes{{
    {0x120, 0x131},
    {0x134, 0x135},
    {0x138, 0x138},
    {0x13A, 0x13B},
    {0x13E, 0x13E},
}};
constexpr std::array<StatusCodeRange, 1> BusyProcessing{{{0x116, 0x116}}};
constexpr std::array<StatusCodeRange, 2> AfterJobBusy{{{0x117, 0x118}, {0x13D, 0x13D}}};
constexpr std::array<StatusCodeRange, 6> UsbIdleCodes{{
    {0x120, 0x131},
    {0x134, 0x136},
    {0x138, 0x138},
    {0x13A, 0x145},
    {0x147, 0x147},
    {0x14C, 0x14D},
}};

using Kind = ReadyStatusRow::Kind;

// Order matters: Find takes the first overlapping mask, so an option with both 0x01 and 0x08 uses
// the 0x01 row. A row with no ranges is never ready (ReadyIfListed) or always ready
// (ReadyUnlessListed).
const std::array<ReadyStatusRow, 7> Table{{
    {0x01, Kind::ReadyIfListed, IdleCodes},
    {0x02, Kind::ReadyIfListed, {}},
    {0x04, Kind::ReadyIfListed, {}},
    {0x08, Kind::ReadyUnlessListed, BusyProcessing},
    {0x10, Kind::ReadyUnlessListed, {}},
    {0x20, Kind::ReadyUnlessListed, AfterJobBusy},
    {0x40, Kind::ReadyIfListed, UsbIdleCodes},
}};

} // namespace

bool ReadyStatusRow::Lists(quint32 statusCode) const {
    return std::any_of(codes.begin(), codes.end(), [statusCode](const StatusCodeRange& range) {
        // Example: 0x135 lies in {0x134, 0x135}, so the 0x01 row lists it; 0x132 falls between
        // ranges and is not listed.
        return statusCode >= range.first && statusCode <= range.last;
    });
}

bool ReadyStatusRow::IsReady(quint32 statusCode) const {
    return kind == Kind::ReadyIfListed ? Lists(statusCode) : !Lists(statusCode);
}

const ReadyStatusRow* ReadyStatusTable::Find(quint32 statusOption) {
    // Only the RowMask bits take part in choosing a row.
    const quint32 bits = statusOption & StatusOption::RowMask;
    const auto row = std::find_if(Table.begin(), Table.end(), [bits](const ReadyStatusRow& candidate) {
        return (candidate.mask & bits) != 0;
    });
    return row == Table.end() ? nullptr : &*row;
}

bool ReadyStatusTable::IsReady(quint32 statusOption, quint32 statusCode) {
    const ReadyStatusRow* row = Find(statusOption);
    return row == nullptr || row->IsReady(statusCode);
}

std::span<const ReadyStatusRow> ReadyStatusTable::Rows() {
    return Table;
}

} // namespace tavo::toolbox
