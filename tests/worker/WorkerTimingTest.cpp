// The worker's waits and retries, step by step, against a scripted USB printer: the readiness loop, the start
// of a job, the panel-lock check's failure paths and the restart. The log holds every device access and every
// protocol wait in order, so a count or a pause that changes shows up as a different sequence.
#include "FakeUsbPrinter.h"
#include "toolbox/comm/worker/CommRequest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavo::toolbox::testing {
namespace {

const QByteArray Busy = DeviceIdWithStatus(0x116); // not ready for option 0x08
const QByteArray Ready = DeviceIdWithStatus(StatusReady);
constexpr char Command[] = "@PJL DEFAULT POWERSAVETIME=45\r\n";
constexpr char SentCommand[] = "send @PJL DEFAULT POWERSAVETIME=45";

// Records the notify window's calls in the printer's log.
class LoggingNotify final : public NotifyTarget {
public:
    explicit LoggingNotify(FakeUsbPrinterState& state) : state_(state) {}
    int OnReply(const PjlReplyItems&, quint32) override {
        state_.Log("reply");
        return 0;
    }
    void OnRepeat(CommRequest&) override { state_.Log("repeat"); }
    void OnFailure(int code) override { state_.Log("failure " + std::to_string(code)); }

private:
    FakeUsbPrinterState& state_;
};

class CountingPrompt final : public PasswordPrompt {
public:
    std::optional<PasswordOutcome> Ask(const PanelLockSession&) override {
        ++asked;
        return PasswordOutcome{};
    }
    int asked = 0;
};

struct JobRun {
    int result = -100;
    std::vector<std::string> log;
};

JobRun RunJob(FakeUsbPrinter& printer, quint32 flags, quint32 option, CommRequest& request) {
    LoggingNotify notify(*printer.state);
    request.notify = &notify;
    request.SetConnection(&printer.connection, FakeUsbPrinter::Target(), PrinterConnection::TypeUsb);
    request.SetCommand(QString::fromLatin1(Command), option, flags, 0, QString());
    EXPECT_TRUE(request.Start());
    JobRun run;
    run.result = request.Wait();
    run.log = printer.state->Log();
    request.notify = nullptr;
    return run;
}

// A failed job without a progress window ends by telling the notify window.
std::vector<std::string> Ending(std::vector<std::string> log, int result) {
    if (result != CommResult::Success)
        log.push_back("failure " + std::to_string(result));
    return log;
}

std::string Show(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& entry : log)
        text += entry + "\n";
    return text;
}

// The part of the log from the first entry equal to `from` on.
std::vector<std::string> From(const std::vector<std::string>& log, const std::string& from) {
    return {std::find(log.begin(), log.end(), from), log.end()};
}

constexpr quint32 Send = CommFlag::SendCommand | CommFlag::SkipPanelLock;

TEST(WorkerTimingTest, ReadinessLoopCountsSpacesAndReopens) {
    const struct {
        const char* name;
        std::vector<std::optional<QByteArray>> ids; // after the model check's read
        quint32 option;
        int result;
        std::vector<std::string> afterModel;
    } cases[] = {
        {"busy USB printer: 15 tries 3 s apart, then in use",
         {Busy},
         0x08,
         CommResult::UsbBusy,
         Repeat({"id", "sleep 3000"}, 15)},
        {"unreadable status: reopened, 1 s apart, 15 tries, then not ready",
         {std::nullopt},
         0x08,
         CommResult::NotReady,
         Repeat({"id-fail", "open", "sleep 1000"}, 15)},
        {"a status word too short for a code counts as unreadable",
         {QByteArray("MDL:P7315ex Color Laser;STS:AAE=;")},
         0x08,
         CommResult::NotReady,
         Repeat({"id", "open", "sleep 1000"}, 15)},
        {"ready at the third try",
         {Busy, Busy, Ready},
         0x08,
         CommResult::Success,
         Join({Repeat({"id", "sleep 3000"}, 2), {"id", "id", SentCommand, "id"}})},
        {"unreadable once, then ready",
         {std::nullopt, Ready},
         0x08,
         CommResult::Success,
         {"id-fail", "open", "sleep 1000", "id", "id", SentCommand, "id"}},
        {"option 0 passes any status, but USB adds the 0x40 test, which 0x116 never passes",
         {Busy},
         0,
         CommResult::UsbBusy,
         Join({{"id"}, Repeat({"id", "sleep 3000"}, 15)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbPrinter printer;
        printer.state->deviceIds = {Ready};
        printer.state->deviceIds.insert(printer.state->deviceIds.end(), c.ids.begin(), c.ids.end());
        CommRequest request;
        const JobRun run = RunJob(printer, Send, c.option, request);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.log, Ending(Join({{"open", "id"}, c.afterModel}), c.result)) << Show(run.log);
    }
}

TEST(WorkerTimingTest, JobStartDelaysAndChecksTheModel) {
    const QByteArray other = "MFG:Tavo;MDL:P9999 Laser;STS:AAABIA==;";
    const struct {
        const char* name;
        quint32 flags;
        std::vector<std::optional<QByteArray>> ids;
        int result;
        std::vector<std::string> log;
    } cases[] = {
        {"DelayStart waits 3 s before the printer is opened",
         Send | CommFlag::DelayStart,
         {Ready},
         CommResult::Success,
         {"sleep 3000", "open", "id", "id", "id", SentCommand, "id"}},
        {"no device ID: the USB device is reopened once and asked again",
         Send,
         {std::nullopt, Ready},
         CommResult::Success,
         {"open", "id-fail", "open", "id", "id", "id", SentCommand, "id"}},
        {"still no device ID after the reopen: failure before anything is sent",
         Send,
         {std::nullopt},
         CommResult::Failure,
         {"open", "id-fail", "open", "id-fail"}},
        {"another model: failure without a reopen", Send, {other}, CommResult::Failure, {"open", "id"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbPrinter printer;
        printer.state->deviceIds = c.ids;
        CommRequest request;
        const JobRun run = RunJob(printer, c.flags, 0, request);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.log, Ending(c.log, c.result)) << Show(run.log);
    }
}

TEST(WorkerTimingTest, PanelLockFailurePaths) {
    const QByteArray lockQuery = "@PJL DINQUIRE IWAPANELLOCK";
    struct Case {
        const char* name;
        bool lockAnswered;
        QString remembered;
        std::vector<std::optional<QByteArray>> ids;
        int result;
        bool commandSent;
    };
    std::vector<std::optional<QByteArray>> unreadableThenReady{Ready};
    for (int i = 0; i < 15; ++i)
        unreadableThenReady.push_back(std::nullopt);
    unreadableThenReady.push_back(Ready);
    const Case table[] = {
        {"lock query unanswered", false, QString(), {Ready}, CommResult::Failure, false},
        {"remembered password unanswered",
         true,
         QStringLiteral("aw6l1WoM"),
         {Ready},
         CommResult::Failure,
         false},
        {"status unreadable through the lock query: the check answers 3 and the job goes on", true, QString(),
         unreadableThenReady, CommResult::Success, true},
        {"USB printer busy during the lock query: the job ends in use",
         true,
         QString(),
         {Ready, Ready, Busy},
         CommResult::UsbBusy,
         false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        FakeUsbPrinter printer;
        printer.state->deviceIds = c.ids;
        printer.state->answer = [&c, &lockQuery](const QByteArray& line) -> QByteArray {
            if (line == lockQuery)
                return c.lockAnswered ? "ON" : "";
            return {}; // the password is never answered
        };
        CountingPrompt prompt;
        CommRequest request;
        request.passwordPrompt = &prompt;
        request.panelPassword = c.remembered;
        const JobRun run = RunJob(printer, CommFlag::SendCommand, 0, request);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(std::count(run.log.begin(), run.log.end(), SentCommand), c.commandSent ? 1 : 0)
            << Show(run.log);
        EXPECT_EQ(prompt.asked, 0);
    }
}

TEST(WorkerTimingTest, RestartPausesThenReopensWithoutKeepAliveTraffic) {
    const struct {
        const char* name;
        int failedReopens; // after the reboot
        int result;
    } cases[] = {
        {"printer back at the fifth try", 4, CommResult::Success},
        {"printer never back: 31 tries, 1 s apart", 1000, CommResult::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUsbPrinter printer;
        auto state = printer.state;
        int rebootOpen = -1;
        state->opens = [&](int n) {
            // Called under the state's lock: the log cannot change meanwhile.
            const bool rebooted = std::count(state->log.begin(), state->log.end(), "send @PJL REBOOT") > 0;
            if (rebooted && rebootOpen < 0)
                rebootOpen = n;
            return !rebooted || n - rebootOpen >= c.failedReopens;
        };
        CommRequest request;
        const JobRun run = RunJob(printer, Send | CommFlag::RestartAfter | CommFlag::KeepAlive, 0, request);
        EXPECT_EQ(run.result, c.result);

        const int tries = std::min(c.failedReopens + 1, 31);
        std::vector<std::string> reopen{"open-fail"};
        for (int i = 1; i < tries; ++i) {
            reopen.push_back("sleep 1000");
            reopen.push_back(i < c.failedReopens ? "open-fail" : "open");
        }
        // Nothing between the reboot and the reconnect: no keep-alive frame, no status read.
        const std::vector<std::string> expected =
            Ending(Join({{"send @PJL REBOOT", "sleep 10000", "repeat"}, reopen}), c.result);
        const std::vector<std::string> tail = From(run.log, "send @PJL REBOOT");
        if (c.result == CommResult::Success) {
            // After the reconnect the job goes on (and the keep-alive beats again).
            ASSERT_GE(tail.size(), expected.size()) << Show(run.log);
            EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + expected.size()), expected)
                << Show(run.log);
        } else {
            EXPECT_EQ(tail, expected) << Show(run.log);
        }
    }
}

// A keep-alive beat that is still waiting for an unreadable status gives up as soon as the worker stops it
// for the reboot, instead of finishing its readiness loop (15 unreadable reads) first.
TEST(WorkerTimingTest, KeepAliveBeatGivesUpAtTheStop) {
    FakeUsbPrinter printer;
    // Waits long enough that a busy machine still sees the stop come well inside the beat's loop.
    Timing::setScale(0.05);
    auto state = printer.state;
    // Runs under the state's lock: once the command has gone, every status read fails.
    state->answer = [state = state.get()](const QByteArray& line) -> QByteArray {
        if (line.startsWith("@PJL DEFAULT")) {
            state->deviceIds = {std::nullopt};
            state->idReads = 0;
        }
        return {};
    };
    CommRequest request;
    LoggingNotify notify(*state);
    request.notify = &notify;
    request.SetConnection(&printer.connection, FakeUsbPrinter::Target(), PrinterConnection::TypeUsb);
    // The first beat comes 3 s after the start; the worker stops it 6 s after the send, while the beat's
    // readiness loop has most of its 15 s to go.
    request.SetCommand(QString::fromLatin1(Command), 0, Send | CommFlag::RestartAfter | CommFlag::KeepAlive,
                       6000, QString());
    ASSERT_TRUE(request.Start());
    request.Wait();
    const std::vector<std::string> log = state->Log();
    const auto pause = std::find(log.begin(), log.end(), "sleep 10000");
    ASSERT_NE(pause, log.end()) << Show(log);
    // Before the reboot's pause: the beat's failed reads, then the worker's own 15 for the reboot.
    const auto failed = std::count(log.begin(), pause, "id-fail");
    EXPECT_GT(failed, 15) << "the beat never met the unreadable status: " << Show(log);
    EXPECT_LT(failed, 15 + 10) << "the beat went on after the stop: " << Show(log);
}

// The keep-alive's beat shares the USB device with the worker: a beat whose status read fails reopens it. It
// must never do so while the worker reads a reply from it, or the read goes on with a handle that is gone.
TEST(WorkerTimingTest, KeepAliveNeverUsesTheDeviceDuringAReplyRead) {
    FakeUsbPrinter printer;
    auto state = printer.state;
    // Runs under the state's lock: the command is answered, and from then on every status read fails.
    state->answer = [state = state.get()](const QByteArray& line) -> QByteArray {
        if (!line.startsWith("@PJL DEFAULT"))
            return {};
        state->deviceIds = {std::nullopt};
        state->idReads = 0;
        state->replyReadWindow = std::chrono::milliseconds(300); // ten beats, well inside the reply deadline
        return "OK";
    };
    CommRequest request;
    const JobRun run = RunJob(printer, Send | CommFlag::ReadReply | CommFlag::KeepAlive, 0, request);
    const auto read = std::find(run.log.begin(), run.log.end(), "read");
    ASSERT_NE(read, run.log.end()) << "the reply was never read: " << Show(run.log);
    ASSERT_LT(std::next(read), run.log.end()) << Show(run.log);
    EXPECT_EQ(*std::next(read), "read-done")
        << "the device was used during the reply read: " << Show(run.log);
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), "reply"), run.log.end()) << Show(run.log);
}

// A printer that never answers: the reply is read 30 times, half a second apart, before the job gives up.
TEST(WorkerTimingTest, ASilentPrinterIsReadThirtyTimes) {
    FakeUsbPrinter printer;
    CommRequest request;
    const JobRun run = RunJob(printer, Send | CommFlag::ReadReply, 0, request);
    EXPECT_NE(run.result, CommResult::Success);
    const std::vector<std::string> afterSend = From(run.log, SentCommand);
    ASSERT_FALSE(afterSend.empty()) << Show(run.log);
    EXPECT_EQ(std::count(afterSend.begin(), afterSend.end(), "sleep 500"), 30) << Show(run.log);
}

} // namespace
} // namespace tavo::toolbox::testing
