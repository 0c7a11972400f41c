// The printer picture: configuration, and the bitmaps and places chosen for each status.
#include "statuswindow/picture/PrinterPicture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tavo::statuswindow {
namespace {

// Fields run trays, MPF, options, as the message in the normalisation test prints them. These four
// are the layouts that normalisation keeps unchanged.
constexpr PictureConfiguration oneTray{1, 1, 0};
constexpr PictureConfiguration oneTrayOption{1, 1, 1};
constexpr PictureConfiguration twoTrays{2, 1, 0};
constexpr PictureConfiguration full{2, 1, 1};

// Gives each bitmap as "id(x,y) " so a failed comparison shows the whole drawing.
std::string Describe(const std::vector<PlacedBitmap>& bitmaps) {
    std::string text;
    for (const PlacedBitmap& b : bitmaps)
        text += std::to_string(b.bitmapId) + "(" + std::to_string(b.x) + "," + std::to_string(b.y) + ") ";
    return text;
}

// The drawing without the base drawing and the printer overlays every picture starts with.
std::vector<PlacedBitmap> Highlights(int code, const PictureItems& items,
                                     PictureConfiguration configuration) {
    // Erase-remove drops every base and printer-overlay entry wherever it sits and keeps the rest
    // in order. The expected lists are therefore compared in drawing order.
    std::vector<PlacedBitmap> all = ComposePicture(code, items, configuration);
    const auto base = [](const PlacedBitmap& b) {
        return b.bitmapId == PictureBaseBitmap || b.bitmapId == 10001 || b.bitmapId == 10002;
    };
    all.erase(std::remove_if(all.begin(), all.end(), base), all.end());
    return all;
}

// The tray and MPF records are {id, value, third field}, and id 2001 is the MPF. Traced from the
// cases: tray value 3 counts and value 2 leaves zero trays, MPF value 1001 still gives 1, a second
// record at 1001 makes the MPF 0, a tray with id 6 is skipped, and option 6001 or option value 2
// leaves options at 0.
TEST(PictureConfiguration, ComputedFromTrayAndOptionRecords) {
    struct Case {
        const char* what;
        std::vector<TrayRecord> trays;
        std::vector<OptionRecord> options;
        PictureConfiguration expected;
    };
    const Case cases[] = {
        {"one tray and the MPF", {{1, 3, 0}, {2001, 1, 0}}, {}, {1, 1, 0}},
        {"tray value 2 counts as 1, so tray 1 alone is not a known layout",
         {{1, 2, 0}, {2001, 1, 0}},
         {},
         {0, 1, 0}},
        {"two trays and the MPF with duplex", {{1, 3, 0}, {2, 3, 0}, {2001, 1, 0}}, {{1, 1}}, {2, 1, 1}},
        {"MPF value modulo 1000", {{1, 3, 0}, {2001, 1001, 0}}, {}, {1, 1, 0}},
        {"a second MPF record makes the value unknown",
         {{1, 3, 0}, {1001, 1, 0}, {2001, 1, 0}},
         {},
         {1, 0, 0}},
        {"option 6001 shifted away from option 1", {{1, 3, 0}, {2001, 1, 0}}, {{1, 1}, {6001, 1}}, {1, 1, 0}},
        {"option value 2 is not a known option", {{1, 3, 0}, {2001, 1, 0}}, {{1, 2}}, {1, 1, 0}},
        {"a third tray is not a known layout",
         {{1, 3, 0}, {2, 3, 0}, {3, 3, 0}, {2001, 1, 0}},
         {},
         {0, 1, 0}},
        {"trays above 5 are ignored", {{1, 3, 0}, {6, 3, 0}, {2001, 1, 0}}, {}, {1, 1, 0}},
        {"nothing known", {}, {}, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputePictureConfiguration(c.trays, c.options), c.expected) << c.what;
}

// The four drawable layouts pass through. Zero or three trays, no MPF, or options 2 all fall back
// to the full printer {2, 1, 1}.
TEST(PictureConfiguration, NormalisedToTheFullPrinterWhenNotDrawable) {
    struct Case {
        PictureConfiguration in, out;
    };
    const Case cases[] = {
        {oneTray, oneTray},   {oneTrayOption, oneTrayOption},
        {twoTrays, twoTrays}, {full, full},
        {{0, 1, 0}, full},    {{3, 1, 0}, full},
        {{1, 0, 0}, full},    {{2, 0, 0}, full},
        {{1, 1, 2}, full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalisePictureConfiguration(c.in), c.out) << c.in.trays << c.in.mpf << c.in.options;
}

// The list is cut to the whole records its bytes hold instead of failing. Four 0xFF bytes give an
// empty list.
TEST(PictureConfiguration, OptionRecordsCutToTheBytesPresent) {
    const std::vector<std::uint8_t> item = {3, 0, 0, 0, 1, 0, 1, 0, 0x45, 0x1F, 4, 0};
    const std::vector<OptionRecord> records = DecodeOptionList(item);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].id, 8005);
    EXPECT_EQ(records[1].value, 4);
    EXPECT_TRUE(DecodeOptionList(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}).empty());
}

TEST(PictureConfiguration, CapacityOptionsPerColour) {
    const OptionRecord options[] = {{8005, 1}, {8010, 1}, {8008, 1}, {8012, 1}, {8004, 1}, {8013, 1}};
    EXPECT_EQ(ComputeCapacityOptions(options), (ColourBytes{2, 4, 0, 6}));
}

// Runs every code with each layout, plus a default-constructed one. The base drawing comes first
// at the origin and the first printer overlay second at (30, 30). The second-tray overlay appears
// exactly when the normalised layout has two trays, so a layout that normalises to the full
// printer also gets it.
TEST(PrinterPicture, BaseDrawingFollowsTheTrays) {
    for (int code = 0; code < static_cast<int>(StatusCodeCount); ++code) {
        for (const PictureConfiguration configuration :
             {oneTray, oneTrayOption, twoTrays, full, PictureConfiguration{}}) {
            const std::vector<PlacedBitmap> drawn = ComposePicture(code, PictureItems{}, configuration);
            ASSERT_GE(drawn.size(), 2u);
            EXPECT_EQ(drawn[0], (PlacedBitmap{10200, 0, 0}));
            EXPECT_EQ(drawn[1], (PlacedBitmap{10001, 30, 30}));
            const bool second = std::any_of(drawn.begin(), drawn.end(),
                                            [](const PlacedBitmap& b) { return b.bitmapId == 10002; });
            EXPECT_EQ(second, NormalisePictureConfiguration(configuration).trays == 2) << "code " << code;
            // Only bitmap origins are checked here; the artwork test checks the full rectangles.
            for (const PlacedBitmap& b : drawn) {
                EXPECT_GE(b.x, 0);
                EXPECT_GE(b.y, 0);
                EXPECT_LT(b.x, PictureWidth);
                EXPECT_LT(b.y, PictureHeight);
            }
        }
    }
}

// expected is an ordered list, so the order of highlights is part of each case.
struct HighlightCase {
    const char* what;
    int code;
    PictureItems items;
    PictureConfiguration configuration;
    std::vector<PlacedBitmap> expected;
};

// Each helper sets only the fields it names and leaves the rest of PictureItems at its defaults.
PictureItems Cover(std::uint32_t bits) {
    PictureItems items;
    items.coverOpen = bits;
    return items;
}

PictureItems Jam(std::uint32_t paperJam, std::uint32_t zone) {
    PictureItems items;
    items.paperJam = paperJam;
    items.jamZone = zone;
    return items;
}

PictureItems Paper(std::uint16_t tray) {
    PictureItems items;
    items.paperTray = tray;
    return items;
}

PictureItems OpenTrays(std::uint32_t feeder, std::vector<TrayRecord> trays) {
    PictureItems items;
    items.currentFeeder = feeder;
    items.trays = std::move(trays);
    return items;
}

// Drawn for any cover value that is not exactly one known bit: two bits, zero, all ones, or the
// unknown bit 0x10.
const std::vector<PlacedBitmap> severalCovers = {
    {10221, 75, 53}, {10226, 134, 72}, {10223, 5, 66}, {10204, 151, 58}};
// Drawn for one located jam: zone 0x0001 with no jam bits, the exit bit 0x01000000 with no zone,
// or zone 0x40000000.
const std::vector<PlacedBitmap> jamZoneMarks = {{10301, 128, 51}, {10260, 153, 45}};
// Drawn when both words name something, when both are all ones, or when the jam bit falls outside
// the mask and nothing is left.
const std::vector<PlacedBitmap> jamSeveral = {{10256, 131, 24}};

// Tray 2 marks sit 16 pixels below tray 1's. For example, the wrong-size overlay moves from (161,
// 61) to (161, 77), and the no-paper overlay from (147, 68) to (147, 84). An open tray 2 is listed
// before tray 1, feeder 1 limits the drawing to tray 1, and a tray the layout lacks draws nothing.
TEST(PrinterPicture, HighlightsForCoversJamsAndTrays) {
    const HighlightCase cases[] = {
        {"front cover", 9, Cover(0x1), full, {{10221, 75, 53}, {10204, 144, 60}}},
        {"side cover", 9, Cover(0x2), full, {{10222, 136, 73}, {10205, 138, 49}}},
        {"rear cover", 9, Cover(0x4), oneTray, {{10223, 5, 66}, {10209, 2, 45}}},
        {"MPF cover", 9, Cover(0x8), full, {{10224, 85, 75}, {10205, 139, 66}}},
        {"two covers at once", 9, Cover(0x3), full, severalCovers},
        {"no cover named", 9, Cover(0), full, severalCovers},
        {"cover unreadable", 9, Cover(0xFFFFFFFF), full, severalCovers},
        {"an unknown cover bit", 9, Cover(0x10), full, severalCovers},
        {"jam in a zone", 15, Jam(0, 0x0001), full, jamZoneMarks},
        {"jam at the exit", 25, Jam(0x01000000, 0), full, jamZoneMarks},
        {"jam bits beyond the mask are dropped", 15, Jam(0x20000000, 0), full, jamSeveral},
        {"jam zone 0x40000000", 15, Jam(0, 0x40000000), full, jamZoneMarks},
        {"jam in two listed zones", 15, Jam(0x01000000, 0x0001), full, jamSeveral},
        {"jam unreadable", 15, Jam(0xFFFFFFFF, 0xFFFFFFFF), full, jamSeveral},
        {"wrong size in tray 1", 18, Paper(1), full, {{10227, 85, 93}, {10252, 161, 61}, {10203, 141, 76}}},
        {"wrong size in tray 2", 19, Paper(2), full, {{10228, 86, 114}, {10252, 161, 77}, {10203, 141, 92}}},
        {"tray 2 named on a one-tray printer", 18, Paper(2), oneTray, {}},
        {"wrong size in the MPF",
         18,
         Paper(2001),
         oneTray,
         {{10224, 85, 75}, {10251, 100, 95}, {10203, 153, 70}}},
        {"wrong size, no tray named", 18, Paper(0xFFFF), full, {{10252, 161, 77}, {10203, 141, 92}}},
        {"a tray the picture does not know", 18, Paper(3), full, {}},
        {"no paper in tray 2",
         27,
         Paper(2),
         twoTrays,
         {{10228, 86, 114}, {10252, 147, 84}, {10202, 123, 101}}},
        {"no paper in tray 1", 27, Paper(1), oneTray, {{10227, 85, 93}, {10252, 147, 68}, {10202, 123, 85}}},
        {"no paper in the MPF", 27, Paper(2001), full, {{10224, 85, 75}, {10254, 106, 93}}},
        {"no paper, no tray named", 27, Paper(0), full, {{10252, 147, 64}, {10202, 123, 81}}},
        {"tray 2 open",
         26,
         OpenTrays(0, {{1, 3, 0}, {2, 3, 0xFD}}),
         full,
         {{10228, 86, 114}, {10206, 154, 134}}},
        {"both trays open, tray 2 first",
         26,
         OpenTrays(0xFFFFFFFF, {{1, 3, 0xFD}, {2, 3, 0xFD}}),
         full,
         {{10228, 86, 114}, {10206, 154, 134}, {10227, 85, 93}, {10206, 154, 117}}},
        {"both open, feeder 1 limits to tray 1",
         26,
         OpenTrays(1, {{1, 3, 0xFD}, {2, 3, 0xFD}}),
         full,
         {{10227, 85, 93}, {10206, 154, 117}}},
        {"tray 2 open on a one-tray printer", 26, OpenTrays(0, {{2, 3, 0xFD}}), oneTray, {}},
        {"no tray open", 26, OpenTrays(0, {{1, 3, 0}, {2, 3, 0xFE}}), full, {}},
        {"printer error: list B", 8, PictureItems{}, full, {{10301, 128, 51}}},
        {"warming up: list A", 1, PictureItems{}, full, {{10302, 128, 51}}},
        {"ready: nothing", 0, PictureItems{}, full, {}},
    };
    for (const HighlightCase& c : cases) {
        const std::vector<PlacedBitmap> drawn = Highlights(c.code, c.items, c.configuration);
        EXPECT_EQ(drawn, c.expected) << c.what << ": drew " << Describe(drawn);
    }
}

// periodic and waste default to zero, so most cases name only toners and drums.
PictureItems Consumables(ColourBytes toners, ColourBytes drums, std::uint32_t periodic = 0,
                         std::uint8_t waste = 0) {
    PictureItems items;
    items.tonerStates = toners;
    items.drumStates = drums;
    items.periodicChange = periodic;
    items.wasteToner = waste;
    return items;
}

// Traced from the cases: one toner gives 8 plus its colour index (Yellow 8, Magenta 9, Cyan 10,
// Black 11), and one drum gives 12 plus its index. Several toners give 1, several drums 2,
// periodic byte 1 gives 3, byte 2 gives 4 and the waste box 5. A mix or no match gives 16, and a
// code that is not a consumable code gives 0. Each code counts its own states, for example 1 for
// code 11, and 2 or 10 for code 16.
TEST(PrinterPicture, ConsumableSelector) {
    struct Case {
        const char* what;
        int code;
        PictureItems items;
        int selector;
    };
    // Colour bytes run Yellow, Magenta, Cyan, Black.
    const Case cases[] = {
        {"code 11, Yellow toner", 11, Consumables({1, 0, 0, 0}, {}), 8},
        {"code 11, Black toner", 11, Consumables({0, 0, 0, 1}, {}), 11},
        {"code 11, two toners", 11, Consumables({1, 1, 0, 0}, {}), 1},
        {"code 11, toner and drum", 11, Consumables({1, 0, 0, 0}, {0, 1, 0, 0}), 16},
        {"code 11, toner and periodic part", 11, Consumables({1, 0, 0, 0}, {}, 0x100), 16},
        {"code 11, Magenta drum", 11, Consumables({}, {0, 1, 0, 0}), 13},
        {"code 11, several drums", 11, Consumables({}, {1, 0, 0, 1}), 2},
        {"code 11, drum and waste box", 11, Consumables({}, {1, 0, 0, 0}, 0, 1), 16},
        {"code 11, periodic byte 1", 11, Consumables({}, {}, 0x100), 3},
        {"code 11, both periodic bytes", 11, Consumables({}, {}, 0x10100), 16},
        {"code 11, periodic byte 2", 11, Consumables({}, {}, 0x10000), 4},
        {"code 11, periodic byte 2 and waste", 11, Consumables({}, {}, 0x10000, 1), 16},
        {"code 11, periodic byte 0 does not count", 11, Consumables({}, {}, 0x1), 16},
        {"code 11, waste box", 11, Consumables({}, {}, 0, 1), 5},
        {"code 11, nothing matches", 11, Consumables({2, 2, 2, 2}, {}), 16},
        {"code 16, only Cyan at 2", 16, Consumables({0, 0, 2, 0}, {}), 10},
        {"code 16, extra state 10 counts", 16, Consumables({0, 10, 0, 0}, {}), 9},
        {"code 12, Black toner 11 and Black drum 12", 12, Consumables({0, 0, 0, 11}, {0, 0, 0, 12}), 16},
        {"code 12, Cyan drum at 7", 12, Consumables({}, {0, 0, 7, 0}), 14},
        {"code 13, Yellow drum at 5", 13, Consumables({}, {5, 0, 0, 0}), 12},
        {"code 13, extra states do not count", 13, Consumables({}, {11, 0, 0, 0}), 16},
        {"code 17, waste box at 9", 17, Consumables({}, {}, 0, 9), 5},
        {"code 35, drum at 16", 35, Consumables({}, {0, 0, 0, 16}), 15},
        {"code 36, toner at 10", 36, Consumables({10, 0, 0, 0}, {}), 8},
        {"code 36, state 16 is not its extra", 36, Consumables({16, 0, 0, 0}, {}), 16},
        {"not a consumable code", 9, Consumables({1, 1, 1, 1}, {}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsumableSelector(c.code, c.items), c.selector) << c.what;
}

// Each drum case starts with the side cover's highlight at (136, 73), and a single toner's bitmap
// sits where the front cover's does, at (75, 53). Some selectors have no entry for their code and
// draw nothing: the waste box on code 11 and a toner on code 13.
TEST(PrinterPicture, HighlightsForConsumables) {
    const HighlightCase cases[] = {
        {"Cyan toner empty (code 11)",
         11,
         Consumables({0, 0, 1, 0}, {}),
         full,
         {{10502, 75, 53}, {10506, 176, 40}, {10201, 147, 50}}},
        {"Cyan toner replace soon (code 16)",
         16,
         Consumables({0, 0, 2, 0}, {}),
         full,
         {{10502, 75, 53}, {10506, 176, 40}, {10203, 141, 50}}},
        {"Black drum (code 11)",
         11,
         Consumables({}, {0, 0, 0, 1}),
         oneTray,
         {{10222, 136, 73}, {10201, 145, 42}, {10509, 174, 32}, {10513, 131, 64}}},
        {"Yellow drum (code 13)",
         13,
         Consumables({}, {5, 0, 0, 0}),
         full,
         {{10222, 136, 73}, {10203, 139, 33}, {10512, 174, 32}, {10516, 131, 64}}},
        {"Magenta drum (code 35)",
         35,
         Consumables({}, {0, 3, 0, 0}),
         full,
         {{10222, 136, 73}, {10203, 139, 33}, {10511, 174, 32}, {10515, 131, 64}}},
        {"several drums (code 13)",
         13,
         Consumables({}, {5, 5, 0, 0}),
         full,
         {{10243, 176, 58}, {10203, 141, 64}}},
        {"several kinds (code 12)",
         12,
         Consumables({0, 0, 0, 11}, {0, 0, 0, 12}),
         full,
         {{10244, 176, 8}, {10203, 141, 64}}},
        {"several toners (code 11)",
         11,
         Consumables({1, 1, 0, 0}, {}),
         full,
         {{10221, 75, 53}, {10241, 176, 40}, {10201, 147, 50}}},
        {"waste box (code 17)",
         17,
         Consumables({}, {}, 0, 9),
         full,
         {{10222, 136, 73}, {10203, 139, 33}, {10412, 174, 32}}},
        {"waste box has no code 11 entry", 11, Consumables({}, {}, 0, 1), full, {}},
        {"periodic byte 1 (code 16)", 16, Consumables({}, {}, 0x200), full, {{10301, 128, 51}}},
        {"periodic byte 2 (code 11)",
         11,
         Consumables({}, {}, 0x10000),
         full,
         {{10242, 176, 58}, {10201, 147, 68}}},
        {"toner on code 13 has no entry", 13, Consumables({5, 0, 0, 0}, {}), full, {}},
    };
    for (const HighlightCase& c : cases) {
        const std::vector<PlacedBitmap> drawn = Highlights(c.code, c.items, c.configuration);
        EXPECT_EQ(drawn, c.expected) << c.what << ": drew " << Describe(drawn);
    }
}

} // namespace
} // namespace tavo::statuswindow
