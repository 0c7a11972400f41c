/*
 * Maps printer status codes to status-line text ids. A short table of inclusive code ranges,
 * grouped by text, is expanded on first use into one entry per code, sorted by code. StatusTextFor
 * binary-searches that sorted table and falls back to Unknown. StatusCodeFromField turns a device
 * ID's status field into the code to look up.
 */
#include "toolbox/ui/main/PrinterStatusTexts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavo::toolbox {

namespace {

// All codes from first to last, both included, show textId; a range with first above last adds
// nothing.
struct CodeRange {
    quint32 first;
    quint32 last;
    int textId;
};

// By text; each code occurs once.
constexpr std::array kRanges = std::to_array<CodeRange>({
    // Ready
    {0x59, 0x59, 7765},
    {0x5B, 0x5B, 7765},
    {0xE8, 0xE8, 7765},
    {0xF1, 0xF3, 7765},
    {0xF5, 0xFC, 7765},
    {0x104, 0x114, 7765},
    {0x119, 0x119, 7765},
    {0x120, 0x121, 7765},
    {0x126, 0x129, 7765},
    {0x134, 0x136, 7765},
    {0x138, 0x138, 7765},
    {0x13A, 0x13B, 7765},
    {0x13E, 0x14D, 7765},
    {0x150, 0x150, 7765},
    // Paper jam
    {0x76, 0x7B, 7770},
    {0x7E, 0x7E, 7770},
    {0x83, 0x83, 7770},
    {0x86, 0x89, 7770},
    {0x8F, 0x90, 7770},
    {0x92, 0x96, 7770},
    // Out of paper, paper problem
    {0xDE, 0xDE, 7771},
    {0xE0, 0xE1, 7771},
    {0xDF, 0xDF, 7772},
    // Offline
    {0x6D, 0x75, 7773},
    {0x115, 0x116, 7773},
    {0x13C, 0x13C, 7773},
    // Printing
    {0xE2, 0xE3, 7776},
    {0x11A, 0x11E, 7776},
    // Warming up
    {0x117, 0x118, 7782},
    {0x11F, 0x11F, 7782},
    {0x13D, 0x13D, 7782},
    // Toner low, out of toner
    {0x122, 0x125, 7783},
    {0x4B, 0x4B, 7784},
    {0xB6, 0xBA, 7784},
    // Cover open, out of memory
    {0xDA, 0xDD, 7787},
    {0xE9, 0xE9, 7788},
    // Error
    {0x00, 0x20, 7792},
    {0x23, 0x2E, 7792},
    {0x30, 0x35, 7792},
    {0x37, 0x37, 7792},
    {0x3A, 0x48, 7792},
    {0x4A, 0x4A, 7792},
    {0x4C, 0x4C, 7792},
    {0x4F, 0x50, 7792},
    {0x55, 0x57, 7792},
    {0x5A, 0x5A, 7792},
    {0x5C, 0x6C, 7792},
    {0x97, 0x9E, 7792},
    {0xA0, 0xA7, 7792},
    {0xA9, 0xB1, 7792},
    {0xBB, 0xBE, 7792},
    {0xC0, 0xC0, 7792},
    {0xC5, 0xC5, 7792},
    {0xC7, 0xCE, 7792},
    {0xD6, 0xD9, 7792},
    {0xE7, 0xE7, 7792},
    {0xEA, 0xF0, 7792},
    {0xF4, 0xF4, 7792},
    {0xFD, 0x103, 7792},
    {0x12A, 0x131, 7792},
});

// Each range gives one entry per code, e.g. {0xF1, 0xF3, 7765} gives 0xF1, 0xF2 and 0xF3. The sort
// is needed because kRanges is ordered by text, not by code, and StatusTextFor's lower_bound needs
// ascending codes.
std::vector<StatusCodeText> Expand() {
    std::vector<StatusCodeText> table;
    for (const CodeRange& range : kRanges) {
        for (quint32 code = range.first; code <= range.last; ++code)
            table.push_back({code, range.textId});
    }
    std::ranges::sort(table, {}, &StatusCodeText::code);
    return table;
}

} // namespace

std::span<const StatusCodeText> PrinterStatusTexts() {
    // Built once, on the first call from any thread; the returned span points into this static
    // vector, so it stays valid.
    static const std::vector<StatusCodeText> table = Expand();
    return table;
}

int StatusTextFor(quint32 code) {
    const std::span<const StatusCodeText> table = PrinterStatusTexts();
    // lower_bound finds the first entry not below code. The equality test sends gaps to Unknown:
    // 0x21 lies between the Error ranges ending at 0x20 and starting at 0x23. Anything above 0x150
    // reaches end().
    const auto found = std::ranges::lower_bound(table, code, {}, &StatusCodeText::code);
    return found != table.end() && found->code == code ? found->textId : StatusText::Unknown;
}

std::optional<quint32> StatusCodeFromField(const QString& statusHex) {
    // Characters after the first 8 are ignored: " 000000DEXY" gives "000000DE", then 0xDE, which
    // StatusTextFor maps to 7771.
    const QString digits = statusHex.trimmed().left(8);
    if (digits.size() < 8)
        return std::nullopt;
    bool ok = false;
    const quint32 code = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return code;
}

} // namespace tavo::toolbox
