// Pop-up and sound rules over job and status situations.
#include "statuswindow/links/PopUpRules.h"

#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

using A = PopUpAction;

// One situation: the user's and others' queues as "count, rose", the status and the window.
struct Situation {
    // The case's label, shown when it fails.
    const char* what;
    // c and e become the settings' popUpCondition and popUpConditionEx, the first two members of
    // PopUpSettings, with the sound setting 0.
    std::uint32_t c, e;
    // Job count in the user's printer queue, and whether that count rose.
    std::uint32_t up;
    bool upRose;
    // Job count in the user's spooler queue, and whether that count rose.
    std::uint32_t us;
    bool usRose;
    // Job count in other users' printer queue, and whether that count rose.
    std::uint32_t op;
    bool opRose;
    // Job count in other users' spooler queue, and whether that count rose.
    std::uint32_t os;
    bool osRose;
    // Whether the status is fine, whether it is polled, and whether the queue is paused.
    bool ok, poll, pause;
    std::uint32_t suppression;
    bool visible;
    PopUpAction expected;
};

// allPrinter and allSpooler are always the sums of the user's and the others' counts, so no case
// can make them disagree.
PopUpFacts FactsOf(const Situation& s) {
    PopUpFacts f;
    f.userPrinter = {s.up, s.upRose};
    f.userSpooler = {s.us, s.usRose};
    f.otherPrinter = {s.op, s.opRose};
    f.otherSpooler = {s.os, s.osRose};
    f.allPrinter = s.up + s.op;
    f.allSpooler = s.us + s.os;
    f.ok = s.ok;
    f.polling = s.poll;
    f.paused = s.pause;
    f.suppression = s.suppression;
    f.visible = s.visible;
    return f;
}

// Ored into a condition, as in 2 | K, to select the keep-open form of a rule.
constexpr std::uint32_t K = PopUpKeepOpen;
constexpr bool Y = true;
constexpr bool N = false;

TEST(PopUpRules, HiddenWindow) {
    // In these cases suppression 1 silences the user's own pop-ups, 2 only the others' and 3 both;
    // the default conditions 4 and 8 are those ReadPopUpSettings returns when nothing is stored.
    const Situation cases[] = {
        // what                                    C       E       UP    US    OP    OS    ok poll pause S vis
        {"defaults: own job in the printer during an error", 4, 8, 1, Y, 0, N, 0, N, 0, N, N, N, N, 0, N,
         A::PopUp},
        {"defaults: own job while all is fine", 4, 8, 1, Y, 0, N, 0, N, 0, N, Y, N, N, 0, N, A::TonerCheck},
        {"defaults: error without jobs", 4, 8, 0, N, 0, N, 0, N, 0, N, N, Y, N, 0, N, A::Nothing},
        {"defaults: own job held in the spooler, polled", 4, 8, 0, N, 1, N, 0, N, 0, N, N, Y, N, 0, N,
         A::PopUp},
        {"defaults: own job held in the spooler, not watched", 4, 8, 0, N, 1, N, 0, N, 0, N, N, N, N, 0, N,
         A::Nothing},
        {"new job: arrives in the printer", 1, 0, 1, Y, 0, N, 0, N, 0, N, Y, N, N, 0, N, A::PopUp},
        {"new job: suppressed after the user closed", 1, 0, 1, Y, 0, N, 0, N, 0, N, Y, N, N, 3, N,
         A::TonerCheck},
        {"new job: spooler job during an error, paused", 1, 0, 0, N, 1, Y, 0, N, 0, N, N, N, Y, 0, N,
         A::PopUp},
        {"new job: spooler job during an error, not watched", 1, 0, 0, N, 1, Y, 0, N, 0, N, N, N, N, 0, N,
         A::Nothing},
        {"new job: spooler job while fine", 1, 0, 0, N, 1, Y, 0, N, 0, N, Y, Y, Y, 0, N, A::Nothing},
        {"while jobs, keep open: fine shows minimised", 2 | K, 0, 1, N, 0, N, 0, N, 0, N, Y, N, N, 0, N,
         A::PopUpMinimised},
        {"while jobs, keep open: error shows", 2 | K, 0, 1, N, 0, N, 0, N, 0, N, N, N, N, 0, N, A::PopUp},
        {"while jobs, keep open: spooler error paused", 2 | K, 0, 0, N, 2, N, 0, N, 0, N, N, N, Y, 0, N,
         A::PopUp},
        {"while jobs, keep open: spooler error not watched", 2 | K, 0, 0, N, 2, N, 0, N, 0, N, N, N, N, 0, N,
         A::Nothing},
        {"while jobs, keep open: ignores suppression", 2 | K, 0, 1, N, 0, N, 0, N, 0, N, N, N, N, 3, N,
         A::PopUp},
        {"while jobs: a new job shows minimised", 2, 0, 1, Y, 0, N, 0, N, 0, N, N, N, N, 0, N,
         A::PopUpMinimised},
        {"while jobs: an old job does nothing more", 2, 0, 1, N, 0, N, 0, N, 0, N, N, N, N, 0, N,
         A::TonerCheck},
        {"while jobs: suppressed", 2, 0, 1, Y, 0, N, 0, N, 0, N, N, N, N, 1, N, A::TonerCheck},
        {"others, new job", 0, 1, 0, N, 0, N, 1, Y, 0, N, Y, N, N, 0, N, A::PopUp},
        {"others, new job, suppressed", 0, 1, 0, N, 0, N, 1, Y, 0, N, Y, N, N, 2, N, A::Nothing},
        {"others, new job, own suppression does not count", 0, 1, 0, N, 0, N, 1, Y, 0, N, Y, N, N, 1, N,
         A::PopUp},
        {"others, keep open while fine: minimised", 0, 2 | K, 0, N, 0, N, 1, N, 0, N, Y, N, N, 0, N,
         A::PopUpMinimised},
        {"others, keep open, spooler error polled", 0, 2 | K, 0, N, 0, N, 0, N, 1, N, N, Y, N, 0, N,
         A::PopUp},
        {"others, keep open, spooler job while fine", 0, 2 | K, 0, N, 0, N, 0, N, 1, N, Y, Y, Y, 0, N,
         A::Nothing},
        {"others while jobs: a new one, minimised", 0, 2, 0, N, 0, N, 1, Y, 0, N, N, N, N, 0, N,
         A::PopUpMinimised},
        {"idle error, polled", 0, 4, 0, N, 0, N, 0, N, 0, N, N, Y, N, 0, N, A::PopUp},
        {"idle error, polled, but fine", 0, 4, 0, N, 0, N, 1, N, 0, N, Y, Y, N, 0, N, A::Nothing},
        {"idle error, others' job in the printer", 0, 4, 0, N, 0, N, 1, N, 0, N, N, N, N, 0, N, A::PopUp},
        {"idle error, others' job in the spooler, paused", 0, 4, 0, N, 0, N, 0, N, 1, N, N, N, Y, 0, N,
         A::PopUp},
        {"idle error, others' job in the spooler, not paused", 0, 4, 0, N, 0, N, 0, N, 1, N, N, N, N, 0, N,
         A::Nothing},
        {"idle rule does not apply while the user has jobs", 0, 4, 0, N, 1, N, 1, N, 0, N, N, Y, N, 0, N,
         A::Nothing},
        {"a minimised own pop-up stays minimised when others pop up too", 2, 1, 1, Y, 0, N, 1, Y, 0, N, N, N,
         N, 0, N, A::PopUpMinimised},
    };
    // Every case here has the window hidden, so the rules decide whether and how to show it.
    for (const Situation& s : cases)
        EXPECT_EQ(EvaluatePopUp({s.c, s.e, 0}, FactsOf(s)), s.expected) << s.what;
}

TEST(PopUpRules, VisibleWindow) {
    // With the window visible these cases only choose between closing it and keeping it
    // (TonerCheck); with both conditions 0 it closes although jobs remain.
    const Situation cases[] = {
        {"new job: jobs left the printer, fine", 1, 0, 0, N, 0, N, 0, N, 0, N, Y, N, N, 0, Y, A::Close},
        {"new job: jobs left the printer, spooler job during error", 1, 0, 0, N, 1, N, 0, N, 0, N, N, N, N, 0,
         Y, A::TonerCheck},
        {"new job: spooler job while fine", 1, 0, 0, N, 1, N, 0, N, 0, N, Y, N, N, 0, Y, A::Close},
        {"while jobs: job still printing", 2, 0, 1, N, 0, N, 0, N, 0, N, Y, N, N, 0, Y, A::TonerCheck},
        {"on error: job printing fine", 4, 0, 1, N, 0, N, 0, N, 0, N, Y, N, N, 0, Y, A::Close},
        {"on error: job in an error", 4, 0, 1, N, 0, N, 0, N, 0, N, N, N, N, 0, Y, A::TonerCheck},
        {"on error: spooler job in an error", 4, 0, 0, N, 1, N, 0, N, 0, N, N, N, N, 0, Y, A::TonerCheck},
        {"no rule: closes", 0, 0, 3, N, 3, N, 0, N, 0, N, N, N, N, 0, Y, A::Close},
        {"others' jobs keep it open", 0, 1, 0, N, 0, N, 1, N, 0, N, Y, N, N, 0, Y, A::TonerCheck},
        {"others' spooler job keeps it open only during an error", 0, 2, 0, N, 0, N, 0, N, 1, N, Y, N, N, 0,
         Y, A::Close},
        {"idle error keeps it open while polled", 0, 4, 0, N, 0, N, 0, N, 0, N, N, Y, N, 0, Y, A::TonerCheck},
        {"idle error without jobs, not polled", 0, 4, 0, N, 0, N, 0, N, 0, N, N, N, N, 0, Y, A::Close},
    };
    for (const Situation& s : cases)
        EXPECT_EQ(EvaluatePopUp({s.c, s.e, 0}, FactsOf(s)), s.expected) << s.what;
}

TEST(PopUpRules, OpenedByUserOrNoStatus) {
    PopUpFacts facts;
    facts.userPrinter = {1, true};
    facts.ok = false;
    facts.openedByUser = true;
    // A window the user opened is kept as it is even during an error with a new own job; without
    // status nothing is done.
    EXPECT_EQ(EvaluatePopUp({1, 1, 0}, facts), A::TonerCheck);
    facts.openedByUser = false;
    facts.statusAvailable = false;
    EXPECT_EQ(EvaluatePopUp({1, 1, 0}, facts), A::Nothing);
}

// The user closes a popped-up window; the next own job stays quiet until the user's jobs are all gone.
TEST(PopUpRules, SuppressionLastsUntilTheUsersJobsAreGone) {
    const PopUpSettings settings{PopUpOnNewJob, 0, 0};
    PopUpFacts facts;
    facts.suppression = SuppressionAfterUserClose;
    facts.userPrinter = {1, false};

    // A further own job while one is still left stays quiet: the suppression is not lifted by the
    // rise alone.
    facts.userPrinter = {2, true};
    EXPECT_EQ(EvaluatePopUp(settings, facts), A::TonerCheck) << "a further job while one is left";

    // Suppression 2 only silences others' jobs, so a new own job pops up again.
    facts.suppression = 2; // the user's jobs were all gone while others still printed
    facts.userPrinter = {1, true};
    EXPECT_EQ(EvaluatePopUp(settings, facts), A::PopUp);
}

TEST(PopUpRules, RereadOfTheSettings) {
    struct Case {
        std::uint32_t userBefore, user, allBefore, all;
        bool ok, reread;
    };
    // Rereads when the user's count leaves or reaches 0, when the total rises from 0, or when the
    // status is not fine; a rise from a non-zero count with a fine status does not reread.
    const Case cases[] = {{0, 1, 0, 1, true, true}, {1, 2, 1, 2, true, false}, {2, 0, 3, 1, true, true},
                          {0, 0, 0, 1, true, true}, {0, 0, 1, 1, false, true}, {1, 1, 1, 1, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ShouldRereadPopUpSettings(c.userBefore, c.user, c.allBefore, c.all, c.ok), c.reread)
            << c.userBefore << "->" << c.user << " / " << c.allBefore << "->" << c.all;
}

TEST(PopUpRules, PauseCodes) {
    // Of the codes 0 to 41, exactly 0, 30, 33 and 34 count as a pause.
    for (int code = 0; code < 42; ++code)
        EXPECT_EQ(IsPauseStatus(code), code == 0 || code == 30 || code == 33 || code == 34) << code;
}

TEST(PopUpRules, Beeps) {
    struct Case {
        const char* what;
        std::uint32_t sound, before, now;
        bool error;
        int jobEnd, errorBeeps;
    };
    // In these cases sound setting 1 gives one job-end beep, only when the count falls to 0 with
    // no error, and 2 gives five error beeps, only while jobs are left.
    const Case cases[] = {
        {"last job done", 1, 2, 0, false, 1, 0},
        {"last job done during an error", 1, 2, 0, true, 0, 0},
        {"a job still left", 1, 2, 1, false, 0, 0},
        {"no job before", 1, 0, 0, false, 0, 0},
        {"job end off", 2, 2, 0, false, 0, 0},
        {"error with jobs", 2, 1, 1, true, 0, 5},
        {"error without jobs does not beep", 3, 0, 0, true, 0, 0},
        {"error beeps off", 1, 1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The pop-up conditions 4 and 8 are fixed here because only the sound setting and counts
        // matter to the beeps.
        const PopUpSettings settings{4, 8, c.sound};
        EXPECT_EQ(JobEndBeeps(settings, c.before, c.now, c.error), c.jobEnd) << c.what;
        EXPECT_EQ(ErrorBeeps(settings, c.now, c.error), c.errorBeeps) << c.what;
    }
}

TEST(PopUpRules, SettingsFromTheRegistryWithDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The registry is backed by an ini file in a temporary folder, so the test never touches the
    // real user settings.
    platform::Registry hkcu(platform::RegistryHive::CurrentUser, dir.filePath("HKCU.ini"));
    const PopUpSettings missing = ReadPopUpSettings(hkcu);
    EXPECT_EQ(missing.popUpCondition, 4u);
    EXPECT_EQ(missing.popUpConditionEx, 8u);
    EXPECT_EQ(missing.soundSetting, 0u);

    // PopUpConditionEx is stored as a DWORD and is read back as it is; PopUpCondition stays
    // unwritten and keeps its default of 4.
    ASSERT_TRUE(hkcu.WriteDword("Software\\Tavo\\Status Monitor\\PSW", "PopUpConditionEx", 0x10002));
    ASSERT_TRUE(hkcu.WriteString("Software\\Tavo\\Status Monitor\\PSW", "SoundSetting", "3"));
    const PopUpSettings read = ReadPopUpSettings(hkcu);
    EXPECT_EQ(read.popUpCondition, 4u);
    EXPECT_EQ(read.popUpConditionEx, 0x10002u);
    // SoundSetting written as a string is not read as a number, even though the text is "3", so
    // the default of 0 stays.
    EXPECT_EQ(read.soundSetting, 0u) << "a value of the wrong type keeps the default";
}

} // namespace
} // namespace tavo::statuswindow
