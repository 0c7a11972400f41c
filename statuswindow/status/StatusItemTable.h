#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::statuswindow {

inline constexpr std::uint32_t WmUser = 0x0400;
inline constexpr std::uint32_t VariableItemSize = 0xFFFFFFFF;

// The status items in table order; the value is the record's index.
enum class Item : std::uint16_t {
    Port,
    PrinterExtStatus,
    SpoolerQueue,
    SendingJobInfo,
    PrintingJobInfo,
    PrinterQueue,
    PrinterBinConfig,
    PrinterOptConfig,
    UserAuthority,
    PrinterName,
    CurrentStatus,
    CompulsivePolling,
    LMStatus,
    TonerRemain,
    ErrCoverOpen,
    ErrPaperJam,
    ErrSupplies,
    ErrPeriodicChange,
    CurrentFeeder,
    ErrNoPaper2,
    ServiceTag,
    DisplayLang,
    ErrHWError,
    ErrHWErrorDetail,
    DualLM,
    SpoolerStatus,
    DrumRemain,
    ErrSupplies2,
    ErrConsumables,
    ErrJamZone,
};
inline constexpr std::size_t ItemCount = 30;

// One record of the constant template.
struct StatusItemTemplate {
    std::uint16_t index;
    std::u16string_view name; // at most 63 characters
    std::uint32_t size;       // VariableItemSize: ask the manager first
    std::uint32_t message;
    std::uint16_t group;
    std::uint16_t refreshMask;
};

// The 30 items and their messages, sizes and refresh masks.
const std::array<StatusItemTemplate, ItemCount>& statusItemTemplates();
const StatusItemTemplate& itemTemplate(Item item);
// The item whose change message this is, or nothing.
const StatusItemTemplate* itemForMessage(std::uint32_t message);

// Fixed sizes of the job buffers and job records.
inline constexpr std::uint32_t JobRecordSize = 580;
inline constexpr std::uint32_t JobOwnerOffset = 512;
inline constexpr std::uint32_t SendingJobInfoSize = 580;
inline constexpr std::uint32_t PrintingJobInfoSize = 584;

// The writable copy of one window: each item's last value. A value buffer exists once the item was read (or
// given one); readers of an item without a buffer see zeros.
struct StatusItemRecord {
    StatusItemTemplate definition;
    std::vector<std::uint8_t> value;
    bool hasBuffer = false;
    void* notification = nullptr;
};

class StatusItemTable {
public:
    StatusItemTable();

    StatusItemRecord& record(Item item) { return records_[static_cast<std::size_t>(item)]; }
    const StatusItemRecord& record(Item item) const { return records_[static_cast<std::size_t>(item)]; }
    std::array<StatusItemRecord, ItemCount>& records() { return records_; }
    const std::array<StatusItemRecord, ItemCount>& records() const { return records_; }

    // Bounded little-endian reads of the value; bytes beyond the buffer read as zero.
    std::uint32_t dword(Item item, std::size_t offset = 0) const;
    std::uint16_t word16(Item item, std::size_t offset) const;
    std::uint8_t byte(Item item, std::size_t offset) const;
    // A zero-terminated UTF-16 text at offset, bounded by the buffer (and by maxChars).
    std::u16string text(Item item, std::size_t offset = 0, std::size_t maxChars = 4096) const;

    // The ";"-joined names of the items whose refresh mask shares a bit with mask, in table order.
    std::u16string refreshNames(std::uint16_t mask) const;
    // The items of a notification group in table order.
    std::vector<const StatusItemRecord*> group(std::uint16_t group) const;

private:
    std::array<StatusItemRecord, ItemCount> records_;
};

// A little-endian 32-bit value at offset, zero beyond the end.
std::uint32_t readDword(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint16_t readWord16(const std::vector<std::uint8_t>& bytes, std::size_t offset);
// A zero-terminated UTF-16 text inside [offset, offset + maxBytes) of bytes; stops at the buffer's end.
std::u16string readWideText(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t maxBytes);

} // namespace tavo::statuswindow
