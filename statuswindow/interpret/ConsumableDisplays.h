#pragma once

// Consumable flag sets and the state rows of toners, drums, the waste toner box and the paper trays.

#include "statuswindow/interpret/StatusItems.h"

#include <array>
#include <span>

namespace tavo::statuswindow {

// The 16x16 status marks, by icon resource id.
enum class StatusIcon : int { None = 0, Ok = 20008, Error = 20009, Warning = 20010, Information = 20011 };

// Toner level codes, one per colour.
inline constexpr std::uint8_t TonerLevelFine = 0;
inline constexpr std::uint8_t TonerLevelLow = 1;
inline constexpr std::uint8_t TonerLevelLower = 2;
inline constexpr std::uint8_t TonerLevelEmpty = 4;
inline constexpr std::uint8_t TonerLevelUnknown = 255;

// The flags a status window keeps about its consumables; the toner alert and the picture read them.
struct ConsumableFlags {
    ColourBytes tonerLevels{};
    bool tonerColour = false; // some colour toner is unusable while Black still prints
    bool tonerAttention = false;
    bool drumAttention = false; // written by the drum flags and by the drum display: the later one holds
    bool consumablesAttention = false;
};

struct TonerFlags {
    ColourBytes levels{};
    bool colour = false;
};

// From TonerRemain (remaining life per colour) and ErrSupplies (state per colour).
TonerFlags ComputeTonerFlags(const ColourBytes& remain, const ColourBytes& state);
std::uint8_t TonerLevelCode(std::uint8_t remain, std::uint8_t state);
bool TonerUnusable(Colour colour, std::uint8_t remain, std::uint8_t state);

// Some drum's remaining life (DrumRemain) is 0 to 5.
bool DrumAttentionFromRemain(const ColourBytes& remain);

// What one state row shows: a text id, its mark, and whether it asks for the user's attention.
struct StateDisplay {
    int textId = 0;
    StatusIcon icon = StatusIcon::None;
    bool attention = false;
};

StateDisplay TonerStateDisplay(std::uint8_t state);
StateDisplay DrumStateDisplay(std::uint8_t state);
StateDisplay WasteTonerStateDisplay(std::uint8_t state);

// One colour's row on a pane: the icon and text controls it fills.
struct SupplyRow {
    Colour colour = Colour::Black;
    int iconControl = 0;
    int textControl = 0;
    StateDisplay display;
};

// Rows in the panes' order: Black, Cyan, Magenta, Yellow. attention is set when any row asks for it.
struct SupplyDisplay {
    std::array<SupplyRow, ColourCount> rows{};
    bool attention = false;
};

SupplyDisplay TonerDisplay(const ColourBytes& states); // controls 430..433 and 440..443
SupplyDisplay DrumDisplay(const ColourBytes& states);  // controls 490..493 and 500..503

inline constexpr int WasteTonerIconControl = 460;
inline constexpr int WasteTonerTextControl = 470;

inline constexpr std::uint16_t Tray1Id = 1;
inline constexpr std::uint16_t Tray2Id = 2;
inline constexpr std::uint16_t MpfTrayId = 2001;

// One tray's row on the consumables pane: the label shows "<name>:".
struct TrayRow {
    std::uint16_t trayId = 0;
    int labelControl = 0;
    int iconControl = 0;
    int textControl = 0;
    int nameId = 0;
    int textId = 0;
    StatusIcon icon = StatusIcon::None;
};

// Tray 1, Tray 2 and the MPF, each from the first PrinterBinConfig record with its id.
std::array<TrayRow, 3> TrayDisplay(std::span<const TrayRecord> trays);
TrayRow ClassifyTray(std::uint16_t trayId, const TrayRecord* record);

} // namespace tavo::statuswindow
