/*
 * Holds the fixed description of the 30 status items, a per-window table of their last values, and
 * bounded little-endian readers for those values. Each item's enum value is its position in the
 * template array, and a compile-time check enforces this. Because of that, itemTemplate, record
 * and the constructor can index by simply casting the enum. A template carries the item's manager
 * name, its expected size (or VariableItemSize), the window message posted on change, a
 * notification group and a refresh mask. The client fills each record's value, and the accessors
 * read it without going past its end.
 */
#include "statuswindow/status/StatusItemTable.h"

#include <algorithm>

namespace tavo::statuswindow {
namespace {

// Every item gets group 1, and its message is WmUser plus offset; for example, Port with offset 1
// gets 0x401. Leaving out the refresh argument gives mask 0, so refreshNames never picks the item.
constexpr StatusItemTemplate make(Item item, std::u16string_view name, std::uint32_t size,
                                  std::uint32_t offset, std::uint16_t refresh = 0) {
    return {static_cast<std::uint16_t>(item), name, size, WmUser + offset, 1, refresh};
}

constexpr std::uint32_t Var = VariableItemSize;

// Entries must follow the Item enum order exactly. The offsets are all distinct, so each message
// names at most one item. The five entries with refresh 3 are the ones a forced refresh asks for.
constexpr std::array<StatusItemTemplate, ItemCount> templates{{
    make(Item::Port, u"Port", 516, 1),
    make(Item::PrinterExtStatus, u"PrinterExtStatus", 4, 2, 3),
    make(Item::SpoolerQueue, u"SpoolerQueue", Var, 3),
    make(Item::SendingJobInfo, u"SendingJobInfo", 580, 4),
    make(Item::PrintingJobInfo, u"PrintingJobInfo", 584, 5),
    make(Item::PrinterQueue, u"PrinterQueue", Var, 6),
    make(Item::PrinterBinConfig, u"PrinterBinConfig", Var, 7),
    make(Item::PrinterOptConfig, u"PrinterOptConfig", Var, 8),
    make(Item::UserAuthority, u"UserAuthority", 4, 9),
    make(Item::PrinterName, u"PrinterName", 520, 10),
    make(Item::CurrentStatus, u"CurrentStatus", 24, 11, 3),
    make(Item::CompulsivePolling, u"CompulsivePolling", 4, 12),
    make(Item::LMStatus, u"LMStatus", 4, 13),
    make(Item::TonerRemain, u"TonerRemain", 4, 14),
    make(Item::ErrCoverOpen, u"ErrCoverOpen", 4, 17),
    make(Item::ErrPaperJam, u"ErrPaperJam", 4, 18),
    make(Item::ErrSupplies, u"ErrSupplies", 4, 19),
    make(Item::ErrPeriodicChange, u"ErrPeriodicChange", 4, 20),
    make(Item::CurrentFeeder, u"CurrentFeeder", 4, 22),
    make(Item::ErrNoPaper2, u"ErrNoPaper2", 8, 23),
    make(Item::ServiceTag, u"ServiceTag", 64, 24, 3),
    make(Item::DisplayLang, u"DisplayLang", 4, 25, 3),
    make(Item::ErrHWError, u"ErrHWError", 4, 26),
    make(Item::ErrHWErrorDetail, u"ErrHWErrorDetail", 4, 27),
    make(Item::DualLM, u"DualLM", 4, 28),
    make(Item::SpoolerStatus, u"SpoolerStatus", 4, 29, 3),
    make(Item::DrumRemain, u"DrumRemain", 4, 40),
    make(Item::ErrSupplies2, u"ErrSupplies2", 4, 41),
    make(Item::ErrConsumables, u"ErrConsumables", 4, 42),
    make(Item::ErrJamZone, u"ErrJamZone", 4, 43),
}};

// Fails the build if an entry sits at the wrong position or its name reaches 64 characters, the
// limit the template promises.
constexpr bool indicesMatchPositions() {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].index != i || templates[i].name.size() >= 64)
            return false;
    }
    return true;
}
static_assert(indicesMatchPositions());

} // namespace

const std::array<StatusItemTemplate, ItemCount>& statusItemTemplates() {
    return templates;
}

const StatusItemTemplate& itemTemplate(Item item) {
    return templates[static_cast<std::size_t>(item)];
}

// Linear search in table order; returns null for a message that no item uses.
const StatusItemTemplate* itemForMessage(std::uint32_t message) {
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [message](const StatusItemTemplate& t) { return t.message == message; });
    return found == templates.end() ? nullptr : &*found;
}

// Places byte i at bits 8*i upward, and bytes past the end stay zero. So {0x01, 0x02} at offset 0
// gives 0x00000201, and an offset past the end gives 0.
std::uint32_t readDword(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (offset + i < bytes.size())
            value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

std::uint16_t readWord16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint16_t value = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        if (offset + i < bytes.size())
            value = static_cast<std::uint16_t>(value | (bytes[offset + i] << (8 * i)));
    }
    return value;
}

std::u16string readWideText(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                            std::size_t maxBytes) {
    std::u16string text;
    // The scan ends at whichever comes first, maxBytes or the buffer's end. An offset at or past
    // the end gives end == offset and an empty text.
    const std::size_t end = offset + std::min(maxBytes, bytes.size() > offset ? bytes.size() - offset : 0);
    // Reads whole 16-bit units only: with 5 bytes from offset 0 it reads the units at 0 and 2 and
    // drops the odd last byte.
    for (std::size_t at = offset; at + 1 < end; at += 2) {
        const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

// Records start with the template's definition, an empty value and no buffer, so every reader
// returns zeros until the client reads or sizes the item.
StatusItemTable::StatusItemTable() {
    for (std::size_t i = 0; i < ItemCount; ++i)
        records_[i].definition = templates[i];
}

std::uint32_t StatusItemTable::dword(Item item, std::size_t offset) const {
    return readDword(record(item).value, offset);
}

std::uint16_t StatusItemTable::word16(Item item, std::size_t offset) const {
    return readWord16(record(item).value, offset);
}

std::uint8_t StatusItemTable::byte(Item item, std::size_t offset) const {
    const auto& value = record(item).value;
    return offset < value.size() ? value[offset] : 0;
}

// maxChars is turned into a byte count for readWideText, so the default 4096 allows up to 8192
// bytes.
std::u16string StatusItemTable::text(Item item, std::size_t offset, std::size_t maxChars) const {
    return readWideText(record(item).value, offset, maxChars * 2);
}

// Example: mask 1 shares a bit with refresh 3 and yields
// "PrinterExtStatus;CurrentStatus;ServiceTag;DisplayLang;SpoolerStatus". Mask 0 yields an empty
// string.
std::u16string StatusItemTable::refreshNames(std::uint16_t mask) const {
    std::u16string names;
    for (const StatusItemRecord& record : records_) {
        if ((record.definition.refreshMask & mask) == 0)
            continue;
        if (!names.empty())
            names += u';';
        names += record.definition.name;
    }
    return names;
}

// With these templates every item is in group 1, so group 1 returns all 30 records and any other
// number returns an empty list. The pointers stay valid as long as the table does.
std::vector<const StatusItemRecord*> StatusItemTable::group(std::uint16_t groupNumber) const {
    std::vector<const StatusItemRecord*> members;
    for (const StatusItemRecord& record : records_) {
        if (record.definition.group == groupNumber)
            members.push_back(&record);
    }
    return members;
}

} // namespace tavo::statuswindow
