// Toner, drum, waste toner and tray rows, and the consumable flags.
#include "statuswindow/interpret/ConsumableDisplays.h"

#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

struct StateCase {
    std::uint8_t state;
    int textId;
    StatusIcon icon;
    bool attention;
};

// Runs one classifier over each row and checks text id, icon and attention as separate
// expectations, so a wrong icon does not hide a wrong text id; the state is printed through int
// because a uint8_t would stream as a character.
void ExpectRows(StateDisplay (*classify)(std::uint8_t), std::initializer_list<StateCase> rows,
                const char* what) {
    for (const StateCase& row : rows) {
        const StateDisplay shown = classify(row.state);
        EXPECT_EQ(shown.textId, row.textId) << what << " state " << int(row.state);
        EXPECT_EQ(shown.icon, row.icon) << what << " state " << int(row.state);
        EXPECT_EQ(shown.attention, row.attention) << what << " state " << int(row.state);
    }
}

// Short aliases keep each table row on one line.
constexpr auto Ok = StatusIcon::Ok;
constexpr auto Error = StatusIcon::Error;
constexpr auto Warning = StatusIcon::Warning;
constexpr auto Info = StatusIcon::Information;

// Results come in groups: states 1, 7, 8, 11, 12 and 18 show text 1566 with the Error icon but no
// attention, while only 2, 10, 17 (text 1567) and the Warning state 3 raise attention. States
// listed nowhere else, such as 4, 5, 16 and 255, fall through to 1201 with the Information icon.
TEST(StateDisplays, EveryRowOfTheTonerTable) {
    ExpectRows(TonerStateDisplay,
               {{0, 1202, Ok, false},
                {1, 1566, Error, false},
                {7, 1566, Error, false},
                {8, 1566, Error, false},
                {11, 1566, Error, false},
                {12, 1566, Error, false},
                {18, 1566, Error, false},
                {2, 1567, Error, true},
                {10, 1567, Error, true},
                {17, 1567, Error, true},
                {3, 1563, Warning, true},
                {6, 1565, Info, false},
                {4, 1201, Info, false},
                {5, 1201, Info, false},
                {16, 1201, Info, false},
                {255, 1201, Info, false}},
               "toner");
}

// Differs from the toner table: 1, 7, 11 and 12 give 1576, 16 warns like 3, 5 gets its own Error
// row 1575 without attention, and 8 and 17, which are errors for toner, fall through to 1201.
TEST(StateDisplays, EveryRowOfTheDrumTable) {
    ExpectRows(DrumStateDisplay,
               {{0, 1202, Ok, false},
                {1, 1576, Error, false},
                {7, 1576, Error, false},
                {11, 1576, Error, false},
                {12, 1576, Error, false},
                {2, 1567, Error, true},
                {10, 1567, Error, true},
                {3, 1573, Warning, true},
                {16, 1573, Warning, true},
                {5, 1575, Error, false},
                {8, 1201, Info, false},
                {17, 1201, Info, false},
                {6, 1201, Info, false},
                {255, 1201, Info, false}},
               "drum");
}

// State 9 joins 2 and 10 in the attention group, 16 warns as in the drum table, and 17 falls
// through to 1201.
TEST(StateDisplays, EveryRowOfTheWasteTonerTable) {
    ExpectRows(WasteTonerStateDisplay,
               {{0, 1202, Ok, false},
                {1, 1566, Error, false},
                {2, 1567, Error, true},
                {9, 1567, Error, true},
                {10, 1567, Error, true},
                {3, 1577, Warning, true},
                {16, 1577, Warning, true},
                {17, 1201, Info, false},
                {255, 1201, Info, false}},
               "waste toner");
}

// With {0, 6, 3, 1} read as Yellow, Magenta, Cyan, Black: Yellow 0 gives 1202, Magenta 6 gives
// 1565, Cyan 3 gives 1563 with attention, and Black 1 gives 1566 without attention. The set is
// therefore flagged only because of Cyan.
TEST(SupplyDisplays, RowsRunFromBlackToYellowAndAnyRowRaisesAttention) {
    // Items hold Yellow, Magenta, Cyan, Black; the panes list Black first.
    const SupplyDisplay toners = TonerDisplay({0, 6, 3, 1});
    EXPECT_TRUE(toners.attention) << "Cyan is low";
    // Control ids rise by one per row from Black: icons 430 to 433, texts 440 to 443.
    const struct {
        Colour colour;
        int icon, text, textId;
    } expected[] = {{Colour::Black, 430, 440, 1566},
                    {Colour::Cyan, 431, 441, 1563},
                    {Colour::Magenta, 432, 442, 1565},
                    {Colour::Yellow, 433, 443, 1202}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(toners.rows[i].colour, expected[i].colour);
        EXPECT_EQ(toners.rows[i].iconControl, expected[i].icon);
        EXPECT_EQ(toners.rows[i].textControl, expected[i].text);
        EXPECT_EQ(toners.rows[i].display.textId, expected[i].textId);
    }
    // States 0, 1, 6 and 255 all classify without attention, so the set raises none; the Error row
    // for state 1 alone is not enough.
    EXPECT_FALSE(TonerDisplay({0, 1, 6, 255}).attention);

    // Yellow state 16 is a drum warning with attention, and Black state 5 lands in row 0 as 1575.
    // Drum rows use icon controls from 490 and text controls from 500.
    const SupplyDisplay drums = DrumDisplay({16, 0, 0, 5});
    EXPECT_TRUE(drums.attention) << "Yellow drum's life almost reached";
    EXPECT_EQ(drums.rows[0].iconControl, 490);
    EXPECT_EQ(drums.rows[0].textControl, 500);
    EXPECT_EQ(drums.rows[0].display.textId, 1575) << "Black drum still taped";
    EXPECT_EQ(drums.rows[3].iconControl, 493);
    EXPECT_EQ(drums.rows[3].display.textId, 1573);
    EXPECT_FALSE(DrumDisplay({5, 1, 0, 200}).attention);
}

// For every remain value except 254, the level comes from the remain value alone, whatever the
// state. The loop skips 254 so that it can be tested on its own below.
TEST(TonerFlags, LevelCodeForEveryRemainingLife) {
    const struct {
        int first, last;
        std::uint8_t level;
    } ranges[] = {{0, 5, TonerLevelEmpty},   {6, 15, TonerLevelLower},      {16, 20, TonerLevelLow},
                  {21, 100, TonerLevelFine}, {101, 253, TonerLevelUnknown}, {255, 255, TonerLevelUnknown}};
    for (const auto& range : ranges) {
        for (int remain = range.first; remain <= range.last; ++remain) {
            for (std::uint8_t state : {0, 3, 17, 255})
                EXPECT_EQ(TonerLevelCode(static_cast<std::uint8_t>(remain), state), range.level) << remain;
        }
    }
    // Only at 254 does the state matter: 17 makes it empty, and any other state leaves it fine.
    EXPECT_EQ(TonerLevelCode(254, 17), TonerLevelEmpty) << "254 with state 17 is empty";
    for (std::uint8_t state : {0, 2, 10, 16, 18, 255})
        EXPECT_EQ(TonerLevelCode(254, state), TonerLevelFine) << "254 otherwise changes nothing";
}

// The colour flag is set when Yellow, Magenta or Cyan is empty, or is in state 10 or 17, and Black
// can still print. Black prints while it is not empty and its state is 0, 3 or 6; states 2 or 17
// stop it. An empty Black clears the flag, as does Black being the only unusable colour.
TEST(TonerFlags, ColourFlagWhenAColourIsUnusableAndBlackPrints) {
    const struct {
        const char* name;
        ColourBytes remain, state;
        bool colour;
    } cases[] = {
        {"all fine", {50, 50, 50, 50}, {0, 0, 0, 0}, false},
        {"cyan empty", {50, 50, 0, 50}, {0, 0, 0, 0}, true},
        {"magenta state 10", {50, 50, 50, 50}, {0, 10, 0, 0}, true},
        {"yellow state 17", {254, 50, 50, 50}, {17, 0, 0, 0}, true},
        {"yellow state 2 is still usable", {50, 50, 50, 50}, {2, 0, 0, 0}, false},
        {"black empty as well", {0, 50, 50, 0}, {0, 0, 0, 0}, false},
        {"black low (3) still prints", {0, 50, 50, 10}, {0, 0, 0, 3}, true},
        {"black not supported (6) still prints", {0, 50, 50, 50}, {0, 0, 0, 6}, true},
        {"black state 2 stops it", {0, 50, 50, 50}, {0, 0, 0, 2}, false},
        {"black state 17 stops it", {0, 50, 50, 50}, {0, 0, 0, 17}, false},
        {"black alone unusable", {50, 50, 50, 0}, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        const TonerFlags flags = ComputeTonerFlags(c.remain, c.state);
        EXPECT_EQ(flags.colour, c.colour) << c.name;
    }
    // Taken position by position: 254 with state 17 gives Empty, 18 falls in 16–20 and gives Low,
    // 8 falls in 6–15 and gives Lower, and 3 falls in 0–5 and gives Empty.
    const TonerFlags levels = ComputeTonerFlags({254, 18, 8, 3}, {17, 0, 0, 0});
    EXPECT_EQ(levels.levels, (ColourBytes{TonerLevelEmpty, TonerLevelLow, TonerLevelLower, TonerLevelEmpty}));
}

// Any value of 5 or less raises attention; 6, 101, 254 and 255 do not, so high bytes get no
// special treatment here.
TEST(DrumFlags, RemainingLifeFiveOrLessAsksForAttention) {
    EXPECT_TRUE(DrumAttentionFromRemain({100, 100, 100, 5}));
    EXPECT_TRUE(DrumAttentionFromRemain({0, 100, 100, 100}));
    EXPECT_FALSE(DrumAttentionFromRemain({100, 6, 100, 100}));
    EXPECT_FALSE(DrumAttentionFromRemain({255, 254, 6, 101}));
}

// The range lengths add up to 256, so the count check fails if a range is dropped or shifted. Tray
// 1 and the MPF tray differ only at level 0 (1570 against 1569), where the icon is None.
TEST(TrayDisplay, EveryLevelByte) {
    const struct {
        int first, last;
        int trayText, mpfText;
        StatusIcon icon;
    } ranges[] = {
        {0, 0, 1570, 1569, StatusIcon::None}, {1, 25, 1568, 1568, Warning},      {26, 100, 1202, 1202, Ok},
        {101, 252, 1201, 1201, Info},         {0xFD, 0xFD, 1571, 1571, Warning}, {0xFE, 0xFE, 1202, 1202, Ok},
        {0xFF, 0xFF, 1201, 1201, Info}};
    int covered = 0;
    for (const auto& range : ranges) {
        for (int level = range.first; level <= range.last; ++level, ++covered) {
            // The same record is passed under three ids, so the id argument chooses the text and
            // the record's own id field of 1 does not.
            const TrayRecord tray{1, 3, static_cast<std::uint8_t>(level)};
            EXPECT_EQ(ClassifyTray(Tray1Id, &tray).textId, range.trayText) << level;
            EXPECT_EQ(ClassifyTray(MpfTrayId, &tray).textId, range.mpfText) << level;
            EXPECT_EQ(ClassifyTray(Tray2Id, &tray).icon, range.icon) << level;
        }
    }
    EXPECT_EQ(covered, 256);
}

// Rows always come out in the order 1, 2, 2001. Tray 1 has no record, so it shows 1572 with no
// icon. Tray 2 has two records, and the first one (0xFD) wins, giving 1571 with Warning. The
// record with id 7 matches no row and is ignored.
TEST(TrayDisplay, RowsFindTheirTrayOrShowNone) {
    const TrayRecord trays[] = {{2001, 3, 0}, {2, 3, 0xFD}, {2, 3, 50}, {7, 3, 50}};
    const auto rows = TrayDisplay(trays);
    const struct {
        std::uint16_t id;
        int label, icon, text, name, textId;
        StatusIcon mark;
    } expected[] = {{1, 251, 411, 421, 1501, 1572, StatusIcon::None},
                    {2, 252, 412, 422, 1502, 1571, Warning},
                    {2001, 253, 410, 420, 1503, 1569, StatusIcon::None}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].trayId, expected[i].id);
        EXPECT_EQ(rows[i].labelControl, expected[i].label);
        EXPECT_EQ(rows[i].iconControl, expected[i].icon);
        EXPECT_EQ(rows[i].textControl, expected[i].text);
        EXPECT_EQ(rows[i].nameId, expected[i].name);
        EXPECT_EQ(rows[i].textId, expected[i].textId)
            << "tray " << expected[i].id << ", the first record counts";
        EXPECT_EQ(rows[i].icon, expected[i].mark);
    }
    // With no records at all, every row shows 1572.
    for (const TrayRow& row : TrayDisplay({}))
        EXPECT_EQ(row.textId, 1572);
}

} // namespace
} // namespace tavo::statuswindow
