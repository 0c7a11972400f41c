#pragma once

// The status manager's items as the interpretation reads them. Values arrive as byte buffers of whatever size
// the manager delivered; every reader checks the bounds and reads missing bytes as zero, which is what a
// never-read (zero-filled) item holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavo::statuswindow {

using ItemBytes = std::span<const std::uint8_t>;

// Little-endian reads at an offset; zero for the bytes the buffer lacks.
std::uint8_t ReadItemU8(ItemBytes item, std::size_t offset);
std::uint16_t ReadItemU16(ItemBytes item, std::size_t offset);
std::uint32_t ReadItemU32(ItemBytes item, std::size_t offset);

// Per-colour bytes of TonerRemain, DrumRemain, ErrSupplies, ErrSupplies2 and the flag sets, in this order.
enum class Colour : std::size_t { Yellow = 0, Magenta = 1, Cyan = 2, Black = 3 };
inline constexpr std::size_t ColourCount = 4;
using ColourBytes = std::array<std::uint8_t, ColourCount>;

inline constexpr std::size_t StatusWordCount = 6;
using StatusWords = std::array<std::uint32_t, StatusWordCount>; // words 1..6 at index 0..5

// ErrNoPaper2: the tray concerned and the paper asked for.
struct PaperRequest {
    std::uint16_t tray = 0; // 1, 2, 2001 (MPF); 0 or 0xFFFF: none
    std::uint16_t sizeCode = 0;
    std::uint8_t typeCode = 0;
    std::uint8_t orientation = 0;
};

// One record of PrinterBinConfig.
struct TrayRecord {
    std::uint16_t id = 0;
    std::uint16_t value = 0;
    std::uint8_t level = 0;
};

inline constexpr std::size_t TrayRecordSize = 12;

StatusWords DecodeStatusWords(ItemBytes currentStatus);
ColourBytes DecodeColourBytes(ItemBytes item);
PaperRequest DecodePaperRequest(ItemBytes errNoPaper2);
// The records the buffer really holds: a count larger than the bytes that follow it is cut to them.
std::vector<TrayRecord> DecodeTrayList(ItemBytes printerBinConfig);

// The raw items the interpretation needs, as the window's item table holds them.
struct StatusItemBytes {
    ItemBytes currentStatus;
    ItemBytes errHWError;
    ItemBytes errHWErrorDetail;
    ItemBytes errNoPaper2;
    ItemBytes tonerRemain;
    ItemBytes errSupplies;
    ItemBytes drumRemain;
    ItemBytes errSupplies2;
    ItemBytes errConsumables;
    ItemBytes printerBinConfig;
};

// The decoded values, plus the one fact from the job counts the status choice needs.
struct StatusSnapshot {
    StatusWords words{};
    bool userHasJobs = false; // the user has a job in the spooler or the printer queue
    std::uint32_t hwError = 0;
    std::uint32_t hwErrorDetail = 0;
    PaperRequest paper;
    ColourBytes tonerRemain{};
    ColourBytes tonerState{};
    ColourBytes drumRemain{};
    ColourBytes drumState{};
    std::uint8_t wasteToner = 0; // byte 0 of ErrConsumables
    std::vector<TrayRecord> trays;
};

StatusSnapshot DecodeStatusItems(const StatusItemBytes& items, bool userHasJobs);

} // namespace tavo::statuswindow
