// The whole interpretation from raw items, including items of the wrong size and garbage.
#include "statuswindow/interpret/StatusInterpretation.h"

#include "tests/app/QtPrinting.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavo::statuswindow {
namespace {

// Owns one heap buffer per item so that AddressSanitizer sees any read past an item.
class Items {
public:
    // Copies the bytes into a new heap block of exactly their size. The view stays valid as long
    // as this Items object; growing buffers_ moves only the owning pointers, not the blocks.
    ItemBytes Add(std::vector<std::uint8_t> bytes) {
        auto& buffer = buffers_.emplace_back(std::make_unique<std::uint8_t[]>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        return {buffer.get(), bytes.size()};
    }
    // Four bytes, least significant first; e.g. (77 << 16) | 300 gives 2C 01 4D 00.
    ItemBytes U32(std::uint32_t value) {
        return Add({static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
    }
    // A 24-byte status item of six 32-bit words, all zero but one. Words are numbered from 1: word
    // 3 with 0x8000 puts 00 80 00 00 into bytes 8..11.
    ItemBytes Words(std::size_t word, std::uint32_t bits) {
        std::vector<std::uint8_t> bytes(24, 0);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[4 * (word - 1) + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return Add(bytes);
    }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> buffers_;
};

// Built on the first call and shared by every test in this file.
const TextSource& English() {
    static const TextSource texts = StatusWindowTexts(1033);
    return texts;
}

// Empty views read as zero. No status bit is set, so no record matches and the fallback 41 is
// chosen, as in the "nothing set" row of StatusCodeTest.
TEST(InterpretStatus, NeverReadItemsMeanNoStatus) {
    const StatusInterpretation result = InterpretStatus(StatusItemBytes{}, false, English());
    EXPECT_EQ(result.statusCode, 41);
    EXPECT_EQ(result.status.text, QStringLiteral("Cannot get printer status."));
    EXPECT_TRUE(result.status.remedy.isEmpty());
    EXPECT_FALSE(result.flags.tonerColour) << "every toner reads empty, Black included";
    EXPECT_TRUE(result.advice.isEmpty());
}

// The sizes sit below, between and above the lengths the decoders read; for example, 23 and 25
// straddle the 24-byte status words. One buffer serves as all ten items. Only the range of the
// code and the absence of unfilled placeholders are checked, since the chosen status depends on
// the size.
TEST(InterpretStatus, GarbageItemsOfEveryWrongSize) {
    Items items;
    for (std::size_t size : {0u, 1u, 3u, 5u, 7u, 13u, 23u, 25u, 64u}) {
        const ItemBytes ff = items.Add(std::vector<std::uint8_t>(size, 0xFF));
        const StatusItemBytes all{ff, ff, ff, ff, ff, ff, ff, ff, ff, ff};
        const StatusInterpretation result = InterpretStatus(all, true, English());
        EXPECT_GE(result.statusCode, 0) << size;
        EXPECT_LE(result.statusCode, 41) << size;
        EXPECT_FALSE(result.status.text.isEmpty()) << size;
        EXPECT_FALSE(result.status.text.contains(QStringLiteral("%s"))) << size;
        EXPECT_FALSE(result.status.remedy.contains(QStringLiteral("%s"))) << size;
    }
}

// All bits of all six words are set, so record 1 wins, as in StatusCodeTest. The same bytes make
// every toner level 255 and every toner row show text 1201.
TEST(InterpretStatus, AllOnesIsTheFirstStatusWithAWord) {
    Items items;
    const ItemBytes ff = items.Add(std::vector<std::uint8_t>(64, 0xFF));
    const StatusItemBytes all{ff, ff, ff, ff, ff, ff, ff, ff, ff, ff};
    const StatusInterpretation result = InterpretStatus(all, true, English());
    EXPECT_EQ(result.statusCode, 1);
    EXPECT_EQ(result.status.text, QStringLiteral("Cannot get printer information."));
    for (const SupplyRow& row : result.toners.rows)
        EXPECT_EQ(row.display.textId, 1201);
    EXPECT_EQ(result.flags.tonerLevels, (ColourBytes{255, 255, 255, 255}));
    // Despite every state byte being 0xFF, no toner attention is raised and no advice line is
    // shown.
    EXPECT_FALSE(result.flags.tonerAttention);
    EXPECT_TRUE(result.advice.isEmpty());
}

struct Scenario {
    const char* name;
    // Status word number, 1..6, passed to Items::Words with bits.
    std::size_t word;
    std::uint32_t bits;
    // Error code with its two parts in the upper and lower 16 bits; e.g. (77u << 16) | 300 shows
    // as "077-300".
    std::uint32_t hwError;
    // Copied as is into errSupplies, one state byte per toner.
    ColourBytes tonerState;
    const char16_t* text;
    const char16_t* remedyStart; // nullptr: no remedy
    const char16_t* advice;
};

// In "unknown error code", 999-001 is not in the table of record 15. Only that record's default
// text is shown: no code and no remedy.
const Scenario scenarios[] = {
    {"front cover open",
     3,
     0x8000,
     (77u << 16) | 300,
     {},
     u"The Front Cover is open.\n077-300",
     u"Close the Front Cover.",
     u""},
    {"jam in tray 2", 3, 0x10000, (50u << 16) | 122, {}, u"Paper jam.\n050-122", u"Pull out Tray 2", u""},
    {"cyan toner low while ready",
     3,
     0x1,
     0,
     {0, 0, 3, 0},
     u"Ready to print.",
     nullptr,
     u"Your consumables are getting low."},
    {"cyan replace while printing",
     3,
     0x8,
     0,
     {0, 0, 17, 0},
     u"Printing...",
     nullptr,
     u"Replace the toner to do color printing."},
    {"unknown error code", 3, 0x10000, (999u << 16) | 1, {}, u"Paper Jam has occurred.", nullptr, u""},
};

TEST(InterpretScenario, ShowsTextRemedyAndAdvice) {
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Items items;
        StatusItemBytes bytes;
        bytes.currentStatus = items.Words(s.word, s.bits);
        bytes.errHWError = items.U32(s.hwError);
        // Toner index 2 gets level 254 when its state is 17, otherwise 18; the other toners stay
        // at 50.
        bytes.tonerRemain =
            items.Add({50, 50, s.tonerState[2] == 17 ? std::uint8_t{254} : std::uint8_t{18}, 50});
        bytes.errSupplies = items.Add({s.tonerState.begin(), s.tonerState.end()});
        bytes.drumRemain = items.Add({80, 80, 80, 80});
        // The user has no jobs, so record 5 can never be chosen here.
        const StatusInterpretation result = InterpretStatus(bytes, false, English());
        EXPECT_EQ(result.status.text, QString::fromUtf16(s.text));
        // The remedy is checked only by its start, since the full texts can run long.
        if (s.remedyStart == nullptr)
            EXPECT_TRUE(result.status.remedy.isEmpty()) << result.status.remedy.toStdString();
        else
            EXPECT_TRUE(result.status.remedy.startsWith(QString::fromUtf16(s.remedyStart)))
                << result.status.remedy.toStdString();
        EXPECT_EQ(result.advice, QString::fromUtf16(s.advice));
    }
}

// The drum attention flag follows whichever drum rule ran last: the display by state, or the remaining life.
TEST(InterpretStatus, DrumAttentionFollowsTheRuleThatRanLast) {
    // With the display rule, attention follows the state byte: state 3 flags it, state 0 does not
    // even at 5 % left. With the remaining-life rule, life 5 flags it and 6 does not, whatever the
    // state.
    const struct {
        const char* name;
        ColourBytes remain, state;
        DrumAttentionRule last;
        bool attention;
    } cases[] = {
        {"display: 5 % left but the state reads OK",
         {5, 50, 50, 50},
         {0, 0, 0, 0},
         DrumAttentionRule::DrumDisplay,
         false},
        {"display: Black life almost reached",
         {50, 50, 50, 50},
         {0, 0, 0, 3},
         DrumAttentionRule::DrumDisplay,
         true},
        {"remaining life 5", {5, 50, 50, 50}, {0, 0, 0, 0}, DrumAttentionRule::RemainingLife, true},
        {"remaining life 6", {6, 50, 50, 50}, {0, 0, 0, 3}, DrumAttentionRule::RemainingLife, false},
    };
    for (const auto& c : cases) {
        // This overload takes decoded values directly instead of item bytes, and takes the drum
        // rule to apply.
        StatusSnapshot snapshot;
        // Index 2 is word 3; bit 0x1 selects record 39.
        snapshot.words[2] = 0x1; // ready
        // Toners at 50 set no toner flag, so the advice line depends on the drum alone.
        snapshot.tonerRemain = {50, 50, 50, 50};
        snapshot.drumRemain = c.remain;
        snapshot.drumState = c.state;
        const StatusInterpretation result = InterpretStatus(snapshot, English(), c.last);
        EXPECT_EQ(result.flags.drumAttention, c.attention) << c.name;
        // The advice line must appear exactly when the drum flag is set, since nothing else asks
        // for attention.
        EXPECT_EQ(result.advice.isEmpty(), !c.attention) << c.name << ": the advice line follows the flag";
    }
}

} // namespace
} // namespace tavo::statuswindow
