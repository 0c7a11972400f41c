/*
 * Decodes the status manager's raw item buffers into a StatusSnapshot. Every read goes through
 * ReadItemU8, which returns 0 past a buffer's end, so a short or empty item decodes to zeros
 * instead of failing. The wider reads are assembled little-endian from single bytes.
 */
#include "statuswindow/interpret/StatusItems.h"

#include <algorithm>

namespace tavo::statuswindow {

std::uint8_t ReadItemU8(ItemBytes item, std::size_t offset) {
    return offset < item.size() ? item[offset] : std::uint8_t{0};
}

std::uint16_t ReadItemU16(ItemBytes item, std::size_t offset) {
    // For example, the bytes {0x34, 0x12} give 0x1234; with only the first byte present, the high
    // byte reads 0 and the result is 0x0034.
    return static_cast<std::uint16_t>(ReadItemU8(item, offset) | (ReadItemU8(item, offset + 1) << 8));
}

std::uint32_t ReadItemU32(ItemBytes item, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(ReadItemU8(item, offset + i)) << (8 * i);
    return value;
}

StatusWords DecodeStatusWords(ItemBytes currentStatus) {
    StatusWords words{};
    for (std::size_t i = 0; i < StatusWordCount; ++i)
        words[i] = ReadItemU32(currentStatus, 4 * i);
    return words;
}

ColourBytes DecodeColourBytes(ItemBytes item) {
    ColourBytes bytes{};
    for (std::size_t i = 0; i < ColourCount; ++i)
        bytes[i] = ReadItemU8(item, i);
    return bytes;
}

PaperRequest DecodePaperRequest(ItemBytes errNoPaper2) {
    // The tray is read at byte 0, size at 2, type at 4 and orientation at 6; byte 5 is skipped.
    return {ReadItemU16(errNoPaper2, 0), ReadItemU16(errNoPaper2, 2), ReadItemU8(errNoPaper2, 4),
            ReadItemU8(errNoPaper2, 6)};
}

std::vector<TrayRecord> DecodeTrayList(ItemBytes printerBinConfig) {
    constexpr std::size_t countSize = 4;
    if (printerBinConfig.size() < countSize)
        return {};
    // Only whole 12-byte records after the count are used. For example, a 30-byte buffer holds (30
    // - 4) / 12 = 2 records, so a stated count of 5 is cut to 2.
    const std::size_t present = (printerBinConfig.size() - countSize) / TrayRecordSize;
    const std::size_t count = std::min<std::size_t>(ReadItemU32(printerBinConfig, 0), present);
    std::vector<TrayRecord> trays;
    trays.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = countSize + i * TrayRecordSize;
        // Within each 12-byte record, id is at 0, value at 2 and level at 6; the remaining bytes
        // are not read.
        trays.push_back({ReadItemU16(printerBinConfig, at), ReadItemU16(printerBinConfig, at + 2),
                         ReadItemU8(printerBinConfig, at + 6)});
    }
    return trays;
}

StatusSnapshot DecodeStatusItems(const StatusItemBytes& items, bool userHasJobs) {
    StatusSnapshot snapshot;
    snapshot.words = DecodeStatusWords(items.currentStatus);
    snapshot.userHasJobs = userHasJobs;
    snapshot.hwError = ReadItemU32(items.errHWError, 0);
    snapshot.hwErrorDetail = ReadItemU32(items.errHWErrorDetail, 0);
    snapshot.paper = DecodePaperRequest(items.errNoPaper2);
    snapshot.tonerRemain = DecodeColourBytes(items.tonerRemain);
    snapshot.tonerState = DecodeColourBytes(items.errSupplies);
    snapshot.drumRemain = DecodeColourBytes(items.drumRemain);
    snapshot.drumState = DecodeColourBytes(items.errSupplies2);
    snapshot.wasteToner = ReadItemU8(items.errConsumables, 0);
    snapshot.trays = DecodeTrayList(items.printerBinConfig);
    return snapshot;
}

} // namespace tavo::statuswindow
