// Jobs of the communication worker against the simulated printer, with the protocol's waits shortened.
#include "WorkerTestSupport.h"
#include "toolbox/comm/worker/PanelPassword.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace tavo::toolbox::testing {
namespace {

// The usual read: send the command, read the reply and skip the panel-lock check, so no password
// exchange enters the log. PanelLockTest drops SkipPanelLock to bring that check back.
constexpr quint32 ReadFlags = CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock;
const QString DeviceQuery = QStringLiteral("@PJL INFO IWADEVICE\r\n");
const QString OptionsQuery = QStringLiteral("@PJL INFO IWAOPTIONS\r\n");
// The frame of an empty payload, which is what the keep-alive companion sends. Comparing whole
// frames tells it apart from the query frame.
const QByteArray KeepAliveFrame = test::PrinterSim::frame({});

// How long a test waits for something the printer or the worker is about to do before it fails.
constexpr std::chrono::seconds Deadline{20};

// Polls until done() holds or the deadline passes; answers done() at the end.
template <typename Done> bool WaitUntil(Done&& done) {
    // Polls every 5 ms with a real sleep that Timing's scale does not touch, so the 20 s deadline
    // is wall time.
    const auto deadline = std::chrono::steady_clock::now() + Deadline;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // done() is asked once more after the loop, so a condition that turned true during the last
    // sleep still counts.
    return done();
}

// Adds readers of the simulated printer's log to the shared fixture.
class WorkerJobTest : public SimulatedPrinterTest {
protected:
    // The printer's log in order: "request <framed bytes>" and "event <text>" lines.
    QList<QByteArray> Timeline() {
        // Keeps only request and event entries, each prefixed with its kind, so one list shows
        // frames and printer events in the order they happened.
        QList<QByteArray> lines;
        for (const test::PrinterSimLogEntry& entry : sim_->log()) {
            if (entry.kind == "request" || entry.kind == "event")
                lines.append(entry.kind + ' ' + entry.data);
        }
        return lines;
    }
    // Returns the first index at or after from whose line contains part, or -1. Callers pass a
    // found index + 1 to skip the line they just found.
    static qsizetype IndexOf(const QList<QByteArray>& lines, const QByteArray& part, qsizetype from = 0) {
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (lines[i].contains(part))
                return i;
        }
        return -1;
    }
};

TEST_F(WorkerJobTest, ReadDeliversTheReplyAndRunsTheProgressSteps) {
    StartPrinter(true, false);
    RecordingNotify notify;
    RecordingProgress progress;
    CommRequest request;
    request.notify = &notify;
    request.progress = &progress;
    // On success the page gets exactly one reply list. Its first item is keyed by the command as
    // sent and carries the simulated device's data.
    EXPECT_EQ(Run(request, DeviceQuery, ReadFlags), CommResult::Success);
    ASSERT_EQ(notify.replies.size(), 1u);
    ASSERT_FALSE(notify.replies[0].isEmpty());
    EXPECT_EQ(notify.replies[0][0].key, DeviceQuery);
    EXPECT_TRUE(notify.replies[0][0].value.contains(QLatin1String("SERVICETAG=7PX3K2Q")));
    // A plain reply carries parameter 0; the second-command reply in SecondCommandRepliesAreMarked
    // carries SecondCommandReply instead.
    EXPECT_EQ(notify.params, std::vector<quint32>{0});
    EXPECT_EQ(progress.totals, std::vector<int>{8});
    EXPECT_EQ(progress.ends, std::vector<int>{0});
    // Set up, panel lock skipped, sent, read, done: five steps after the total and before the end.
    EXPECT_EQ(progress.calls, "start 8, advance 1, advance 1, advance 1, advance 1, advance 1, end 0");
    EXPECT_TRUE(notify.failures.empty());
    // The job closes the connection it opened.
    EXPECT_FALSE(Connection().IsConnected());
}

// While the page holds a reply, the companion keeps the network connection busy with empty frames; it ends
// with the job, and its frames never mix with the worker's.
TEST_F(WorkerJobTest, KeepAliveBeatsWhileTheJobWaits) {
    // Network only: the other tests pass usb and !usb, so the first argument picks USB and the
    // second the network.
    StartPrinter(false, true);
    bool beat = false;
    RecordingNotify notify;
    notify.answer = [&](int, const PjlReplyItems&) {
        // The worker waits inside this callback, so any empty frame that arrives now was sent by
        // the companion while the page held the reply.
        beat = WaitUntil([&] { return sim_->requests().contains(KeepAliveFrame); });
        return ReplyAnswer::Done;
    };
    CommRequest request;
    request.notify = &notify;
    EXPECT_EQ(Run(request, DeviceQuery, ReadFlags | CommFlag::KeepAlive), CommResult::Success);
    EXPECT_TRUE(beat) << "no keep-alive frame reached the printer while the page held the reply";
    EXPECT_EQ(notify.replies.size(), 1u);
    // Requests() is expected to count the query once and leave the keep-alive frames out.
    EXPECT_EQ(Requests().size(), 1); // the query; everything else was keep-alive
    // A frame that joined a keep-alive and the query into one send matches neither form and fails
    // here.
    for (const QByteArray& frame : sim_->requests()) {
        EXPECT_TRUE(frame == KeepAliveFrame || frame == test::PrinterSim::frame(DeviceQuery.toLatin1()))
            << "a frame of mixed sends: " << frame.toStdString();
    }
    EXPECT_FALSE(Connection().IsConnected());

    // A companion left running would beat on the next connection the page opens.
    const qsizetype before = sim_->requests().size();
    ASSERT_TRUE(Connection().Open(Target(), Type()));
    // Passes through Timing's scale like the worker's own waits, so it spans ten beat intervals
    // however the test scale shrinks them.
    Timing::sleep(std::chrono::milliseconds(30000)); // ten beats
    Connection().Close();
    EXPECT_EQ(sim_->requests().size(), before) << "the keep-alive outlived its job";
}

// A printer whose status never allows the job: USB ends with "busy", the network with "not ready".
TEST_F(WorkerJobTest, StatusThatNeverPassesEndsTheJobUnsent) {
    // The same three status and option pairs run on both transports, and only the result code
    // differs.
    const struct {
        bool usb;
        const char* status;
        quint32 option;
        int result;
    } cases[] = {
        {true, "0x116", 0x08, CommResult::UsbBusy},   {true, "0x120", 0x02, CommResult::UsbBusy},
        {true, "0x120", 0x04, CommResult::UsbBusy},   {false, "0x120", 0x02, CommResult::NotReady},
        {false, "0x120", 0x04, CommResult::NotReady}, {false, "0x116", 0x08, CommResult::NotReady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.usb ? "usb " : "network ") + c.status + " option " +
                     std::to_string(c.option));
        StartPrinter(c.usb, !c.usb);
        ASSERT_TRUE(sim_->command(QStringLiteral("status %1").arg(QLatin1String(c.status))));
        RecordingNotify notify;
        CommRequest request;
        request.notify = &notify;
        EXPECT_EQ(Run(request, DeviceQuery, ReadFlags, c.option), c.result);
        EXPECT_TRUE(notify.replies.empty());
        // Without a progress window, the failure code reaches the page through notify, exactly
        // once.
        EXPECT_EQ(notify.failures, std::vector<int>{c.result});
        // The job gave up before the query went out.
        EXPECT_FALSE(Sent("IWADEVICE"));
    }
}

TEST_F(WorkerJobTest, AnotherModelEndsWithFailureBeforeAnythingIsSent) {
    for (const bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "usb" : "network");
        StartPrinter(usb, !usb);
        // The simulated printer now reports a model other than the supported one.
        ASSERT_TRUE(sim_->command(QStringLiteral("model P7315 Mono Laser")));
        RecordingNotify notify;
        RecordingProgress progress;
        CommRequest request;
        request.notify = &notify;
        request.progress = &progress;
        // These flags leave the panel-lock check on, yet no request reaches the printer at all,
        // because the model check comes first.
        EXPECT_EQ(Run(request, DeviceQuery, CommFlag::SendCommand | CommFlag::ReadReply),
                  CommResult::Failure);
        EXPECT_TRUE(Requests().isEmpty());
        // Start is never called, so no total is reported, but End still delivers Failure.
        EXPECT_TRUE(progress.totals.empty());
        EXPECT_EQ(progress.ends, std::vector<int>{CommResult::Failure});
    }
}

TEST_F(WorkerJobTest, ModelIsComparedIgnoringCase) {
    StartPrinter(true, false);
    // This model differs from the supported one only in letter case, and it is accepted.
    ASSERT_TRUE(sim_->command(QStringLiteral("model p7315EX color LASER")));
    CommRequest request;
    EXPECT_EQ(Run(request, DeviceQuery, ReadFlags), CommResult::Success);
    EXPECT_TRUE(Sent("IWADEVICE"));
}

// Answer 2: read again without clearing (a USB reply list keeps what came before); answer 3: tell the page
// and send the command again.
TEST_F(WorkerJobTest, NotifyAnswersSteerTheExchange) {
    StartPrinter(true, false);
    RecordingNotify notify;
    // The first call is 1; the three calls take the exchange through ReadMore, SendAgain and Done.
    notify.answer = [this](int call, const PjlReplyItems&) {
        if (call == 1) {
            // Stands for a printer that sends the rest of its answer later.
            Connection().SendCommand(OptionsQuery);
            // ReadMore keeps the list, so the second notify sees the query's reply followed by the
            // options reply.
            return ReplyAnswer::ReadMore;
        }
        // The second call asks for the command to be sent again, and the third ends the exchange.
        return call == 2 ? ReplyAnswer::SendAgain : ReplyAnswer::Done;
    };
    CommRequest request;
    request.notify = &notify;
    EXPECT_EQ(Run(request, DeviceQuery, ReadFlags), CommResult::Success);
    ASSERT_EQ(notify.replies.size(), 3u);
    ASSERT_EQ(notify.replies[1].size(), 2);
    EXPECT_EQ(notify.replies[1][0].key, DeviceQuery);
    EXPECT_EQ(notify.replies[1][1].key, OptionsQuery);
    // One repeat, so IWADEVICE is sent twice in all.
    EXPECT_EQ(notify.repeats, 1);
    EXPECT_EQ(CountSent("IWADEVICE"), 2);
    // The repeat keeps the clear flag as it was: the list grows by the new reply.
    ASSERT_EQ(notify.replies[2].size(), 3);
    EXPECT_EQ(notify.replies[2][2].key, DeviceQuery);
}

TEST_F(WorkerJobTest, PageDefinedAnswerBecomesTheResult) {
    StartPrinter(true, false);
    RecordingNotify notify;
    // 6 is none of the ReplyAnswer values used above, and it is taken as the job's result.
    notify.answer = [](int, const PjlReplyItems&) { return 6; };
    RecordingProgress progress;
    CommRequest request;
    request.notify = &notify;
    request.progress = &progress;
    EXPECT_EQ(Run(request, DeviceQuery, ReadFlags), 6);
    // That result also reaches the progress window's End.
    EXPECT_EQ(progress.ends, std::vector<int>{6});
    EXPECT_TRUE(notify.failures.empty()); // with a progress window the failure goes there
}

TEST_F(WorkerJobTest, SecondCommandRepliesAreMarked) {
    StartPrinter(true, false);
    RecordingNotify notify;
    CommRequest request;
    request.notify = &notify;
    request.SetConnection(&Connection(), Target(), Type());
    // The first command sets the value, and the second command, sent after it, reads it back.
    request.SetCommand(QStringLiteral("@PJL DEFAULT POWERSAVETIME=30\r\n"), 0,
                       ReadFlags | CommFlag::SendSecond, 0,
                       QStringLiteral("@PJL DINQUIRE POWERSAVETIME\r\n"));
    ASSERT_TRUE(request.Start());
    EXPECT_EQ(request.Wait(), CommResult::Success);
    // Only the second command's reply reaches the page. It is marked with SecondCommandReply, and
    // its value is the 30 just set.
    EXPECT_EQ(notify.params, std::vector<quint32>{SecondCommandReply});
    ASSERT_EQ(notify.replies.size(), 1u);
    ASSERT_FALSE(notify.replies[0].isEmpty());
    EXPECT_EQ(notify.replies[0][0].value, QStringLiteral("30"));
}

// The printer restarts after the command: back after the pause, the job goes on; never back, it fails.
TEST_F(WorkerJobTest, RestartAfterReconnectsOrGivesUp) {
    const QByteArray PowerSaveCommand("@PJL DEFAULT POWERSAVETIME=30\r\n");
    const QByteArray RebootCommand("@PJL REBOOT\r\n");
    // In the first two rows the printer comes back after 20000 ms times the time scale, which is
    // inside the worker's pause. In the third it stays away for 600000 ms of real time, and the
    // job ends with Failure.
    const struct {
        bool usb;
        int rebootMs; // the printer's own restart time, real time
        int result;
    } cases[] = {
        {true, static_cast<int>(20000 * TimeScale), CommResult::Success},
        {false, static_cast<int>(20000 * TimeScale), CommResult::Success},
        {true, 600000, CommResult::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.usb ? "usb " : "network ") + std::to_string(c.rebootMs));
        StartPrinter(c.usb, !c.usb);
        ASSERT_TRUE(sim_->command(QStringLiteral("reboot-time %1").arg(c.rebootMs)));
        RecordingNotify notify;
        CommRequest request;
        request.notify = &notify;
        // On the network the job runs with a keep-alive, so the timeline check below also covers
        // stopping it before the REBOOT.
        const quint32 keepAlive = c.usb ? 0 : CommFlag::KeepAlive;
        EXPECT_EQ(Run(request, QString::fromLatin1(PowerSaveCommand),
                      CommFlag::SendCommand | CommFlag::RestartAfter | CommFlag::SkipPanelLock | keepAlive),
                  c.result);
        // Both outcomes expect exactly one repeat notification.
        EXPECT_EQ(notify.repeats, 1);
        // RestartAfter makes the worker send the REBOOT itself after the command.
        EXPECT_TRUE(Sent(RebootCommand));
        // The command reached the printer before the REBOOT; nothing reached it again until it was back (the
        // keep-alive was stopped before the REBOOT went out).
        const QList<QByteArray> timeline = Timeline();
        // The REBOOT is searched for from the command onward, so the one found follows it.
        const qsizetype command = IndexOf(timeline, "request " + test::PrinterSim::frame(PowerSaveCommand));
        ASSERT_GE(command, 0) << "the command never reached the printer";
        const qsizetype reboot =
            IndexOf(timeline, "request " + test::PrinterSim::frame(RebootCommand), command);
        ASSERT_GT(reboot, command) << "no REBOOT after the command";
        const qsizetype back = IndexOf(timeline, "event back on", reboot);
        // reboot + 1 skips the REBOOT line itself, so next is the first frame after it.
        const qsizetype next = IndexOf(timeline, "request ", reboot + 1);
        // Either nothing was sent after the REBOOT, as when the printer never returns, or the next
        // frame came after the printer's back-on event.
        EXPECT_TRUE(next < 0 || (back >= 0 && next > back))
            << "a frame reached the printer while it restarted";
        EXPECT_TRUE(sim_->events().join(u'\n').contains(QLatin1String("reboot")));
    }
}

// Each test gets its own temporary folder for chart files, removed with the fixture.
class ChartFileTest : public WorkerJobTest {
protected:
    QString WriteChart(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes when it goes out of scope, so the bytes are written before the returned
        // path is used.
        return file.fileName();
    }
    QTemporaryDir folder_;
};

TEST_F(ChartFileTest, PaperInTheTrayChoosesTheFile) {
    // The literal is split after \x1b so that E is not read as a hex digit. The explicit length
    // keeps the embedded NUL and everything after it: 1 + 1 + 4 + 13 + 1 = 20.
    const QByteArray letter("\x1b"
                            "E\x00\x01\x02\xff letter chart\x0c",
                            20);
    // 14 characters plus the NUL and the form feed give 16.
    const QByteArray a4("A4 chart bytes\x00\x0c", 16);
    WriteChart(QStringLiteral("pitch_LT.prn"), letter);
    WriteChart(QStringLiteral("pitch_A4.prn"), a4);
    // In the rows, paper 6 resolves %s to the _LT file and paper 2 to the _A4 one. The pattern's
    // .PRN differs in case from the written .prn files, and the rows still expect a file to be
    // found.
    const QString pattern = folder_.filePath(QStringLiteral("pitch_%s.PRN"));

    // Paper 3 ends with WrongPaper and no raw job.
    const struct {
        int paper;
        int result;
        QByteArray sent;
    } cases[] = {
        {6, CommResult::Success, letter},
        {2, CommResult::Success, a4},
        {3, CommResult::WrongPaper, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        StartPrinter(true, false);
        ASSERT_TRUE(sim_->command(QStringLiteral("paper %1").arg(c.paper)));
        CommRequest request;
        EXPECT_EQ(Run(request, pattern, CommFlag::SendFile, StatusOption::NeedPaperSize), c.result);
        const QList<QByteArray> raw = sim_->rawJobs();
        // An empty expectation means the printer must receive no raw job at all.
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(raw.isEmpty());
        } else {
            ASSERT_EQ(raw.size(), 1);
            EXPECT_EQ(raw[0], c.sent);
        }
    }
}

TEST_F(ChartFileTest, MissingOrEmptyFileFails) {
    // Only the empty file exists. With paper 6 one pattern finds no file and the other finds zero
    // bytes, and both end with Failure.
    WriteChart(QStringLiteral("empty_LT.prn"), {});
    for (const char* name : {"absent_%s.prn", "empty_%s.prn"}) {
        StartPrinter(true, false);
        ASSERT_TRUE(sim_->command(QStringLiteral("paper 6")));
        CommRequest request;
        EXPECT_EQ(Run(request, folder_.filePath(QString::fromLatin1(name)), CommFlag::SendFile,
                      StatusOption::NeedPaperSize),
                  CommResult::Failure)
            << name;
        // Neither case sends anything to the printer.
        EXPECT_TRUE(sim_->rawJobs().isEmpty());
    }
}

class PanelLockTest : public WorkerJobTest {
protected:
    // The password is set before the lock is switched on.
    void Lock(const char* password) {
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-password %1").arg(QLatin1String(password))));
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-lock on")));
    }
    // Dereferences Encode's result, so the text must be one it can encode; the tests use four
    // digits.
    static QString Encoded(const char* typed) { return *PanelPassword::Encode(QString::fromLatin1(typed)); }
    // Without SkipPanelLock, so every job first asks the printer whether its panel is locked.
    static constexpr quint32 Flags = CommFlag::SendCommand | CommFlag::ReadReply;
};

TEST_F(PanelLockTest, UnlockedPanelMeansNoPasswordTraffic) {
    StartPrinter(true, false);
    ScriptedPrompt prompt;
    CommRequest request;
    request.passwordPrompt = &prompt;
    request.panelPassword = Encoded("1234");
    EXPECT_EQ(Run(request, DeviceQuery, Flags), CommResult::Success);
    // The lock inquiry is sent even though a password is remembered. The panel is unlocked, so the
    // password is never presented and the user never asked.
    EXPECT_TRUE(Sent("@PJL DINQUIRE IWAPANELLOCK\r\n"));
    EXPECT_FALSE(Sent("IWAPWD"));
    EXPECT_EQ(prompt.asked, 0);
}

TEST_F(PanelLockTest, RememberedPasswordIsPresentedOnceWithoutAsking) {
    StartPrinter(true, false);
    Lock("1234");
    ScriptedPrompt prompt;
    CommRequest request;
    request.passwordPrompt = &prompt;
    request.panelPassword = Encoded("1234");
    // Two PJL lines in one command still lead to a single presentation of the password.
    EXPECT_EQ(Run(request, QStringLiteral("@PJL DEFAULT POWERSAVETIME=25\r\n@PJL DINQUIRE POWERSAVETIME\r\n"),
                  Flags),
              CommResult::Success);
    // The exact line the worker is expected to send, with the remembered encoding in quotes.
    EXPECT_EQ(CountSent("@PJL IWAPWD PNLENCRYPTPWD=\"" + Encoded("1234").toLatin1() + "\"\r\n"), 1);
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_EQ(request.panelPassword, Encoded("1234"));
    // The setting took effect in the simulated printer.
    EXPECT_EQ(sim_->control(QStringLiteral("get POWERSAVETIME")).value(0), QStringLiteral("25"));
}

TEST_F(PanelLockTest, RejectedPasswordAsksTheUser) {
    const struct {
        const char* typed; // what the user's prompt presents; null: the user cancels
        int result;
        bool remembered;
    } cases[] = {
        {"1234", CommResult::Success, true},
        {"9999", CommResult::NoPassword, false},
        {nullptr, CommResult::NoPassword, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancel");
        StartPrinter(true, false);
        Lock("1234");
        ScriptedPrompt prompt;
        // Stands for the user's dialog: it receives the session the worker holds for the lock
        // exchange and reports whether the printer accepted an entry.
        prompt.answer = [&](const PanelLockSession& session) -> std::optional<PasswordOutcome> {
            EXPECT_EQ(session.connection, &Connection());
            EXPECT_NE(session.sendLock, nullptr);
            if (c.typed == nullptr)
                return PasswordOutcome{};
            const bool accepted = std::string(c.typed) == "1234";
            return PasswordOutcome{accepted, accepted ? Encoded(c.typed) : QString()};
        };
        RecordingProgress progress;
        CommRequest request;
        request.passwordPrompt = &prompt;
        request.progress = &progress;
        // The printer rejects this password, which is what makes the worker ask the user.
        request.panelPassword = Encoded("0000"); // remembered, no longer valid
        EXPECT_EQ(Run(request, DeviceQuery, Flags), c.result);
        EXPECT_EQ(prompt.asked, 1);
        // A rejected or cancelled prompt clears the remembered password instead of keeping the
        // stale one.
        EXPECT_EQ(request.panelPassword, c.remembered ? Encoded("1234") : QString());
        EXPECT_EQ(Sent("IWADEVICE"), c.result == CommResult::Success);
        // In every row, including cancel, progress ends with the job's result.
        EXPECT_EQ(progress.ends, std::vector<int>{c.result});
    }
}

TEST_F(PanelLockTest, NoPromptAvailableIsAFailure) {
    StartPrinter(true, false);
    Lock("1234");
    CommRequest request;
    // With the panel locked and no prompt to ask, the job ends with Failure rather than NoPassword
    // and sends nothing.
    EXPECT_EQ(Run(request, DeviceQuery, Flags), CommResult::Failure);
    EXPECT_FALSE(Sent("IWADEVICE"));
}

// Printers that misbehave end the job with a result; none of them hangs it.
TEST_F(WorkerJobTest, MisbehavingPrinterEndsTheJob) {
    // Silence and a removed query end with NoReply, a garbage device ID ends with Failure, and a
    // readable model with an unreadable status ends with NotReady under option 0x01.
    const struct {
        const char* name;
        bool usb;
        std::vector<const char*> commands;
        quint32 option;
        int result;
    } cases[] = {
        {"never answers", false, {"reply always silent"}, 0, CommResult::NoReply},
        {"never answers usb", true, {"reply always silent"}, 0, CommResult::NoReply},
        {"does not understand", true, {"info-remove IWADEVICE"}, 0, CommResult::NoReply},
        {"garbage device id", true, {"device-id garbage;;MDL;STS:"}, 0, CommResult::Failure},
        {"garbage status",
         true,
         {"device-id MFG:Tavo;MDL:P7315ex Color Laser;STS:%%%;"},
         0x01,
         CommResult::NotReady},
        {"garbage status network",
         false,
         {"device-id MFG:Tavo;MDL:P7315ex Color Laser;STS:AAA;"},
         0x01,
         CommResult::NotReady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter(c.usb, !c.usb);
        for (const char* command : c.commands)
            ASSERT_TRUE(sim_->command(QString::fromLatin1(command))) << command;
        RecordingNotify notify;
        CommRequest request;
        request.notify = &notify;
        EXPECT_EQ(Run(request, DeviceQuery, ReadFlags, c.option), c.result);
        // Each failure reaches the page exactly once.
        EXPECT_EQ(notify.failures, std::vector<int>{c.result});
    }
}

TEST_F(WorkerJobTest, PrinterThatDropsTheConnectionMidExchange) {
    for (const bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "usb" : "network");
        StartPrinter(usb, !usb);
        // Thirty reads of 300 ms silence (network) or six empty 50 ms reads (USB) each: the drop, a few
        // control commands after the query, comes well inside that window.
        Timing::setScale(0.1);
        ::setenv("TAVO_USB_READ_TIMEOUT_MS", "50", 1);
        // The connection is replaced after the scale and the read timeout are set, so the job
        // below runs on a fresh connection created after both.
        connection_ = std::make_unique<PrinterConnection>();
        // The query gets no answer, so the worker stays in its reads, and the long reboot time
        // keeps the printer away far longer than the job waits.
        ASSERT_TRUE(sim_->command(QStringLiteral("reply always silent")));
        ASSERT_TRUE(sim_->command(QStringLiteral("reboot-time 600000")));
        RecordingNotify notify;
        CommRequest request;
        request.notify = &notify;
        request.SetConnection(&Connection(), Target(), Type());
        request.SetCommand(DeviceQuery, 0, ReadFlags, 0, QString());
        ASSERT_TRUE(request.Start());
        // Waits in real time until the query has gone out or the job has already ended; an ended
        // job fails the next check.
        ASSERT_TRUE(WaitUntil([&] { return Sent("IWADEVICE") || request.IsFinished(); }))
            << "the query never reached the printer";
        ASSERT_FALSE(request.IsFinished()) << "the job ended before the printer dropped the connection";
        // Drops the connection while the worker is still reading.
        ASSERT_TRUE(sim_->command(QStringLiteral("reboot")));
        EXPECT_EQ(request.Wait(), CommResult::NoReply);
        EXPECT_TRUE(notify.replies.empty());
        EXPECT_EQ(notify.failures, std::vector<int>{CommResult::NoReply});
        // The drop ends the job with NoReply instead of the query being resent.
        EXPECT_EQ(CountSent("IWADEVICE"), 1) << "the query is not sent again after the drop";
        EXPECT_FALSE(Connection().IsConnected());
    }
}

} // namespace
} // namespace tavo::toolbox::testing
