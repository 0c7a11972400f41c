// The System Settings, Panel Language and Network Settings pages on the simulated printer: what a user's
// edits send, in which order, when the restart question comes, and what happens when a write fails.
#include "SettingsPagesFixture.h"
#include "toolbox/pages/settings/NetworkSettingsPage.h"
#include "toolbox/settings/SystemSettings.h"

#include <mutex>

namespace tavo::toolbox::testing {
namespace {

namespace Sys = system_settings::Control;

// One user session on a freshly read page: the printer's state, the edits, the lines of the Apply job.
struct WriteCase {
    // Label for the trace of each case.
    const char* what;
    std::vector<QString> printer; // control commands before the read
    // The user's actions on the freshly read page; they may also set the answers given to later
    // questions.
    std::function<void(SettingsPagesTest&)> edit;
    QStringList lines; // the Apply job's lines, in order (empty: nothing sent)
    // When set, box 7852 is expected after the boxes in otherBoxes.
    bool asksRestart = false;
    // Message boxes expected from Apply before any restart question, such as 8035 for rejected
    // minutes.
    std::vector<int> otherBoxes{};
    bool restarts = false; // the printer is restarted after the job
};

// Each case starts a fresh printer, sets up its state before the page is shown so the read sees
// it, and compares only what Apply causes.
void RunWriteCases(SettingsPagesTest& test, int dialogId, const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        test.StartPrinter();
        for (const QString& command : c.printer)
            ASSERT_TRUE(test.sim->command(command)) << command.toStdString();
        test.ShowPage(dialogId);
        test.Read();
        // A freshly read page has Apply off; otherwise the case's edits could not be told apart
        // from the read.
        ASSERT_FALSE(test.ApplyEnabled());
        // Counting requests after the read keeps the read's own requests out of JobLines.
        const qsizetype before = test.Requests().size();
        c.edit(test);
        // Boxes raised while editing are dropped; only Apply's boxes are compared.
        test.boxes.clear();
        test.ClickApply();
        // JobLines leaves out the panel-lock check and the restart, so the restart is checked on
        // its own below.
        EXPECT_EQ(test.JobLines(before), c.lines);
        EXPECT_EQ(test.Restarted(before), c.restarts);
        std::vector<int> boxes = c.otherBoxes;
        if (c.asksRestart)
            boxes.push_back(7852);
        EXPECT_EQ(test.boxes, boxes);
        test.ClosePage();
    }
}

TEST_F(SettingsPagesTest, SystemSettingsSendsTheEditedSettingsInTheirOrder) {
    const std::vector<WriteCase> cases = {
        {"nothing edited: nothing sent", {}, [](SettingsPagesTest&) {}, {}},
        {"sleep and a tone",
         {},
         [](SettingsPagesTest& t) {
             t.Pick(Sys::PanelTone + 2, "OFF");
             // Sleep is picked after the tone, yet its line comes first: the job follows the
             // page's order, not the order of the edits.
             t.Pick(Sys::Sleep, "5");
         },
         {"@PJL DEFAULT POWERSAVETIME=5", "@PJL DEFAULT SYS_SET_MCHN_RDY_TONE=OFF"}},
        {"a time zone writes the whole clock line after it",
         {},
         [](SettingsPagesTest& t) { t.Pick(Sys::TimeZone, "5:30"); },
         {"@PJL IWACLOCKSETTING TZ_HOUR=5 TZ_MIN=30",
          "@PJL IWACLOCKSETTING YEAR=2013 MON=6 MDAY=14 HOUR=9 MIN=30 SEC=00"}},
        {"UTC 00:00: minutes in two digits",
         {},
         [](SettingsPagesTest& t) { t.Pick(Sys::TimeZone, "0:00"); },
         {"@PJL IWACLOCKSETTING TZ_HOUR=0 TZ_MIN=00",
          "@PJL IWACLOCKSETTING YEAR=2013 MON=6 MDAY=14 HOUR=9 MIN=30 SEC=00"}},
        {"a date alone: the date half",
         {},
         [](SettingsPagesTest& t) { t.SetDate(QDate(2026, 12, 14)); },
         {"@PJL IWACLOCKSETTING YEAR=2026 MON=12 MDAY=14"}},
        {"12 hours: AM on 12:30 gives 00:30",
         {"info CLOCKSETTING TIME_FORMAT 12H", "info CLOCKSETTING HOUR 12"},
         [](SettingsPagesTest& t) {
             // Hour 12 read in twelve-hour form shows PM; picking PM again keeps 12:30, AM turns
             // it into hour 0, and only the time half is written since the date was not edited.
             EXPECT_TRUE(t.Control(Sys::AmPm)->isEnabled());
             EXPECT_EQ(t.Keyword(Sys::AmPm), "PM");
             t.Pick(Sys::AmPm, "PM"); // stays 12:30
             t.Pick(Sys::AmPm, "AM");
         },
         {"@PJL IWACLOCKSETTING HOUR=0 MIN=30 SEC=00"}},
        {"auto log print asks to restart (No)",
         {},
         [](SettingsPagesTest& t) {
             t.Click(Sys::AutoLog);
             // The answer is used by the restart question Apply asks; No sends the job without
             // restarting.
             t.answers = {QMessageBox::No};
         },
         {"@PJL DEFAULT IWAAUTOLOG=ON"},
         true},
        {"power-off mode Off: the minutes are not checked nor written",
         {},
         [](SettingsPagesTest& t) {
             t.Pick(Sys::PowerOffMode, "OFF");
             EXPECT_FALSE(t.Control(Sys::PowerOffMinutes)->isEnabled());
             // With the mode Off the minutes field is disabled, so 59, below the range, is neither
             // checked nor written.
             t.Type(Sys::PowerOffMinutes, "59");
         },
         {"@PJL DEFAULT IWAOFFMODESW=OFF"}},
        {"power-off minutes 1441 with the mode on: 8035, nothing sent",
         {},
         [](SettingsPagesTest& t) {
             t.Pick(Sys::Sleep, "5");
             // One rejected field stops the whole job: the valid sleep change is not sent either.
             t.Type(Sys::PowerOffMinutes, "1441");
         },
         {},
         false,
         {8035}},
        {"power-off minutes pasted with letters: 8035",
         {},
         [](SettingsPagesTest& t) { t.Type(Sys::PowerOffMinutes, "12ab"); },
         {},
         false,
         {8035}},
        {"RAM disk after Off: ON, then the size, and the restart question (Yes)",
         {"options DUPLEX TRAY2 MPC", "set IWAMEMFSSW OFF", "reboot-time 50"},
         [](SettingsPagesTest& t) {
             EXPECT_TRUE(t.Control(Sys::RamDisk)->isEnabled());
             EXPECT_EQ(t.Keyword(Sys::RamDisk), "OFF");
             // The RAM disk read as Off shows OFF; picking 100 writes the switch first, then the
             // size, and Yes restarts the printer after the job.
             t.Pick(Sys::RamDisk, "100");
             t.answers = {QMessageBox::Yes};
         },
         {"@PJL DEFAULT IWAMEMFSSW=ON", "@PJL DEFAULT IWAMEMFS_SIZE=100"},
         true,
         {},
         true},
        {"a fault time-out the printer reports out of range shows 60 and is not written untouched",
         {"set IWAERRTIMEOUT 2"},
         [](SettingsPagesTest& t) {
             EXPECT_EQ(t.Keyword(Sys::FaultTimeout), "60");
             // The out-of-range 2 shows as 60, but only the sleep change is sent until the user
             // picks the time-out.
             t.Pick(Sys::Sleep, "7");
         },
         {"@PJL DEFAULT POWERSAVETIME=7"}},
        {"... and written once the user picks it",
         {"set IWAERRTIMEOUT 2"},
         [](SettingsPagesTest& t) { t.Pick(Sys::FaultTimeout, "60"); },
         {"@PJL DEFAULT IWAERRTIMEOUT=60"}},
        {"duplex rows: hidden and never written without DUPLEX",
         {"options TRAY2 MPC"},
         [](SettingsPagesTest& t) {
             EXPECT_FALSE(t.Control(Sys::BannerSheet)->isVisible());
             t.Pick(Sys::BannerSheet, "START");
             // The hidden banner row is picked anyway and still writes nothing; the visible ID
             // print row does.
             t.Pick(Sys::IdPrint, "IDPRNUL");
         },
         {"@PJL DEFAULT IWAIDPRINT=IDPRNUL"}},
        {"France: no power-off timer",
         {"country FRANCE"},
         [](SettingsPagesTest& t) {
             EXPECT_FALSE(t.Control(Sys::PowerOffMode)->isVisible());
             t.Pick(Sys::PowerOffMode, "OFF");
             t.Type(Sys::PowerOffMinutes, "5");
             // In France the power-off picks are dropped, so even the out-of-range "5" raises no
             // 8035 box.
             t.Click(Sys::UseAnotherTray);
         },
         {"@PJL DEFAULT USEANOTHERTRAY=ON"}},
        {"no tray 2: the banner tray offers MPF and Tray 1",
         {"options DUPLEX MPC", "set IWABANNERTRAY TRAY2"},
         [](SettingsPagesTest& t) {
             // A printer reporting TRAY2 without a tray 2 option shows TRAY1.
             EXPECT_EQ(t.Keyword(Sys::BannerTray), "TRAY1");
             t.Pick(Sys::BannerTray, "SMH");
         },
         {"@PJL DEFAULT IWABANNERTRAY=SMH"}},
    };
    RunWriteCases(*this, 109, cases);
}

TEST_F(SettingsPagesTest, TheSimulatedPrinterKeepsWhatWasWrittenAndTheNextReadShowsIt) {
    StartPrinter();
    ShowPage(109);
    Read();
    Pick(Sys::TimeZone, "5:45");
    Pick(Sys::JobTimeout, "0");
    Pick(Sys::DateFormat, "DMY");
    ClickApply();
    EXPECT_FALSE(ApplyEnabled());
    ClosePage();
    ShowPage(109);
    Read();
    EXPECT_EQ(Keyword(Sys::TimeZone), "5:45");
    EXPECT_EQ(Keyword(Sys::JobTimeout), "0");
    EXPECT_EQ(Keyword(Sys::DateFormat), "DMY");
    // The time zone minutes are checked in the simulator's own state as well as through the page.
    EXPECT_EQ(sim->control("info-get CLOCKSETTING").join("\n").contains("TZ_MIN=45"), true);
}

TEST_F(SettingsPagesTest, AFailedWriteKeepsItsRowsAndTheNextApplySendsThemAgain) {
    StartPrinter();
    ShowPage(109);
    Read();
    Pick(Sys::Sleep, "3");
    Click(Sys::TextPrint);
    // The printer stops answering before the write.
    ASSERT_TRUE(sim->command("fault never-answer"));
    ClickApply();
    // After the failed write Apply stays on, so the edited rows are kept for the next try.
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_FALSE(boxes.empty()); // the worker's message
    ASSERT_TRUE(sim->command("fault none"));
    // With the log cleared, JobLines(0) holds only the second Apply's job, which sends both rows
    // again in the page's order.
    sim->clearLog();
    boxes.clear();
    ClickApply();
    EXPECT_EQ(JobLines(0), (QStringList{"@PJL DEFAULT POWERSAVETIME=3", "@PJL DEFAULT IWATEXTPRINT=OFF"}));
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(SettingsPagesTest, TwoQuickApplyClicksSendOneJob) {
    StartPrinter();
    ShowPage(140);
    Read();
    Pick(2451, "GERMAN");
    const qsizetype before = Requests().size();
    // The second click arrives while the first job's progress window runs.
    QTimer::singleShot(0, page, [this] { ClickApply(); });
    ClickApply();
    // The job count is taken only after the exchange has finished.
    ProcessUntil([this] { return !context->ExchangeUnfinished(); });
    // The second click sent nothing: one LANG line in all.
    EXPECT_EQ(JobLines(before), QStringList{"@PJL DEFAULT LANG=GERMAN"});
}

TEST_F(SettingsPagesTest, PanelLanguageAndNetworkSettings) {
    const std::vector<WriteCase> language = {
        {"German", {}, [](SettingsPagesTest& t) { t.Pick(2451, "GERMAN"); }, {"@PJL DEFAULT LANG=GERMAN"}},
        {"chosen back to what was read",
         {},
         [](SettingsPagesTest& t) {
             t.Pick(2451, "GERMAN");
             // Picking back to the value read leaves nothing to send: the page compares with what
             // it read, not with whether an edit happened.
             t.Pick(2451, "ENGLISH");
         },
         {}},
    };
    RunWriteCases(*this, 140, language);
    const std::vector<WriteCase> network = {
        {"wired server switched on asks to restart",
         // A printer answering both queries: the later block (wireless) decides what is shown.
         {"set IWAHTTP OFF", "set IWAWIRELESSHTTP OFF"},
         [](SettingsPagesTest& t) {
             // With both servers off the Display button is disabled; switching the server on
             // writes IWAHTTP in this case, IWAWIRELESSHTTP in the next, where the options lack
             // MPC.
             EXPECT_FALSE(t.Control(2902)->isEnabled());
             t.Click(2903);
             t.answers = {QMessageBox::No};
         },
         {"@PJL DEFAULT IWAHTTP=ON"},
         true},
        {"wireless printer (no MPC)",
         {"options DUPLEX", "set IWAWIRELESSHTTP ON", "set IWAHTTP ON"},
         [](SettingsPagesTest& t) {
             EXPECT_TRUE(t.Control(2902)->isEnabled());
             t.Click(2903);
             t.answers = {QMessageBox::No};
         },
         {"@PJL DEFAULT IWAWIRELESSHTTP=OFF"},
         true},
        {"server switched on, Yes to the restart question: the printer restarts after the job",
         {"set IWAHTTP OFF", "set IWAWIRELESSHTTP OFF", "reboot-time 50"},
         [](SettingsPagesTest& t) {
             t.Click(2903);
             t.answers = {QMessageBox::Yes};
         },
         {"@PJL DEFAULT IWAHTTP=ON"},
         true,
         {},
         true},
        {"nothing changed: no question, no restart",
         {},
         [](SettingsPagesTest& t) {
             t.Click(2903);
             // Two clicks bring the box back to what was read, so no job and no question follow.
             t.Click(2903);
         },
         {}},
    };
    RunWriteCases(*this, 118, network);
}

TEST_F(SettingsPagesTest, DisplayOpensThePrintersSettingsPage) {
    StartPrinter();
    ShowPage(118);
    Read();
    auto* network = static_cast<NetworkSettingsPage*>(page);
    EXPECT_EQ(network->SettingsPageAddress(),
              QStringLiteral("http://%1/setting/rptsvr.htm").arg(sim->address()));
    context->target = "::1";
    // An IPv6 target is put in brackets, and a zone suffix such as "%eth0" is dropped.
    EXPECT_EQ(network->SettingsPageAddress(), "http://[::1]/setting/rptsvr.htm");
    context->target = "fe80::1%eth0";
    EXPECT_EQ(network->SettingsPageAddress(), "http://[fe80::1]/setting/rptsvr.htm");
    // Display opens it with the desktop's handler, the address as one argument.
    std::mutex lock; // the launcher starts the handler on a thread of its own
    QStringList opened;
    // The launcher only records the arguments and reports success, and the probe answers Good, so
    // Display goes on to launch.
    network->SetBrowser(
        [&](const LaunchCommand& command) {
            const std::lock_guard guard(lock);
            opened = command.arguments;
            return true;
        },
        [](const QString&) { return ProbeResult::Good; });
    context->target = sim->address();
    Click(2902);
    const auto openedNow = [&] {
        const std::lock_guard guard(lock);
        return opened;
    };
    // The handler starts on its own thread, so the test waits up to 5000 ms for it.
    ASSERT_TRUE(ProcessUntil([&] { return !openedNow().isEmpty(); }, 5000));
    EXPECT_EQ(openedNow(), QStringList{QStringLiteral("http://%1/setting/rptsvr.htm").arg(sim->address())});
}

TEST_F(SettingsPagesTest, AReadThatFailsShowsDefaultsAndGreysThePage) {
    StartPrinter();
    ASSERT_TRUE(sim->command("set POWERSAVETIME 25"));
    ShowPage(109);
    Read();
    EXPECT_EQ(Keyword(Sys::Sleep), "25");
    ClosePage();
    ASSERT_TRUE(sim->command("fault never-answer"));
    ShowPage(109);
    Read();
    // After a read with no answer the control shows its default of 10 instead of the 25 read
    // before, and the page is greyed.
    EXPECT_EQ(Keyword(Sys::Sleep), "10");
    EXPECT_FALSE(Control(Sys::Sleep)->isEnabled());
    EXPECT_FALSE(ApplyEnabled());
}

} // namespace
} // namespace tavo::toolbox::testing

namespace tavo::toolbox::testing {
namespace {

// Every control a user can reach has a name a screen reader says; every text fits in all nine languages;
// English, German and French are saved as pictures when TAVO_SCREENSHOT_DIR is set.
TEST_F(SettingsPagesTest, PagesShowWholeAndNamedInEveryLanguage) {
    StartPrinter();
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    // Each language is applied before the three pages are shown and read anew.
    for (const quint16 language : {1033, 1031, 1036, 1040, 3082, 1043, 1030, 1044, 1053}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        for (const int id : {109, 140, 118}) {
            ClosePage();
            ShowPage(id);
            Read();
            EXPECT_TRUE(test::TextsFit(*page)) << "page " << id;
            for (const int controlId : page->Controls().Ids()) {
                const QWidget* control = page->Controls().Find(controlId);
                // Only controls that take focus and are visible need a name.
                if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(page)) {
                    EXPECT_FALSE(control->accessibleName().isEmpty())
                        << "page " << id << " control " << controlId;
                }
            }
            // Pictures are saved only when the folder variable is set, and only for three of the
            // languages.
            if (!folder.isEmpty() && (language == 1033 || language == 1031 || language == 1036))
                page->Content()->grab().save(
                    QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(id).arg(language)));
        }
    }
}

} // namespace
} // namespace tavo::toolbox::testing
