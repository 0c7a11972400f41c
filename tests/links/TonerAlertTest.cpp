// The toner alert's memory: shown once per worsening, silenced by "do not remind", and the advice mode.
#include "statuswindow/links/TonerAlert.h"

#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// Per-colour levels as one byte each in the memory word. Remind is a flag OR-ed onto the level
// inside the same byte, so Empty | Remind is stored as 0x84.
constexpr std::uint8_t Fine = 0, Low = 1, Lower = 2, Empty = 4, Unknown = 255;
constexpr std::uint32_t Remind = 0x80;

// Levels with every colour fine except Black (byte 3).
ColourBytes Black(std::uint8_t level) {
    return {Fine, Fine, Fine, level};
}

// Shifts a per-byte value into the top byte, Black's slot, so the table's single-byte expectations
// can be compared with the full 32-bit memory word.
std::uint32_t BlackByte(std::uint32_t value) {
    return value << 24;
}

TEST(TonerAlertMemory, UpdatePerColour) {
    using M = TonerAlertMode;
    struct Case {
        const char* what;
        std::uint32_t stored;
        std::uint8_t level;
        M mode;
        std::uint32_t memory;
        bool changed, stillEmpty;
    };
    // Each row runs on its own with no memory carried over. Any colour whose level is Fine or
    // Unknown, or any case in the WindowHidden mode, leaves changed false. The rows pin that
    // Unknown keeps the stored byte and Remind intact, while Fine clears both.
    const Case cases[] = {
        {"first low level is announced", 0, Low, M::MayShow, Low, true, false},
        {"lower again is announced", Low, Lower, M::MayShow, Lower, true, false},
        {"the same level is not", Lower, Lower, M::MayShow, Lower, false, false},
        {"still empty", Empty, Empty, M::MayShow, Empty, false, true},
        {"better but not fine is recorded as a change", Empty, Low, M::MayShow, Low, true, false},
        {"fine clears", Empty | Remind, Fine, M::MayShow, 0, false, false},
        {"unknown keeps", Lower | Remind, Unknown, M::MayShow, Lower | Remind, false, false},
        {"do not remind: worse is stored silently", Low | Remind, Empty, M::MayShow, Empty | Remind, false,
         false},
        {"do not remind: still empty is silent", Empty | Remind, Empty, M::MayShow, Empty | Remind, false,
         false},
        {"do not remind: better is a change and forgets the choice", Empty | Remind, Low, M::MayShow, Low,
         true, false},
        {"hidden window: better is forgotten", Empty, Low, M::WindowHidden, 0, false, false},
        {"hidden window: worse waits", Low, Empty, M::WindowHidden, Low, false, false},
        {"hidden window: fine clears", Low, Fine, M::WindowHidden, 0, false, false},
        {"after close: worse is still recorded", Low, Lower, M::AfterClose, Lower, true, false},
    };
    // The case's name is streamed into each expectation, so a failure names the row and not just
    // the loop.
    for (const Case& c : cases) {
        const TonerMemoryUpdate update = UpdateTonerMemory(BlackByte(c.stored), Black(c.level), c.mode);
        EXPECT_EQ(update.memory, BlackByte(c.memory)) << c.what;
        EXPECT_EQ(update.changed, c.changed) << c.what;
        EXPECT_EQ(update.stillEmpty, c.stillEmpty) << c.what;
    }
}

TEST(TonerAlertMemory, ColoursAreIndependentBytes) {
    // Bytes from low to high in 0x04018402 are 0x02, 0x84, 0x01 and 0x04. Lower stays at 0x02. The
    // byte 0x84 (Empty | Remind) gets Low, so it improves, drops the flag and becomes 0x01, which
    // sets changed. The byte 0x01 gets Fine and clears to 0. The byte 0x04 stays Empty, which sets
    // stillEmpty. The result is 0x04000102.
    const TonerMemoryUpdate update =
        UpdateTonerMemory(0x04018402, {Lower, Low, Fine, Empty}, TonerAlertMode::MayShow);
    EXPECT_EQ(update.memory, 0x04000102u);
    EXPECT_TRUE(update.changed) << "Magenta's reminder was off and it got better";
    EXPECT_TRUE(update.stillEmpty);
    // Low gets Remind (0x81) and Empty gets Remind (0x84), while Fine and Unknown give 0. The
    // colours that do not need attention carry no flag.
    EXPECT_EQ(DoNotRemindMemory({Low, Fine, Unknown, Empty}), 0x84000081u);
}

TEST(TonerAlertAdvice, Modes) {
    struct Case {
        const char* what;
        AdviceFacts facts;
        bool changed, stillEmpty;
        AdviceMode mode;
    };
    // The rows fix the priority. The first fact forces one of the Network modes whatever the
    // update says, then a change outranks still-empty, and still-empty leads to OrderSupplies only
    // when the other two facts are false. When the third fact is also set, the result is None.
    const Case cases[] = {
        {"network, fine", {true, false, false}, true, true, AdviceMode::Network},
        {"network, error", {true, true, false}, true, false, AdviceMode::NetworkWithError},
        {"changed", {false, false, false}, true, false, AdviceMode::TonerChanged},
        {"changed during an error", {false, true, false}, true, false, AdviceMode::TonerChangedWithError},
        {"still empty, alert hidden", {false, false, false}, false, true, AdviceMode::OrderSupplies},
        {"still empty, alert shown", {false, false, true}, false, true, AdviceMode::None},
        {"error", {false, true, false}, false, true, AdviceMode::Error},
        {"nothing", {false, false, false}, false, false, AdviceMode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextAdviceMode(c.facts, {0, c.changed, c.stillEmpty}), c.mode) << c.what;
    // These four calls fix which combinations of the two numbers and the code count as an advice
    // error. The list shows that an empty code alone does not.
    EXPECT_FALSE(IsAdviceError(0, 17, u"091-400"));
    EXPECT_TRUE(IsAdviceError(0, 17, u"091-401"));
    EXPECT_TRUE(IsAdviceError(0, 12, u"091-400"));
    EXPECT_FALSE(IsAdviceError(1, 12, u""));
}

// dir is declared first so it is built before hkcu, whose file path comes from it. memory is
// declared after hkcu because it holds a reference to it.
class TonerAlertRegistry : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::Registry hkcu{platform::RegistryHive::CurrentUser, dir.filePath("HKCU.ini")};
    TonerAlertMemory memory{hkcu, QStringLiteral("Software\\Tavo\\Status Monitor\\P1\\PSW")};
    AdviceFacts local;
};

// A Black cartridge running down over a session, as the window checks it.
TEST_F(TonerAlertRegistry, ShownOncePerWorsening) {
    struct Step {
        const char* what;
        std::uint8_t level;
        bool shown;
    };
    // One memory instance persists across the steps, so each row depends on the ones before it.
    // The alert shows only when the level gets worse than what is stored. The Fine row clears the
    // memory, so the later Low row counts as a fresh worsening.
    const Step steps[] = {
        {"21%: fine", Fine, false},     {"18%: low", Low, true},
        {"15%: still low", Low, false}, {"10%: lower", Lower, true},
        {"10% again", Lower, false},    {"unknown for a while", Unknown, false},
        {"still lower", Lower, false},  {"empty", Empty, true},
        {"empty again", Empty, false},  {"new cartridge", Fine, false},
        {"low again later", Low, true},
    };
    for (const Step& step : steps) {
        const TonerAlertDecision decision = memory.Check(Black(step.level), TonerAlertMode::MayShow, local);
        EXPECT_EQ(decision.showAlert, step.shown) << step.what;
    }
}

TEST_F(TonerAlertRegistry, DoNotRemindSilencesUntilTheCartridgeIsFine) {
    // The first Check stores Low, so the alert appears. Setting Remind afterwards silences it even
    // when the level later drops to Empty.
    ASSERT_TRUE(memory.Check(Black(Low), TonerAlertMode::MayShow, local).showAlert);
    ASSERT_TRUE(memory.RememberDoNotRemind(Black(Low)));
    EXPECT_FALSE(memory.Check(Black(Low), TonerAlertMode::AfterClose, local).showAlert);
    const TonerAlertDecision empty = memory.Check(Black(Empty), TonerAlertMode::MayShow, local);
    EXPECT_FALSE(empty.showAlert);
    EXPECT_EQ(memory.Read(), BlackByte(Empty | Remind)) << "the level is kept, the choice too";
    EXPECT_EQ(empty.advice, AdviceMode::None) << "silenced: no ordering pane either";
    // Fine clears both the level and the flag. This is the only way the do-not-remind choice ends
    // without the level improving.
    EXPECT_FALSE(memory.Check(Black(Fine), TonerAlertMode::MayShow, local).showAlert);
    EXPECT_EQ(memory.Read(), 0u);
    EXPECT_TRUE(memory.Check(Black(Low), TonerAlertMode::MayShow, local).showAlert);
}

TEST_F(TonerAlertRegistry, OnlyTheMayShowModeShowsAndNeverForANetworkPrinter) {
    // WindowHidden skips the advice step entirely, while AfterClose computes advice but never
    // shows the alert.
    EXPECT_FALSE(memory.Check(Black(Low), TonerAlertMode::WindowHidden, local).adviceComputed);
    const TonerAlertDecision closed = memory.Check(Black(Low), TonerAlertMode::AfterClose, local);
    EXPECT_TRUE(closed.adviceComputed);
    EXPECT_FALSE(closed.showAlert);
    const TonerAlertDecision network =
        memory.Check(Black(Empty), TonerAlertMode::MayShow, {true, false, false});
    EXPECT_EQ(network.advice, AdviceMode::Network);
    EXPECT_FALSE(network.showAlert);
}

TEST(TonerAlertUnwritable, BehavesAsIfNothingWasAnnounced) {
    QTemporaryDir dir;
    // A plain file takes the name the registry expects as a folder, so the ini under it can never
    // be created or written.
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::Registry hkcu(platform::RegistryHive::CurrentUser, dir.filePath("not-a-folder/HKCU.ini"));
    TonerAlertMemory memory(hkcu, QStringLiteral("Software\\Tavo\\Status Monitor\\P1\\PSW"));
    // Nothing can be remembered, so each Check sees an empty memory and announces the same Low
    // level again.
    EXPECT_TRUE(memory.Check(Black(Low), TonerAlertMode::MayShow, {}).showAlert);
    EXPECT_TRUE(memory.Check(Black(Low), TonerAlertMode::MayShow, {}).showAlert);
}

} // namespace
} // namespace tavo::statuswindow
