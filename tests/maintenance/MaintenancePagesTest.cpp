// The Service Tools, Chart Print and Environment Sensor pages offscreen against the simulated printer: what
// they send (lines, flags, status options, waits), what they ask first, what they show, and how they fare
// with missing files, odd sensor replies and a printer that goes silent.
#include "toolbox/pages/maintenance/MaintenancePages.h"

#include "../page/PageOnSimulator.h"
#include "support/TextsFit.h"
#include "toolbox/pages/maintenance/ChartPrintPage.h"
#include "toolbox/pages/maintenance/EnvironmentSensorPage.h"
#include "toolbox/pages/maintenance/ServiceToolsPage.h"
#include "toolbox/pages/maintenance/ServiceToolsSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace tavo::toolbox::testing {
namespace {

namespace Ctl = service_tools::Control;

// Control ids used by the cases below. The four numbered ones are combo boxes among the
// registration offsets.
constexpr int Plain = Ctl::PlainDensity;
constexpr int Label = Ctl::LabelDensity;
constexpr int LeftMagenta = 2325;
constexpr int RightCyan = 2329;
constexpr int ProcessYellow = 2330;
constexpr int ProcessCyan = 2332;
// The UI languages whose texts are checked for fit. Only two of them also read from the printer
// and save screenshots.
constexpr quint16 Languages[] = {1033, 1036, 1040, 1031, 3082, 1030, 1043, 1044, 1053};

// The registration job always sends both directions. An expectation for a change in one direction
// appends the other direction as all zeros.
const QByteArray ZeroLateral = "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x00 ADJLC=0x00 "
                               "ADJRY=0x00 ADJRM=0x00 ADJRC=0x00\r\n";
const QByteArray ZeroProcess = "@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0x00 ADJM=0x00 ADJC=0x00\r\n";

class MaintenancePageTest : public PageOnSimulatorTest {
protected:
    MaintenancePageTest() : PageOnSimulatorTest(MakeMaintenancePage, QSize(600, 720)) {}

    void SetUp() override {
        PageOnSimulatorTest::SetUp();
        StartPrinter();
    }

    // Restarting the simulator gives each case a fresh printer. The short reboot time keeps the
    // tests that trigger a restart quick.
    void StartPrinter() {
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        ASSERT_TRUE(sim->command("reboot-time 100"));
    }

    template <typename T> T* Get(int id) const { return page->Controls().Get<T>(id); }
    // A user's choice in a combo box by its text.
    void Pick(int comboId, const QString& text) {
        auto* combo = Get<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex alone does not emit activated, which Qt raises only for user choices.
        // The signal is emitted by hand so the page reacts as if the user had picked.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QString Shown(int comboId) const { return Get<QComboBox>(comboId)->currentText(); }
    bool ApplyOn() const { return Get<QAbstractButton>(PageControl::Apply)->isEnabled(); }

    // The requests that are neither keep-alives nor the panel-lock check.
    QList<QByteArray> Jobs() {
        QList<QByteArray> jobs;
        for (const QByteArray& request : sim->requests()) {
            // frame({}) is the empty keep-alive frame. Both it and the panel-lock query can appear
            // at any time, so they are filtered out to leave only what the page itself sent.
            if (request != test::PrinterSim::frame({}) && !request.contains("IWAPANELLOCK"))
                jobs.append(request);
        }
        return jobs;
    }
    int CountSent(const QByteArray& line) {
        int count = 0;
        // Counts every occurrence inside every request, so a line repeated within one frame counts
        // more than once.
        for (const QByteArray& request : sim->requests())
            count += request.count(line);
        return count;
    }
};

// ---- Service Tools ----

TEST_F(MaintenancePageTest, ServiceToolsShowsWhatThePrinterHolds) {
    ShowPage(MaintenancePageId::ServiceTools);
    ASSERT_TRUE(sim->command("set IWANMPAPER_DSTY LIGHT"));
    ASSERT_TRUE(sim->command("set IWAALTITUDE 3"));
    ASSERT_TRUE(sim->command("set IWACUSTOMTONER on"));
    sim->clearLog();
    Read();
    // The whole read is a single frame with one inquiry per setting, followed by the device and
    // options info.
    EXPECT_EQ(Jobs(),
              QList<QByteArray>{test::PrinterSim::frame(
                  "@PJL DINQUIRE IWANMPAPER_DSTY\r\n@PJL DINQUIRE IWALBPAPER_DSTY\r\n"
                  "@PJL DINQUIRE IWAALTITUDE\r\n@PJL DINQUIRE IWACUSTOMTONER\r\n@PJL INFO IWADEVICE\r\n"
                  "@PJL INFO IWAOPTIONS\r\n")});
    EXPECT_EQ(Shown(Plain), "Light");
    EXPECT_EQ(Shown(Label), "Normal");
    EXPECT_EQ(Shown(Ctl::Altitude), "3000 meters");
    EXPECT_TRUE(Get<QCheckBox>(Ctl::CustomToner)->isChecked());
    for (const int id : Ctl::Registration)
        EXPECT_EQ(Shown(id), "0") << id;
    EXPECT_FALSE(ApplyOn());
    EXPECT_EQ(context->serviceTag, "7PX3K2Q");
    EXPECT_TRUE(Get<QLabel>(Ctl::CautionText)->text().startsWith("CAUTION:\nUsing non-Tavo-brand"));

    // Unknown values show the defaults; a printer that does not answer greys the page.
    ASSERT_TRUE(sim->command("set IWANMPAPER_DSTY MEDIUM"));
    ASSERT_TRUE(sim->command("set IWAALTITUDE 9"));
    Read();
    EXPECT_EQ(Shown(Plain), "Normal");
    EXPECT_EQ(Shown(Ctl::Altitude), "0 meter");
    ASSERT_TRUE(sim->command("reply always silent"));
    Read();
    EXPECT_FALSE(Get<QComboBox>(Plain)->isEnabled());
    EXPECT_FALSE(Get<QAbstractButton>(Ctl::ResetDefaults)->isEnabled());
    EXPECT_FALSE(Get<QComboBox>(LeftMagenta)->isEnabled());
}

struct WriteCase {
    const char* name;
    // Picks are applied in order, so a later pick on the same combo overrides an earlier one.
    std::vector<std::pair<int, QString>> picks; // combo, text; the check box with an empty text
    QByteArray job;                             // expected job text; empty: nothing sent
    quint32 statusOption;
    int delayMs;
};

TEST_F(MaintenancePageTest, ServiceToolsWritesTheChangedSettingsWithTheirWait) {
    // Offsets are written as a signed byte in hex: -9 becomes 256 - 9 = 247 = 0xF7, and -1 becomes
    // 0xFF. The rows also show that only the settings that differ from what was read are sent. The
    // altitude rows ask for a 3000 ms wait, and the paper-density-only row uses status option 0.
    const std::vector<WriteCase> cases = {
        {"left magenta +2",
         {{LeftMagenta, "+2"}},
         "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x02 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
         "ADJRC=0x00\r\n" +
             ZeroProcess,
         1,
         0},
        {"process yellow -9",
         {{ProcessYellow, "-9"}},
         ZeroLateral + "@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0xF7 ADJM=0x00 ADJC=0x00\r\n",
         1,
         0},
        {"offsets set and set back to 0",
         {{LeftMagenta, "+5"}, {ProcessCyan, "-3"}, {LeftMagenta, "0"}, {ProcessCyan, "0"}},
         "",
         0,
         0},
        {"altitude 2000 meters", {{Ctl::Altitude, "2000 meters"}}, "@PJL DEFAULT IWAALTITUDE=2\r\n", 1, 3000},
        {"plain paper light", {{Plain, "Light"}}, "@PJL DEFAULT IWANMPAPER_DSTY=LIGHT\r\n", 0, 0},
        {"toner permission", {{Ctl::CustomToner, ""}}, "@PJL DEFAULT IWACUSTOMTONER=ON\r\n", 1, 0},
        {"everything, in the job's order",
         {{Ctl::Altitude, "1000 meters"},
          {Ctl::CustomToner, ""},
          {RightCyan, "-1"},
          {Label, "Light"},
          {Plain, "Light"}},
         "@PJL DEFAULT IWANMPAPER_DSTY=LIGHT\r\n@PJL DEFAULT IWALBPAPER_DSTY=LIGHT\r\n"
         "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x00 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
         "ADJRC=0xFF\r\n" +
             ZeroProcess + "@PJL DEFAULT IWACUSTOMTONER=ON\r\n@PJL DEFAULT IWAALTITUDE=1\r\n",
         1,
         3000},
    };
    ShowPage(MaintenancePageId::ServiceTools);
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart and re-read before each case, so the comparison baseline is the printer's state
        // and not the previous case's leftovers.
        StartPrinter();
        Read();
        sim->clearLog();
        for (const auto& [id, text] : c.picks) {
            if (text.isEmpty())
                Click(id);
            else
                Pick(id, text);
        }
        // Apply is enabled even for the case that moves offsets and back to 0, yet that case sends
        // nothing. Enabling Apply and having something to send are separate things.
        EXPECT_TRUE(ApplyOn());
        Click(PageControl::Apply);
        if (c.job.isEmpty()) {
            EXPECT_TRUE(Jobs().isEmpty());
            continue;
        }
        ASSERT_EQ(Jobs(), QList<QByteArray>{test::PrinterSim::frame(c.job)});
        // The keep-alive flag is masked off because only the page's own flags are under test.
        EXPECT_EQ(page->RequestFlags() & ~quint32(CommFlag::KeepAlive), PageFlags::Apply);
        EXPECT_EQ(page->StatusOption(), c.statusOption);
        EXPECT_EQ(page->DelayAfterSendMs(), c.delayMs);
        EXPECT_TRUE(boxes.empty()) << "no question on this page";
        EXPECT_FALSE(ApplyOn());
        // After a successful write, the registration combos return to 0, because the offsets are
        // relative adjustments that the printer has now absorbed.
        for (const int id : Ctl::Registration)
            EXPECT_EQ(Shown(id), "0") << id;
    }
    // What the printer keeps after the last case.
    EXPECT_EQ(sim->control("get IWALBPAPER_DSTY").value(0), "LIGHT");
    EXPECT_TRUE(sim->control("registration").contains("ADJRC=0xFF"));
}

TEST_F(MaintenancePageTest, ServiceToolsRestartWritesThenRestarts) {
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    sim->clearLog();
    Pick(Ctl::Altitude, "3000 meters");
    Click(PageControl::Restart);
    // Restart shares the Apply write path but carries the restart flag. The altitude line goes out
    // exactly once, and the simulator then logs a reboot.
    EXPECT_EQ(page->RequestFlags() & ~quint32(CommFlag::KeepAlive), PageFlags::ApplyRestart);
    EXPECT_EQ(CountSent("@PJL DEFAULT IWAALTITUDE=3\r\n"), 1);
    EXPECT_TRUE(sim->events().contains("reboot"));
    EXPECT_FALSE(ApplyOn());
}

TEST_F(MaintenancePageTest, ServiceToolsKeepsOffsetsAndFlagsWhenThePrinterGoesSilent) {
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    Pick(LeftMagenta, "+2");
    Pick(Ctl::Altitude, "2000 meters");
    ASSERT_TRUE(sim->command("reply always silent"));
    sim->clearLog();
    Click(PageControl::Apply);
    // With the printer silent, the offset never reaches it. The page reports a communication
    // failure and keeps the user's picks with Apply still enabled, so a retry can resend them.
    EXPECT_EQ(CountSent("ADJLM=0x02"), 0);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), PageTextId::CommunicationFailed), boxes.end());
    EXPECT_EQ(Shown(LeftMagenta), "+2");
    EXPECT_EQ(Shown(Ctl::Altitude), "2000 meters");
    EXPECT_TRUE(ApplyOn());

    // Back to normal, the same settings go again.
    ASSERT_TRUE(sim->command("reply normal"));
    sim->clearLog();
    Click(PageControl::Apply);
    // The retry sends exactly the pending picks, which shows that the failed attempt did not reset
    // the baseline.
    EXPECT_EQ(Jobs(), QList<QByteArray>{test::PrinterSim::frame(
                          "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x02 ADJLC=0x00 ADJRY=0x00 "
                          "ADJRM=0x00 ADJRC=0x00\r\n" +
                          ZeroProcess + "@PJL DEFAULT IWAALTITUDE=2\r\n")});
    EXPECT_EQ(Shown(LeftMagenta), "0");
    EXPECT_FALSE(ApplyOn());
}

struct OneCommandCase {
    int button;
    QByteArray line;
    quint32 flags;
    quint32 statusOption;
    int delayMs;
    int question;
};

TEST_F(MaintenancePageTest, ServiceToolsButtonsSendTheirCommandAndTheIrreversibleOnesAskFirst) {
    const std::vector<OneCommandCase> cases = {
        {Ctl::AutoCorrect, "@PJL REGIADJUSTMENT DIRECTION=LATERAL\r\n", PageFlags::Apply, 1, 2000, 0},
        {Ctl::RegistrationChart, "@PJL REPORTPRINT COLORREGI\r\n", PageFlags::Apply, 0, 2000, 0},
        {Ctl::ResetDefaults, "@PJL NVMINIT EEPROM\r\n", PageFlags::ApplyRestart, 0, 5000, 8120},
        {Ctl::InitializeMeter, "@PJL NVMINIT AUDITRONPV\r\n", PageFlags::Apply, 0, 0, 8121},
    };
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    for (const OneCommandCase& c : cases) {
        SCOPED_TRACE(c.line.constData());
        if (c.question != 0) {
            // No: nothing is sent.
            boxes.clear();
            // Answering No must send nothing. This is checked before the Yes pass for each button
            // that asks.
            boxAnswer = QMessageBox::No;
            sim->clearLog();
            Click(c.button);
            EXPECT_EQ(boxes, std::vector<int>{c.question});
            EXPECT_TRUE(Jobs().isEmpty());
        }
        // Known altitude and meter values are set before each Yes, so the effects become visible.
        // Reset defaults brings altitude back to 0, initializing the meter zeroes it, and the
        // registration chart prints one page, giving 501.
        ASSERT_TRUE(sim->command("set IWAALTITUDE 2"));
        ASSERT_TRUE(sim->command("print-meter 500"));
        boxes.clear();
        boxAnswer = QMessageBox::Yes;
        sim->clearLog();
        Click(c.button);
        EXPECT_EQ(boxes, c.question != 0 ? std::vector<int>{c.question} : std::vector<int>{});
        EXPECT_EQ(Jobs().value(0), test::PrinterSim::frame(c.line));
        EXPECT_EQ(page->RequestFlags() & ~quint32(CommFlag::KeepAlive), c.flags);
        EXPECT_EQ(page->StatusOption(), c.statusOption);
        EXPECT_EQ(page->DelayAfterSendMs(), c.delayMs);
        EXPECT_EQ(sim->events().contains("reboot"), c.button == Ctl::ResetDefaults);
        EXPECT_EQ(sim->control("get IWAALTITUDE").value(0), c.button == Ctl::ResetDefaults ? "0" : "2");
        EXPECT_EQ(sim->control("print-meter").value(0), c.button == Ctl::InitializeMeter     ? "0"
                                                        : c.button == Ctl::RegistrationChart ? "501"
                                                                                             : "500");
    }
}

TEST_F(MaintenancePageTest, TheQuestionBeforeAnIrreversibleStepDefaultsToNo) {
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    context->resources.messageBox = {}; // a real box
    for (const int button : {Ctl::ResetDefaults, Ctl::InitializeMeter}) {
        sim->clearLog();
        bool defaultIsNo = false;
        bool escapeIsNo = false;
        QString text;
        // The zero-delay timer fires once the modal box's own event loop is running, so the box is
        // reachable as the active modal widget. Return activates the default button, and that
        // button must be No.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            defaultIsNo = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
            escapeIsNo = box->escapeButton() == box->button(QMessageBox::No);
            text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        Click(button);
        EXPECT_TRUE(defaultIsNo) << button;
        EXPECT_TRUE(escapeIsNo) << button;
        EXPECT_TRUE(text.contains(button == Ctl::ResetDefaults ? "network address" : "print meter"))
            << button;
        EXPECT_TRUE(Jobs().isEmpty()) << button;
    }
}

TEST_F(MaintenancePageTest, ASecondClickWhileAOneCommandJobRunsSendsNothing) {
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    boxAnswer = QMessageBox::Yes;
    for (const int button : {Ctl::AutoCorrect, Ctl::InitializeMeter}) {
        sim->clearLog();
        boxes.clear();
        bool secondClickSeen = false;
        // Runs inside the progress window's loop, while the first job is under way.
        QTimer::singleShot(0, [&] {
            secondClickSeen = page->ExchangeRunning();
            Click(button);
            Click(Ctl::RegistrationChart);
        });
        Click(button);
        EXPECT_TRUE(secondClickSeen);
        EXPECT_EQ(Jobs().size(), 1) << button;
        EXPECT_EQ(boxes.size(), button == Ctl::InitializeMeter ? 1u : 0u) << "the second click asks nothing";
    }
}

// ---- Chart Print ----

class ChartPrintTest : public MaintenancePageTest {
protected:
    ChartPrintPage* Charts() { return static_cast<ChartPrintPage*>(page); }
    QByteArray ShippedChart(const QString& name) {
        // Reads the chart file that ships with the program. The bytes sent to the printer must
        // match it exactly.
        QFile file(QDir(charts::ProgramChartFolder()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
};

TEST_F(ChartPrintTest, ThePaperInTheTrayDecidesWhichFileIsSentByteForByte) {
    ShowPage(MaintenancePageId::ChartPrint);
    Read();
    EXPECT_EQ(context->serviceTag, "7PX3K2Q");
    struct Case {
        const char* paper;
        int button;
        QString file; // empty: nothing sent, 7842 shown
    };
    // Buttons from 3600 upward index charts::Charts(). The paper value reported by the printer
    // picks the file variant, and a paper value without a file for that chart sends nothing and
    // shows box 7842.
    const std::vector<Case> cases = {
        {"2", 3600, "pitch_A4.prn"},
        {"6", 3600, "pitch_LT.prn"},
        {"1", 3600, ""},
        {"2", 3601, "ghost_A4.prn"},
        {"6", 3602, "4colors_LT.prn"},
        {"2", 3603, "banding_A4.prn"},
        {"6", 3604, "MQ_LT.PRN"},
        {"2", 3604, "MQ_A4.PRN"},
        {"6", 3605, "alignment_LT.prn"},
        {"9", 3605, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " paper " + c.paper);
        ASSERT_TRUE(sim->command(QStringLiteral("paper %1").arg(c.paper)));
        sim->clearLog();
        boxes.clear();
        Click(c.button);
        // Flags, status option and wait are the same whether or not a file was sent, so they are
        // set before the paper check.
        EXPECT_EQ(page->RequestFlags() & ~quint32(CommFlag::KeepAlive), 0x42u);
        EXPECT_EQ(page->StatusOption(), 0x10000u);
        EXPECT_EQ(page->DelayAfterSendMs(), 5000);
        EXPECT_TRUE(page->RequestCommand().endsWith("/CHARTFILE/" +
                                                    charts::Charts()[c.button - 3600].pattern.toString()));
        if (c.file.isEmpty()) {
            EXPECT_TRUE(sim->rawJobs().isEmpty());
            EXPECT_EQ(boxes, std::vector<int>{7842});
        } else {
            EXPECT_EQ(sim->rawJobs(), QList<QByteArray>{ShippedChart(c.file)});
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(ChartPrintTest, AChartWithoutBothUsableFilesSendsNothing) {
    ShowPage(MaintenancePageId::ChartPrint);
    Read();
    struct Case {
        const char* name;
        // The QFile inside the loop is destroyed at the end of each file's iteration. Its bytes
        // are closed to disk before the click reads the folder.
        std::vector<std::pair<QString, QByteArray>> files; // name, bytes; bytes "<dir>" makes a folder
        bool sent;
    };
    const QByteArray job = ShippedChart("pitch_LT.prn");
    // A chart is sent only when both variants exist as non-empty regular files. Names are matched
    // without regard to case.
    const std::vector<Case> cases = {
        {"only the A4 file", {{"pitch_A4.prn", job}}, false},
        {"only the Letter file", {{"pitch_LT.prn", job}}, false},
        {"an empty A4 file", {{"pitch_A4.prn", ""}, {"pitch_LT.prn", job}}, false},
        {"a folder named like the Letter file", {{"pitch_A4.prn", job}, {"pitch_LT.prn", "<dir>"}}, false},
        {"no files at all", {}, false},
        {"both, in other case", {{"PITCH_A4.PRN", job}, {"Pitch_Lt.Prn", job}}, true},
    };
    ASSERT_TRUE(sim->command("paper 6"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case is removed when the iteration ends, so files from one case
        // never leak into the next.
        QTemporaryDir folder;
        for (const auto& [name, bytes] : c.files) {
            if (bytes == "<dir>") {
                ASSERT_TRUE(QDir(folder.path()).mkdir(name));
                continue;
            }
            QFile file(QDir(folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        Charts()->SetChartFolder(folder.path());
        sim->clearLog();
        boxes.clear();
        Click(3600);
        if (c.sent) {
            EXPECT_EQ(sim->rawJobs(), QList<QByteArray>{job});
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(boxes, std::vector<int>{7836});
            // A missing or unusable file is detected before any exchange, so the printer is not
            // even asked for its status.
            EXPECT_TRUE(sim->requests().isEmpty()) << "not even a status look";
        }
    }
}

// ---- Environment Sensor ----

TEST_F(MaintenancePageTest, EnvironmentSensorShowsCelsiusAsSentAndFahrenheitFromItsIntegerPart) {
    ShowPage(MaintenancePageId::EnvironmentSensor);
    Read();
    const QString degree(QChar(0x00B0));
    const QString huge(65000, u'9');
    struct Case {
        QString body; // the printer's IWAENVIRONMENT section
        QString text;
    };
    auto shown = [&](const QString& t, const QString& f, const QString& h) {
        return "temperature inside the machine " + t + " " + degree + "C/  " + f + " " + degree +
               "F\nhumidity inside the machine " + h + " %";
    };
    // The Celsius text is shown as sent, including text that is not a number or is empty.
    // Fahrenheit is the integer part times 9/5 plus 32, rounded: 22.8 gives 22, 71.6 and then 72,
    // and -40.5 gives -40. A missing or unparsable value counts as 0, so it shows 32.
    const std::vector<Case> cases = {
        {"TEMP=23\\nHUMIDITY=40", shown("23", "73", "40")},
        {"TEMP=22.8\\nHUMIDITY=40", shown("22.8", "72", "40")},
        {"TEMP=-5\\nHUMIDITY=40", shown("-5", "23", "40")},
        {"TEMP=-40.5\\nHUMIDITY=101", shown("-40.5", "-40", "101")},
        {"TEMP=abc\\nHUMIDITY=40", shown("abc", "32", "40")},
        {"TEMP=\\nHUMIDITY=", shown("", "32", "")},
        {"HUMIDITY=55", shown("", "32", "55")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.left(40).toStdString());
        ASSERT_TRUE(sim->command("info-body IWAENVIRONMENT " + c.body));
        sim->clearLog();
        Click(EnvironmentSensorPage::GetButton);
        EXPECT_EQ(Get<QPlainTextEdit>(EnvironmentSensorPage::ResultBox)->toPlainText(), c.text);
        EXPECT_EQ(page->RequestFlags() & ~quint32(CommFlag::KeepAlive), PageFlags::CommandAndReply);
        EXPECT_EQ(page->StatusOption(), 8u);
        EXPECT_EQ(Jobs(), QList<QByteArray>{test::PrinterSim::frame("@PJL INFO IWAENVIRONMENT\r\n")});
    }
    // Values of almost 64 KiB each (what one control line carries).
    ASSERT_TRUE(sim->command("info IWAENVIRONMENT TEMP " + huge));
    ASSERT_TRUE(sim->command("info IWAENVIRONMENT HUMIDITY " + huge));
    Click(EnvironmentSensorPage::GetButton);
    EXPECT_EQ(Get<QPlainTextEdit>(EnvironmentSensorPage::ResultBox)->toPlainText(),
              shown(huge, "3865470597", huge));
}

TEST_F(MaintenancePageTest, EnvironmentSensorBoxIsEmptyBetweenPressAndReply) {
    ShowPage(MaintenancePageId::EnvironmentSensor);
    Read();
    Click(EnvironmentSensorPage::GetButton);
    auto* box = Get<QPlainTextEdit>(EnvironmentSensorPage::ResultBox);
    ASSERT_FALSE(box->toPlainText().isEmpty());
    ASSERT_TRUE(sim->command("info IWAENVIRONMENT TEMP 30"));
    QString during = "not looked";
    // The timer runs inside the progress loop after the press and before the reply arrives. It
    // catches the box already cleared.
    QTimer::singleShot(0, [&] { during = box->toPlainText(); });
    Click(EnvironmentSensorPage::GetButton);
    EXPECT_EQ(during, "");
    EXPECT_TRUE(box->toPlainText().contains(" 30 "));

    // The printer goes silent: the box stays empty, the progress window says why.
    ASSERT_TRUE(sim->command("reply always silent"));
    boxes.clear();
    Click(EnvironmentSensorPage::GetButton);
    // A failed exchange leaves the box empty and does not restore the earlier result. The next
    // Read finds the printer silent and greys both the button and the box.
    EXPECT_EQ(box->toPlainText(), "");
    EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});
    Read();
    EXPECT_FALSE(Get<QAbstractButton>(EnvironmentSensorPage::GetButton)->isEnabled());
    EXPECT_FALSE(box->isEnabled());
}

// ---- All three ----

TEST_F(MaintenancePageTest, TextsFitInEveryLanguageAndEveryControlHasAName) {
    // The page is rebuilt for each language and id so its texts are laid out afresh. Only two
    // languages go through a printer read, and for the sensor page also a reply, so that filled-in
    // texts are checked as well.
    for (const quint16 language : Languages) {
        for (const int id : {MaintenancePageId::ServiceTools, MaintenancePageId::ChartPrint,
                             MaintenancePageId::EnvironmentSensor}) {
            SCOPED_TRACE(std::to_string(language) + " page " + std::to_string(id));
            UseLanguage(language);
            page = MakeMaintenancePage(id, pane);
            ShowPage(id);
            if (language == 1033 || language == 1031) {
                Read();
                if (id == MaintenancePageId::EnvironmentSensor)
                    Click(EnvironmentSensorPage::GetButton);
            }
            EXPECT_TRUE(test::TextsFit(*page));
            for (const int control : page->Controls().Ids()) {
                QWidget* widget = page->Controls().Find(control);
                // Only controls the user can reach with Tab need an accessible name. Hidden and
                // non-focusable widgets are skipped.
                if (!widget->isVisibleTo(page) || (widget->focusPolicy() & Qt::TabFocus) == 0)
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
                ASSERT_NE(accessible, nullptr);
                EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                    << widget->metaObject()->className() << " " << control;
            }
            // The page is resized to its full content height so the screenshot captures
            // everything, not just what fits in 720 pixels.
            page->resize(600, std::max(720, page->ContentHeight()));
            if (language == 1033 || language == 1031)
                SaveScreenshot(QStringLiteral("page-%1-%2.png").arg(id).arg(language));
            delete page;
            page = nullptr;
        }
    }
}

TEST_F(MaintenancePageTest, KeyboardAlone) {
    ShowPage(MaintenancePageId::ServiceTools);
    Read();
    sim->clearLog();
    // Two steps up in LM(L&eft Magenta), then Space on Apply.
    QTest::keyClick(Get<QWidget>(LeftMagenta), Qt::Key_Down);
    QTest::keyClick(Get<QWidget>(LeftMagenta), Qt::Key_Down);
    EXPECT_EQ(Shown(LeftMagenta), "+2");
    EXPECT_TRUE(ApplyOn());
    QTest::keyClick(Get<QWidget>(PageControl::Apply), Qt::Key_Space);
    EXPECT_EQ(CountSent("ADJLM=0x02"), 1);

    // The Service Tools page is deleted before the sensor page is shown, the same way the language
    // loop replaces a page.
    delete page;
    page = nullptr;
    ShowPage(MaintenancePageId::EnvironmentSensor);
    Read();
    QTest::keyClick(Get<QWidget>(EnvironmentSensorPage::GetButton), Qt::Key_Space);
    EXPECT_TRUE(Get<QPlainTextEdit>(EnvironmentSensorPage::ResultBox)->toPlainText().contains("73"));
    // Tab leaves the result box: it holds no tab characters.
    EXPECT_TRUE(Get<QPlainTextEdit>(EnvironmentSensorPage::ResultBox)->tabChangesFocus());
}

} // namespace
} // namespace tavo::toolbox::testing
