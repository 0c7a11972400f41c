/*
 * Turns a printer status code and its status items into the ordered list of bitmaps and positions
 * the printer picture paints, and derives the (trays, MPF, options) triple that decides which
 * drawings apply. ComposePicture normalises the configuration and starts a PictureBuilder with the
 * base bitmap. It then adds the base overlays, and drawStatus picks more by status code: cover and
 * jam bit masks, tray ids or, for the consumable codes, the selector ConsumableSelector computes
 * from toner, drum, periodic-part and waste-box states. Every overlay passes through
 * OverlayMatches, so drawings listed only for other configurations are left out. The tables are
 * constexpr and only read.
 */
#include "statuswindow/picture/PrinterPicture.h"

#include <algorithm>
#include <array>

namespace tavo::statuswindow {
namespace {

// The four triples are every configuration NormalisePictureConfiguration can return when options
// is 0 or 1. The all-zero triple that follows ends the list for OverlayMatches.
constexpr OverlayConfiguration everyConfiguration[MaxOverlayConfigurations] = {
    {1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2, 1, 1}, {0, 0, 0}};
// Only the two-tray configurations, so drawings of tray 2 are skipped when trays is 1.
constexpr OverlayConfiguration twoTrayConfigurations[MaxOverlayConfigurations] = {
    {2, 1, 0}, {2, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// Copies a table row into the overlay's fixed array. Being constexpr, it lets each overlay table
// below be built at compile time.
constexpr PictureOverlay
withConfigurations(std::uint16_t bitmapId, std::int32_t x, std::int32_t y,
                   const OverlayConfiguration (&configurations)[MaxOverlayConfigurations]) {
    PictureOverlay result{bitmapId, x, y, {}};
    for (std::size_t i = 0; i < MaxOverlayConfigurations; ++i)
        result.configurations[i] = configurations[i];
    return result;
}

constexpr PictureOverlay all(std::uint16_t bitmapId, std::int32_t x, std::int32_t y) {
    return withConfigurations(bitmapId, x, y, everyConfiguration);
}

constexpr PictureOverlay twoTrays(std::uint16_t bitmapId, std::int32_t x, std::int32_t y) {
    return withConfigurations(bitmapId, x, y, twoTrayConfigurations);
}

// One entry of a keyed list.
struct KeyedOverlays {
    // What the key means depends on the list: a bit mask for covers and jams, a tray id for paper
    // and trays, a selector for consumables.
    std::uint32_t key;
    std::span<const PictureOverlay> overlays;
};

// Bit 31: no key in the cover or jam lists shares it, so when drawSharingBits switches to it, only
// the "several" entry matches.
constexpr std::uint32_t SeveralKey = 0x80000000;
// The tray record id ComputePictureConfiguration reads into the low bits of the MPF value, and the
// paper lists' key for the MPF.
constexpr std::uint16_t MpfTrayId = 2001;

// The tray 2 drawing is added only for two-tray configurations.
constexpr PictureOverlay baseOverlays[] = {all(10001, 30, 30), twoTrays(10002, 30, 102)};

// Cover open, keyed by the ErrCoverOpen bit.
constexpr PictureOverlay cover1[] = {all(10221, 75, 53), all(10204, 144, 60)};
constexpr PictureOverlay cover2[] = {all(10222, 136, 73), all(10205, 138, 49)};
constexpr PictureOverlay cover4[] = {all(10223, 5, 66), all(10209, 2, 45)};
constexpr PictureOverlay cover8[] = {all(10224, 85, 75), all(10205, 139, 66)};
constexpr PictureOverlay coverSeveral[] = {all(10221, 75, 53), all(10226, 134, 72), all(10223, 5, 66),
                                           all(10204, 151, 58)};
constexpr KeyedOverlays coverList[] = {
    {0x1, cover1}, {0x2, cover2}, {0x4, cover4}, {0x8, cover8}, {SeveralKey, coverSeveral}};

// Paper jam, keyed by the jam bits.
constexpr PictureOverlay jamZone[] = {all(10301, 128, 51), all(10260, 153, 45)};
constexpr PictureOverlay jamSeveral[] = {all(10256, 131, 24)};
// Three keys lead to the same zone drawing. A value with bits under more than one of them gets
// jamSeveral instead: 0x0001 | 0x01000000 shares bits with 0x370F and 0x1F000000, a count of 2.
constexpr KeyedOverlays jamList[] = {
    {0x370F, jamZone}, {0x40000000, jamZone}, {0x1F000000, jamZone}, {SeveralKey, jamSeveral}};

// Paper not set or of the wrong size (18, 19), keyed by tray.
constexpr PictureOverlay sizeTray2[] = {twoTrays(10228, 86, 114), twoTrays(10252, 161, 77),
                                        twoTrays(10203, 141, 92)};
constexpr PictureOverlay sizeTray1[] = {all(10227, 85, 93), all(10252, 161, 61), all(10203, 141, 76)};
constexpr PictureOverlay sizeMpf[] = {all(10224, 85, 75), all(10251, 100, 95), all(10203, 153, 70)};
constexpr PictureOverlay sizeUnknown[] = {all(10252, 161, 77), all(10203, 141, 92)};
// Matched exactly by drawKey, so a tray with no entry, say 3, adds nothing after the base
// overlays.
constexpr KeyedOverlays paperSizeList[] = {
    {2, sizeTray2}, {1, sizeTray1}, {MpfTrayId, sizeMpf}, {SeveralKey, sizeUnknown}};

// Tray not set (26): tray 2 first, then tray 1.
constexpr PictureOverlay openTray2[] = {twoTrays(10228, 86, 114), twoTrays(10206, 154, 134)};
constexpr PictureOverlay openTray1[] = {all(10227, 85, 93), all(10206, 154, 117)};
// The order here is the drawing order when both trays are open.
constexpr KeyedOverlays trayOpenList[] = {{2, openTray2}, {1, openTray1}};

// No paper (27), keyed by tray.
constexpr PictureOverlay emptyTray2[] = {twoTrays(10228, 86, 114), twoTrays(10252, 147, 84),
                                         twoTrays(10202, 123, 101)};
constexpr PictureOverlay emptyTray1[] = {all(10227, 85, 93), all(10252, 147, 68), all(10202, 123, 85)};
constexpr PictureOverlay emptyMpf[] = {all(10224, 85, 75), all(10254, 106, 93)};
constexpr PictureOverlay emptyUnknown[] = {all(10252, 147, 64), all(10202, 123, 81)};
constexpr KeyedOverlays noPaperList[] = {
    {2, emptyTray2}, {1, emptyTray1}, {MpfTrayId, emptyMpf}, {SeveralKey, emptyUnknown}};

// Consumables, keyed by the selector. Toner and drum bitmaps run Yellow, Magenta, Cyan, Black.
constexpr PictureOverlay replaceToners[] = {all(10221, 75, 53), all(10241, 176, 40), all(10201, 147, 50)};
constexpr PictureOverlay replaceDrums[] = {all(10222, 136, 73), all(10201, 145, 42), all(10243, 174, 32)};
constexpr PictureOverlay periodic1[] = {all(10301, 128, 51)};
constexpr PictureOverlay replacePeriodic2[] = {all(10242, 176, 58), all(10201, 147, 68)};
constexpr PictureOverlay replaceSeveral[] = {all(10244, 176, 8), all(10201, 147, 68)};

// A variable template, so each set of arguments gives its own static array that a list entry can
// hold as a span.
template <std::uint16_t Cartridge, std::uint16_t Box, std::uint16_t Mark, std::int32_t MarkX,
          std::int32_t MarkY>
constexpr PictureOverlay tonerOverlays[] = {all(Cartridge, 75, 53), all(Box, 176, 40),
                                            all(Mark, MarkX, MarkY)};

template <std::uint16_t Drum, std::uint16_t Unit, std::uint16_t Mark, std::int32_t MarkX, std::int32_t MarkY>
constexpr PictureOverlay drumOverlays[] = {all(10222, 136, 73), all(Mark, MarkX, MarkY), all(Drum, 174, 32),
                                           all(Unit, 131, 64)};

// Keys are the selectors ConsumableSelector returns. There is no key 5, so a waste box selector
// for code 11 adds nothing beyond the base.
constexpr KeyedOverlays code11List[] = {
    {1, replaceToners},
    {2, replaceDrums},
    {3, periodic1},
    {4, replacePeriodic2},
    {8, tonerOverlays<10504, 10508, 10201, 147, 50>},
    {9, tonerOverlays<10503, 10507, 10201, 147, 50>},
    {10, tonerOverlays<10502, 10506, 10201, 147, 50>},
    {11, tonerOverlays<10501, 10505, 10201, 147, 50>},
    {12, drumOverlays<10512, 10516, 10201, 145, 42>},
    {13, drumOverlays<10511, 10515, 10201, 145, 42>},
    {14, drumOverlays<10510, 10514, 10201, 145, 42>},
    {15, drumOverlays<10509, 10513, 10201, 145, 42>},
    {16, replaceSeveral},
};

constexpr PictureOverlay soonDrums[] = {all(10243, 176, 58), all(10203, 141, 64)};
constexpr PictureOverlay soonSeveral[] = {all(10244, 176, 8), all(10203, 141, 64)};

// Only drum entries and 16, so a selector of 1, 3, 4, 5 or 8..11 for code 13 draws nothing beyond
// the base.
constexpr KeyedOverlays code13List[] = {
    {2, soonDrums},
    {12, drumOverlays<10512, 10516, 10203, 139, 33>},
    {13, drumOverlays<10511, 10515, 10203, 139, 33>},
    {14, drumOverlays<10510, 10514, 10203, 139, 33>},
    {15, drumOverlays<10509, 10513, 10203, 139, 33>},
    {16, soonSeveral},
};

constexpr PictureOverlay soonToners[] = {all(10221, 75, 53), all(10241, 176, 40), all(10203, 141, 50)};
constexpr PictureOverlay soonDrumsLater[] = {all(10222, 136, 73), all(10203, 139, 33), all(10243, 174, 32)};
constexpr PictureOverlay soonPeriodic2[] = {all(10242, 176, 58), all(10203, 141, 64)};
constexpr PictureOverlay soonWasteBox[] = {all(10222, 136, 73), all(10203, 139, 33), all(10412, 174, 32)};

// Codes 12, 16, 17, 35 and 36.
constexpr KeyedOverlays laterConsumablesList[] = {
    {1, soonToners},
    {2, soonDrumsLater},
    {3, periodic1},
    {4, soonPeriodic2},
    {5, soonWasteBox},
    {8, tonerOverlays<10504, 10508, 10203, 141, 50>},
    {9, tonerOverlays<10503, 10507, 10203, 141, 50>},
    {10, tonerOverlays<10502, 10506, 10203, 141, 50>},
    {11, tonerOverlays<10501, 10505, 10203, 141, 50>},
    {12, drumOverlays<10512, 10516, 10203, 139, 33>},
    {13, drumOverlays<10511, 10515, 10203, 139, 33>},
    {14, drumOverlays<10510, 10514, 10203, 139, 33>},
    {15, drumOverlays<10509, 10513, 10203, 139, 33>},
    {16, soonSeveral},
};

// The consumable statuses: the state they are about, and the further toner/drum states that count too.
struct ConsumableRule {
    int statusCode;
    // Compared with each toner and drum byte, with bytes 1 and 2 of ErrPeriodicChange and with the
    // waste toner byte.
    std::uint8_t state;
    // Extra states count only for toner and drum bytes, not for the periodic parts or the waste
    // box.
    std::array<std::uint8_t, 2> extraStates; // 0 = none
    std::span<const KeyedOverlays> list;
};

// Codes 12, 16, 17, 35 and 36 share one list and differ only in the states that count; code 12
// counts 7, 11 and 12.
constexpr ConsumableRule consumableRules[] = {
    {11, 1, {0, 0}, code11List},
    {12, 7, {11, 12}, laterConsumablesList},
    {13, 5, {0, 0}, code13List},
    {16, 2, {10, 0}, laterConsumablesList},
    {17, 9, {0, 0}, laterConsumablesList},
    {35, 3, {16, 0}, laterConsumablesList},
    {36, 3, {10, 0}, laterConsumablesList},
};

// Linear search; nullptr for any code not in the table, which callers take as "not a consumable
// status".
const ConsumableRule* consumableRule(int statusCode) {
    for (const ConsumableRule& rule : consumableRules)
        if (rule.statusCode == statusCode)
            return &rule;
    return nullptr;
}

// Zero extras are skipped, so a zero byte counts only when the rule's own state is 0, which no
// rule here has.
bool countsFor(const ConsumableRule& rule, std::uint8_t state) {
    if (state == rule.state)
        return true;
    return std::any_of(rule.extraStates.begin(), rule.extraStates.end(),
                       [state](std::uint8_t extra) { return extra != 0 && extra == state; });
}

// Bit i is set when colour byte i counts: only byte 2 counting gives 4.
unsigned colourBits(const ConsumableRule& rule, const ColourBytes& states) {
    unsigned bits = 0;
    for (std::size_t colour = 0; colour < ColourCount; ++colour)
        if (countsFor(rule, states[colour]))
            bits |= 1u << colour;
    return bits;
}

// A single bit selects that colour: bits 4 with firstSelector 8 gives 10. Zero or several bits
// give severalSelector.
int singleColour(unsigned bits, int firstSelector, int severalSelector) {
    switch (bits) {
    case 1:
        return firstSelector;
    case 2:
        return firstSelector + 1;
    case 4:
        return firstSelector + 2;
    case 8:
        return firstSelector + 3;
    default:
        return severalSelector;
    }
}

// Collects placed bitmaps in drawing order for one configuration. The constructor puts the base
// bitmap first, so it is always element 0.
class PictureBuilder {
public:
    explicit PictureBuilder(PictureConfiguration configuration) : configuration_(configuration) {
        placed_.push_back({PictureBaseBitmap, 0, 0});
    }

    void draw(std::span<const PictureOverlay> overlays) {
        for (const PictureOverlay& overlay : overlays)
            if (OverlayMatches(overlay, configuration_))
                placed_.push_back({overlay.bitmapId, overlay.x, overlay.y});
    }

    // Draws every entry whose key equals the value; the keys within each list here differ, so at
    // most one entry is drawn.
    void drawKey(std::span<const KeyedOverlays> list, std::uint32_t key) {
        for (const KeyedOverlays& entry : list)
            if (entry.key == key)
                draw(entry.overlays);
    }

    // Draws every entry sharing a bit with the value; a value that does not pick exactly one entry picks the
    // "several" entry instead.
    void drawSharingBits(std::span<const KeyedOverlays> list, std::uint32_t value) {
        // Captures value by reference, so the SeveralKey assignment below changes what the drawing
        // loop matches.
        const auto sharing = [&value](const KeyedOverlays& entry) { return (entry.key & value) != 0; };
        // Cover value 0x3 shares bits with keys 0x1 and 0x2, a count of 2, so only coverSeveral is
        // drawn; 0x2 alone draws cover2.
        if (std::count_if(list.begin(), list.end(), sharing) != 1)
            value = SeveralKey;
        for (const KeyedOverlays& entry : list)
            if (sharing(entry))
                draw(entry.overlays);
    }

    // Moves the list out; ComposePicture calls this once, after all drawing.
    std::vector<PlacedBitmap> take() { return std::move(placed_); }

private:
    PictureConfiguration configuration_;
    std::vector<PlacedBitmap> placed_;
};

bool unset(std::uint32_t value) {
    // Both 0 and all ones mean the item gave no usable value.
    return value == 0 || value == 0xFFFFFFFF;
}

bool trayIsOpen(std::span<const TrayRecord> trays, std::uint32_t trayId) {
    // The tray level byte that marks a tray as open.
    constexpr std::uint8_t OpenLevel = 0xFD;
    return std::any_of(trays.begin(), trays.end(), [trayId](const TrayRecord& record) {
        return record.id == trayId && record.level == OpenLevel;
    });
}

void drawStatus(PictureBuilder& picture, int statusCode, const PictureItems& items) {
    switch (statusCode) {
    case 9:
        // An unset cover value goes straight to SeveralKey, which matches only coverSeveral.
        picture.drawSharingBits(coverList, unset(items.coverOpen) ? SeveralKey : items.coverOpen);
        return;
    case 15:
    case 25: {
        std::uint32_t value = 0;
        if (!unset(items.paperJam))
            value |= items.paperJam & 0x1F000000;
        if (!unset(items.jamZone))
            value |= items.jamZone;
        // With nothing known, SeveralKey draws jamSeveral.
        picture.drawSharingBits(jamList, value == 0 ? SeveralKey : value);
        return;
    }
    case 18:
    case 19:
    case 27: {
        const std::uint32_t tray =
            items.paperTray == 0 || items.paperTray == 0xFFFF ? SeveralKey : items.paperTray;
        // Status 27 uses the no-paper drawings, 18 and 19 the paper size ones.
        picture.drawKey(statusCode == 27 ? std::span<const KeyedOverlays>(noPaperList) : paperSizeList, tray);
        return;
    }
    case 26: {
        // An unread feeder becomes the largest value, so both trays pass the key <= feeder test.
        // Feeder 1 limits the check to tray 1.
        const std::uint32_t feeder = unset(items.currentFeeder) ? 0xFFFFFFFF : items.currentFeeder;
        // Each open tray within the limit is drawn, tray 2 before tray 1.
        for (const KeyedOverlays& entry : trayOpenList)
            if (entry.key <= feeder && trayIsOpen(items.trays, entry.key))
                picture.draw(entry.overlays);
        return;
    }
    default:
        break;
    }
    // Consumable codes reach here because the switch does not list them.
    if (const ConsumableRule* rule = consumableRule(statusCode)) {
        picture.drawKey(rule->list, static_cast<std::uint32_t>(ConsumableSelector(statusCode, items)));
        return;
    }
    // Any other code draws the overlays of its status definition. A negative or out-of-range code
    // adds nothing.
    const auto table = StatusDefinitionTable();
    if (statusCode >= 0 && static_cast<std::size_t>(statusCode) < table.size())
        picture.draw(StatusOverlays(table[static_cast<std::size_t>(statusCode)]));
}

} // namespace

std::vector<OptionRecord> DecodeOptionList(ItemBytes printerOptConfig) {
    // Records start after the 4-byte count. A 14-byte buffer holds (14 - 4) / 4 = 2 records, so a
    // count of 5 is cut to 2.
    const std::size_t available =
        printerOptConfig.size() < 4 ? 0 : (printerOptConfig.size() - 4) / OptionRecordSize;
    const std::size_t count = std::min<std::size_t>(ReadItemU32(printerOptConfig, 0), available);
    std::vector<OptionRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + i * OptionRecordSize;
        records.push_back({ReadItemU16(printerOptConfig, at), ReadItemU16(printerOptConfig, at + 2)});
    }
    return records;
}

PictureConfiguration ComputePictureConfiguration(std::span<const TrayRecord> trays,
                                                 std::span<const OptionRecord> options) {
    std::uint32_t trayFields = 0;
    std::uint32_t mpf = 0;
    for (const TrayRecord& record : trays) {
        if (record.id >= 1 && record.id <= 5) {
            // A value of 2 is stored as 1, others by their low four bits. Each id 1..5 owns one
            // nibble, and a later record with the same id replaces it.
            const std::uint32_t value = record.value == 2 ? 1u : record.value & 0xFu;
            const unsigned shift = 4u * (record.id - 1u);
            trayFields = (trayFields & ~(0xFu << shift)) | (value << shift);
        } else if (record.id == 1001) {
            // Record 1001 fills the bits above the low four. So mpf stays 1 only when its value is
            // a multiple of 1000 and record 2001 gives 1.
            mpf |= (record.value % 1000u) << 4;
        } else if (record.id == MpfTrayId) {
            mpf |= record.value % 1000u;
        }
    }
    std::uint32_t optionBits = 0;
    for (const OptionRecord& record : options) {
        // Record 1 is ORed in whole and record 6001 from bit 20 up, so options is 1 only when the
        // OR is exactly 1.
        if (record.id == 1)
            optionBits |= record.value;
        else if (record.id == 6001)
            optionBits |= (record.value % 1000u) << 20;
    }
    PictureConfiguration configuration;
    // Tray 1 value 3 and tray 2 value 3 give 0x33 and trays 2. Tray 1 value 3 alone gives 0x3 and
    // trays 1. Any other pattern, such as a third tray, gives 0.
    configuration.trays = trayFields == 0x3 ? 1 : trayFields == 0x33 ? 2 : 0;
    configuration.mpf = mpf == 1 ? 1 : 0;
    configuration.options = optionBits == 1 ? 1 : 0;
    return configuration;
}

// (1, 1, 0) and (2, 1, 1) are kept. (0, 0, 0), or anything without mpf 1, becomes (2, 1, 1).
PictureConfiguration NormalisePictureConfiguration(PictureConfiguration configuration) {
    const bool drawable = (configuration.trays == 1 || configuration.trays == 2) && configuration.mpf == 1 &&
                          configuration.options <= configuration.mpf;
    return drawable ? configuration : PictureConfiguration{2, 1, 1};
}

bool OverlayMatches(const PictureOverlay& overlay, PictureConfiguration configuration) {
    // Triples are read in order; the first all-zero one ends the list, so any triple after it is
    // never matched.
    for (const OverlayConfiguration& triple : overlay.configurations) {
        if (triple.trays == 0 && triple.mpf == 0 && triple.options == 0)
            return false;
        if (triple.trays == configuration.trays && triple.mpf == configuration.mpf &&
            triple.options == configuration.options)
            return true;
    }
    return false;
}

// Records 8005..8008 add 2 and 8009..8012 add 4 to bytes 0..3: records 8005 and 8009 give byte 0
// the value 6.
ColourBytes ComputeCapacityOptions(std::span<const OptionRecord> options) {
    ColourBytes bytes{};
    for (const OptionRecord& record : options) {
        if (record.id >= 8005 && record.id <= 8008)
            bytes[record.id - 8005u] |= 2;
        else if (record.id >= 8009 && record.id <= 8012)
            bytes[record.id - 8009u] |= 4;
    }
    return bytes;
}

// Toners, then drums, periodic part 1, periodic part 2 and the waste box. A second kind present
// gives 16. Code 11 with only toner byte 2 at state 1 gives bits 4 and selector 10. When nothing
// counts, the result is also 16.
int ConsumableSelector(int statusCode, const PictureItems& items) {
    const ConsumableRule* rule = consumableRule(statusCode);
    if (rule == nullptr)
        return 0;
    const unsigned toners = colourBits(*rule, items.tonerStates);
    const unsigned drums = colourBits(*rule, items.drumStates);
    // Bytes 1 and 2 of ErrPeriodicChange hold the two periodic parts' states.
    const bool periodic1 = ((items.periodicChange >> 8) & 0xFF) == rule->state;
    const bool periodic2 = ((items.periodicChange >> 16) & 0xFF) == rule->state;
    const bool wasteBox = items.wasteToner == rule->state;
    if (toners != 0)
        return drums != 0 || periodic1 || periodic2 || wasteBox ? 16 : singleColour(toners, 8, 1);
    if (drums != 0)
        return periodic1 || periodic2 || wasteBox ? 16 : singleColour(drums, 12, 2);
    if (periodic1)
        return periodic2 || wasteBox ? 16 : 3;
    if (periodic2)
        return wasteBox ? 16 : 4;
    return wasteBox ? 5 : 16;
}

std::vector<PlacedBitmap> ComposePicture(int statusCode, const PictureItems& items,
                                         PictureConfiguration configuration) {
    // The builder draws with the normalised configuration, so every overlay is filtered against a
    // configuration the tables have drawings for.
    PictureBuilder picture(NormalisePictureConfiguration(configuration));
    picture.draw(baseOverlays);
    drawStatus(picture, statusCode, items);
    return picture.take();
}

} // namespace tavo::statuswindow
