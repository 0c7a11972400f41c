/*
 * Turns the printer's per-colour supply bytes and its tray records into what the panes show. Each
 * classifier maps a raw state or level byte to a text id, an icon and an attention flag, and any
 * value it does not list falls to the unknown row. SupplyRows lays out the four classified colours
 * in pane order with consecutive control ids, and TrayDisplay does the same for three fixed trays.
 * ComputeTonerFlags derives the level codes and the colour-only flag from remaining life and
 * state.
 */
#include "statuswindow/interpret/ConsumableDisplays.h"

#include "statuswindow/interpret/PaperNames.h"

#include <algorithm>
#include <initializer_list>

namespace tavo::statuswindow {
namespace {

constexpr int OkTextId = 1202;
constexpr int ReplaceTextId = 1567;

bool OneOf(std::uint8_t value, std::initializer_list<std::uint8_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

constexpr StateDisplay unknownState{UnknownTextId, StatusIcon::Information, false};

// The panes list colours from Black to Yellow, the items from Yellow to Black.
constexpr std::array<Colour, ColourCount> paneOrder{Colour::Black, Colour::Cyan, Colour::Magenta,
                                                    Colour::Yellow};

// States are read by colour index but rows are written in paneOrder, so row r gets icon
// firstIcon+r and text firstText+r. For example, toner row 1 is Cyan, with controls 431 and 441.
template <typename Classify>
SupplyDisplay SupplyRows(const ColourBytes& states, int firstIcon, int firstText, Classify classify) {
    SupplyDisplay display;
    for (std::size_t row = 0; row < ColourCount; ++row) {
        const Colour colour = paneOrder[row];
        const StateDisplay state = classify(states[static_cast<std::size_t>(colour)]);
        display.rows[row] = {colour, firstIcon + static_cast<int>(row), firstText + static_cast<int>(row),
                             state};
        // Attention is an OR across the four rows, so one row asking for attention is enough.
        display.attention = display.attention || state.attention;
    }
    return display;
}

} // namespace

// The thresholds are checked upward: 0..5 is Empty, 6..15 Lower, 16..20 Low and 21..100 Fine. 254
// depends on state 17, and 101..253 and 255 are Unknown.
std::uint8_t TonerLevelCode(std::uint8_t remain, std::uint8_t state) {
    if (remain <= 5)
        return TonerLevelEmpty;
    if (remain <= 15)
        return TonerLevelLower;
    if (remain <= 20)
        return TonerLevelLow;
    if (remain <= 100)
        return TonerLevelFine;
    if (remain == 254)
        return state == 17 ? TonerLevelEmpty : TonerLevelFine;
    return TonerLevelUnknown;
}

// Zero remaining life makes any colour unusable. Otherwise Black is usable only in states 0, 3 and
// 6, while the other colours are unusable only in states 10 and 17.
bool TonerUnusable(Colour colour, std::uint8_t remain, std::uint8_t state) {
    if (remain == 0)
        return true;
    if (colour == Colour::Black)
        return !OneOf(state, {0, 3, 6});
    return OneOf(state, {10, 17});
}

TonerFlags ComputeTonerFlags(const ColourBytes& remain, const ColourBytes& state) {
    TonerFlags flags;
    bool colourUnusable = false;
    for (std::size_t i = 0; i < ColourCount; ++i) {
        flags.levels[i] = TonerLevelCode(remain[i], state[i]);
        const auto colour = static_cast<Colour>(i);
        if (colour != Colour::Black && TonerUnusable(colour, remain[i], state[i]))
            colourUnusable = true;
    }
    const auto black = static_cast<std::size_t>(Colour::Black);
    // The flag is set only when some colour toner is unusable while Black is not. For example,
    // Cyan in state 10 with Black at remain 50, state 0 sets it, but Black at remain 0 clears it.
    flags.colour = colourUnusable && !TonerUnusable(Colour::Black, remain[black], state[black]);
    return flags;
}

bool DrumAttentionFromRemain(const ColourBytes& remain) {
    // Any single drum at 5 or less, including 0, is enough.
    return std::any_of(remain.begin(), remain.end(), [](std::uint8_t life) { return life <= 5; });
}

StateDisplay TonerStateDisplay(std::uint8_t state) {
    if (state == 0)
        return {OkTextId, StatusIcon::Ok, false};
    if (OneOf(state, {1, 7, 8, 11, 12, 18}))
        return {1566, StatusIcon::Error, false};
    // Among toner states, only the replace states and the warning state 3 ask for attention; the
    // error states 1, 7, 8, 11, 12 and 18 do not.
    if (OneOf(state, {2, 10, 17}))
        return {ReplaceTextId, StatusIcon::Error, true};
    if (state == 3)
        return {1563, StatusIcon::Warning, true};
    if (state == 6)
        return {1565, StatusIcon::Information, false};
    return unknownState;
}

StateDisplay DrumStateDisplay(std::uint8_t state) {
    if (state == 0)
        return {OkTextId, StatusIcon::Ok, false};
    if (OneOf(state, {1, 7, 11, 12}))
        return {1576, StatusIcon::Error, false};
    if (OneOf(state, {2, 10}))
        return {ReplaceTextId, StatusIcon::Error, true};
    // State 16 is read as a warning here, the same as 3; state 5 is an error without attention.
    if (OneOf(state, {3, 16}))
        return {1573, StatusIcon::Warning, true};
    if (state == 5)
        return {1575, StatusIcon::Error, false};
    return unknownState;
}

StateDisplay WasteTonerStateDisplay(std::uint8_t state) {
    if (state == 0)
        return {OkTextId, StatusIcon::Ok, false};
    if (state == 1)
        return {1566, StatusIcon::Error, false};
    if (OneOf(state, {2, 9, 10}))
        return {ReplaceTextId, StatusIcon::Error, true};
    if (OneOf(state, {3, 16}))
        return {1577, StatusIcon::Warning, true};
    return unknownState;
}

SupplyDisplay TonerDisplay(const ColourBytes& states) {
    return SupplyRows(states, 430, 440, TonerStateDisplay);
}

SupplyDisplay DrumDisplay(const ColourBytes& states) {
    return SupplyRows(states, 490, 500, DrumStateDisplay);
}

TrayRow ClassifyTray(std::uint16_t trayId, const TrayRecord* record) {
    TrayRow row;
    row.trayId = trayId;
    if (record == nullptr) {
        row.textId = 1572; // "None"
        return row;
    }
    const std::uint8_t level = record->level;
    // Level 0 sets only the text and leaves the icon at None; a missing record does the same with
    // "None".
    if (level == 0) {
        row.textId = trayId == MpfTrayId ? 1569 : 1570; // "No Paper" / "Add Paper"
    } else if (level <= 25) {
        row.textId = 1568; // "Paper Low"
        row.icon = StatusIcon::Warning;
    } else if (level <= 100 || level == 0xFE) {
        row.textId = OkTextId;
        row.icon = StatusIcon::Ok;
    } else if (level == 0xFD) {
        row.textId = 1571; // "Tray Open"
        row.icon = StatusIcon::Warning;
    } else {
        row.textId = UnknownTextId;
        row.icon = StatusIcon::Information;
    }
    return row;
}

std::array<TrayRow, 3> TrayDisplay(std::span<const TrayRecord> trays) {
    struct Slot {
        std::uint16_t id;
        int label, icon, text, name;
    };
    // Rows come out in this fixed order, with the MPF third even though its controls 410 and 420
    // are numbered lower.
    constexpr std::array<Slot, 3> slots{{
        {Tray1Id, 251, 411, 421, 1501},
        {Tray2Id, 252, 412, 422, 1502},
        {MpfTrayId, 253, 410, 420, 1503},
    }};
    std::array<TrayRow, 3> rows{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        // Only the first record with a matching id is used; later duplicates are ignored.
        const auto found = std::find_if(trays.begin(), trays.end(),
                                        [&](const TrayRecord& tray) { return tray.id == slot.id; });
        rows[i] = ClassifyTray(slot.id, found == trays.end() ? nullptr : &*found);
        rows[i].labelControl = slot.label;
        rows[i].iconControl = slot.icon;
        rows[i].textControl = slot.text;
        rows[i].nameId = slot.name;
    }
    return rows;
}

} // namespace tavo::statuswindow
