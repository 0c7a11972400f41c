// Runs the real program, offscreen, against a registry, a print spooler and guard folder of the test's own.
#include "QtPrinting.h"
#include "platform/spooler/FileSpooler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavo::toolbox {
namespace {

using platform::PrinterAttributeEnableBidi;

// One bound, 60 seconds, for starting, finishing and waiting for a trace line.
constexpr int LongWaitMs = 60000;

// A file that cannot be opened reads as an empty list, so polling before the program has written
// its trace simply finds nothing. Empty lines are dropped.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// One run of the program with its own trace and message files.
class ToolBoxProcess {
public:
    // The trace and message paths reach the program only through these environment variables.
    // ForwardedErrorChannel sends the child's stderr to the test's own stderr, which leaves stdout
    // for Output.
    ToolBoxProcess(const QString& program, QProcessEnvironment environment, const QString& logStem)
        : tracePath_(logStem + ".trace"), messagePath_(logStem + ".messages") {
        environment.insert("TAVO_STARTUP_LOG", tracePath_);
        environment.insert("TAVO_MESSAGE_LOG", messagePath_);
        process_.setProgram(program);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    // Kills a child that is still running and waits for it, so no process outlives the test or
    // keeps using its temporary folder.
    ~ToolBoxProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(LongWaitMs);
        }
    }

    void Start(const QStringList& arguments) {
        process_.setArguments(arguments);
        process_.start();
        // In a void helper, a failing ASSERT returns only from Start. The caller carries on with a
        // process that never started.
        ASSERT_TRUE(process_.waitForStarted(LongWaitMs)) << process_.errorString().toStdString();
    }

    // Waits until the trace has a line beginning with the text; false when the program ended without it.
    bool WaitForTrace(const QString& beginning) {
        // Each pass waits up to 20 ms, and waited grows by 20 per pass, so the whole loop is
        // bounded by LongWaitMs.
        for (int waited = 0; waited < LongWaitMs; waited += 20) {
            if (HasTrace(beginning)) {
                return true;
            }
            // Once the process has ended, the trace is read one last time, because the line may
            // have been written just before exit.
            if (process_.state() == QProcess::NotRunning || process_.waitForFinished(20)) {
                return HasTrace(beginning);
            }
        }
        return false;
    }

    bool HasTrace(const QString& beginning) const {
        const QStringList lines = Trace();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.startsWith(beginning); });
    }

    // Ends normally with exit code 0 (a sanitizer report or a crash would not).
    void ExpectCleanExit() {
        // If the process has not finished in time, the ASSERT returns here and the status and code
        // checks are skipped.
        ASSERT_TRUE(process_.waitForFinished(LongWaitMs));
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process_.exitCode(), 0);
    }

    // terminate asks the process to end and gives it a chance to shut down normally, whereas Crash
    // uses kill, which allows no cleanup.
    void Terminate() { process_.terminate(); }
    void Crash() {
        process_.kill();
        process_.waitForFinished(LongWaitMs);
    }

    // The log file is re-read on every call, so results reflect what the program has written so
    // far.
    QStringList Trace() const { return ReadLines(tracePath_); }
    QStringList Messages() const { return ReadLines(messagePath_); }
    QByteArray Output() { return process_.readAllStandardOutput(); }

private:
    QString tracePath_;
    QString messagePath_;
    QProcess process_;
};

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // Every program lands in one folder, the test's own among them.
        const QString binFolder =
            qEnvironmentVariable("TAVO_BIN_DIR", QCoreApplication::applicationDirPath());
        // TAVO_BIN_DIR, when set, overrides the folder the test binary runs from.
        program_ = binFolder + "/WKB8RSZ";
        spoolerFile_ = folder_.filePath("spooler.json");
        QDir(folder_.path()).mkpath("registry");
        environment_ = QProcessEnvironment::systemEnvironment();
        // The offscreen Qt platform lets the program open windows without a display.
        environment_.insert("QT_QPA_PLATFORM", "offscreen");
        environment_.insert("TAVO_REGISTRY_ROOT", folder_.filePath("registry"));
        environment_.insert("TAVO_SPOOLER_FILE", spoolerFile_);
        environment_.insert("TAVO_INSTANCE_DIR", folder_.filePath("guards"));
        // Drops any inherited target or auto-close setting, so only Launch sets them, one run at a
        // time.
        environment_.remove("TAVO_SELECT_TARGET");
        environment_.remove("TAVO_AUTOCLOSE_MS");
        // A caller's own LSAN_OPTIONS is kept. Otherwise the suppression list is taken from the
        // source tree.
        if (!environment_.contains("LSAN_OPTIONS")) {
            environment_.insert("LSAN_OPTIONS", "suppressions=" + qEnvironmentVariable("TAVO_SOURCE_DIR") +
                                                    "/tests/lsan.supp");
        }

        platform::SpoolerFileContent content;
        content.ports = {{"USB001", "USBMON.DLL", {}},
                         {"USB002", "USBMON.DLL", {}},
                         {"IP_127.0.0.5", "TCPMON.DLL", {{"IPAddress", "127.0.0.5"}}}};
        // Office USB and Quiet share USB001, but only Office USB has bidi. 0x8 is a further bit
        // that must survive every switch and restore.
        content.printers = {{"Office USB", "USB001", PrinterAttributeEnableBidi | 0x8},
                            {"Quiet", "USB001", 0x8},
                            {"Other", "USB002", PrinterAttributeEnableBidi},
                            {"Net", "IP_127.0.0.5", PrinterAttributeEnableBidi}};
        EXPECT_TRUE(platform::WriteSpoolerFile(spoolerFile_, content));
    }

    // The target and the auto-close value are set only when non-empty. Each launch gets a numbered
    // log stem (1, 2, …) in the test folder, so two processes in one test keep separate traces.
    std::unique_ptr<ToolBoxProcess> Launch(const QStringList& arguments, const QString& selectTarget = {},
                                           const QString& autoCloseMs = {}) {
        QProcessEnvironment environment = environment_;
        if (!selectTarget.isEmpty()) {
            environment.insert("TAVO_SELECT_TARGET", selectTarget);
        }
        if (!autoCloseMs.isEmpty()) {
            environment.insert("TAVO_AUTOCLOSE_MS", autoCloseMs);
        }
        auto process = std::make_unique<ToolBoxProcess>(program_, environment,
                                                        folder_.filePath(QString::number(++launches_)));
        process->Start(arguments);
        return process;
    }

    // Reads the spooler file afresh, so it shows what the running program has written. A missing
    // printer yields default attributes.
    quint32 AttributesOf(const QString& printer) const {
        return platform::FileSpooler(spoolerFile_)
            .Printer(printer)
            .value_or(platform::SpoolerPrinter{})
            .attributes;
    }

    // Declared before application_ so they are initialised first. QCoreApplication keeps argc and
    // argv by reference, so they must live as long as it does.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    QTemporaryDir folder_;
    QString program_;
    QString spoolerFile_;
    QProcessEnvironment environment_;
    int launches_ = 0;
};

TEST_F(StartupTest, MissingNetworkSearchLibraryShows7860) {
    // The program alone in a folder of its own, without libQVSNMP.so beside it.
    const QString lonely = folder_.filePath("lonely");
    ASSERT_TRUE(QDir().mkpath(lonely));
    // The copy sits in a folder without libQVSNMP.so. Message 7860 is expected, with no main
    // window and Office USB left untouched.
    ASSERT_TRUE(QFile::copy(program_, lonely + "/WKB8RSZ"));
    program_ = lonely + "/WKB8RSZ";
    auto toolBox = Launch({"/P:Office USB"});
    toolBox->ExpectCleanExit();
    EXPECT_EQ(toolBox->Messages(), QStringList({"7860"}));
    EXPECT_FALSE(toolBox->HasTrace("main-window"));
    EXPECT_EQ(AttributesOf("Office USB"), PrinterAttributeEnableBidi | 0x8);
}

TEST_F(StartupTest, UnknownPrinterShows7891) {
    auto toolBox = Launch({"/P:Nowhere"});
    toolBox->ExpectCleanExit();
    EXPECT_EQ(toolBox->Messages(), QStringList({"7891"}));
    EXPECT_FALSE(toolBox->HasTrace("select-printer"));
    EXPECT_FALSE(toolBox->HasTrace("main-window"));
}

TEST_F(StartupTest, UsbPrinterOnCommandLineOpensItsMainWindowWithoutSelection) {
    // The name has a space; the switch may be written in lower case.
    auto toolBox = Launch({"/p:Office", "USB"}, {}, "0");
    toolBox->ExpectCleanExit();
    // No printer is attached here: the first page's read may report 7830, and nothing else may appear.
    for (const QString& message : toolBox->Messages()) {
        EXPECT_EQ(message, "7830");
    }
    EXPECT_FALSE(toolBox->HasTrace("select-printer"));
    // Trace lines are matched by prefix, so extra text after "USB001 1" does not matter.
    EXPECT_TRUE(toolBox->HasTrace("main-window USB001 1"));
    EXPECT_TRUE(toolBox->HasTrace("bidi-suspended 1"));
    EXPECT_TRUE(toolBox->HasTrace("bidi-restored 1"));
}

TEST_F(StartupTest, BidiIsOffWhileTheMainWindowRunsAndRestoredAfter) {
    auto toolBox = Launch({"/P:Office USB"});
    // Attributes are read only after the main-window line appears. By then Office USB must have
    // lost bidi, while Quiet, Other and Net keep theirs.
    ASSERT_TRUE(toolBox->WaitForTrace("main-window USB001 1"));
    EXPECT_EQ(AttributesOf("Office USB"), 0x8u);
    EXPECT_EQ(AttributesOf("Quiet"), 0x8u);
    EXPECT_EQ(AttributesOf("Other"), PrinterAttributeEnableBidi);
    EXPECT_EQ(AttributesOf("Net"), PrinterAttributeEnableBidi);

    // The session ends: the program leaves its window through its normal shutdown.
    toolBox->Terminate();
    toolBox->ExpectCleanExit();
    EXPECT_EQ(AttributesOf("Office USB"), PrinterAttributeEnableBidi | 0x8);
    EXPECT_EQ(AttributesOf("Quiet"), 0x8u) << "a queue that was off stays off";
}

TEST_F(StartupTest, NetworkTargetSwitchesItsTcpQueue) {
    // The target and type come through TAVO_SELECT_TARGET as "address,type" instead of the command
    // line.
    auto toolBox = Launch({}, "127.0.0.5,2");
    ASSERT_TRUE(toolBox->WaitForTrace("main-window 127.0.0.5 2"));
    EXPECT_EQ(AttributesOf("Net"), 0u);
    EXPECT_EQ(AttributesOf("Office USB"), PrinterAttributeEnableBidi | 0x8);
    toolBox->Terminate();
    toolBox->ExpectCleanExit();
    EXPECT_EQ(AttributesOf("Net"), PrinterAttributeEnableBidi);
}

TEST_F(StartupTest, SecondStartWithoutArgumentsBringsTheFirstSelectionForward) {
    auto first = Launch({});
    // The first instance is still in its selection window when the second starts.
    ASSERT_TRUE(first->WaitForTrace("select-printer"));

    auto second = Launch({});
    second->ExpectCleanExit();
    EXPECT_TRUE(second->HasTrace("already-running selection answered=1"));
    EXPECT_FALSE(second->HasTrace("select-printer"));
    EXPECT_TRUE(second->Messages().isEmpty());
    // The first instance records the probe it answered, matching the second's answered=1.
    EXPECT_TRUE(first->WaitForTrace("probe selection answered=1"));

    first->Terminate();
    first->ExpectCleanExit();
    EXPECT_FALSE(first->HasTrace("main-window"));
}

TEST_F(StartupTest, SameTargetExitsAndDifferentTargetRunsBeside) {
    auto first = Launch({}, "USB001,1");
    ASSERT_TRUE(first->WaitForTrace("main-window USB001 1"));

    auto same = Launch({"/P:Office USB"});
    same->ExpectCleanExit();
    EXPECT_TRUE(same->HasTrace("already-running Tavo P7315ex Color Laser Printer - USB001 answered=1"));
    EXPECT_FALSE(same->HasTrace("main-window"));
    EXPECT_TRUE(first->WaitForTrace("probe Tavo P7315ex Color Laser Printer - USB001 answered=1"));
    // The second start for the same target ends without restoring anything, so Office USB stays
    // switched off by the first.
    EXPECT_EQ(AttributesOf("Office USB"), 0x8u) << "the second start must not restore the first one's queues";

    auto other = Launch({}, "USB002,1");
    ASSERT_TRUE(other->WaitForTrace("main-window USB002 1"));
    EXPECT_EQ(AttributesOf("Other"), 0u);

    other->Terminate();
    other->ExpectCleanExit();
    first->Terminate();
    first->ExpectCleanExit();
    EXPECT_EQ(AttributesOf("Office USB"), PrinterAttributeEnableBidi | 0x8);
    EXPECT_EQ(AttributesOf("Other"), PrinterAttributeEnableBidi);
}

TEST_F(StartupTest, CrashedInstanceDoesNotBlockTheNextStart) {
    auto crashed = Launch({});
    ASSERT_TRUE(crashed->WaitForTrace("select-printer"));
    // kill leaves the first instance's guard state behind in the guards folder. The next start
    // must still reach the selection and must not report an instance already running.
    crashed->Crash();

    auto next = Launch({});
    EXPECT_TRUE(next->WaitForTrace("select-printer"));
    EXPECT_FALSE(next->HasTrace("already-running"));
    next->Terminate();
    next->ExpectCleanExit();
}

TEST_F(StartupTest, HelpPrintsUsage) {
    auto toolBox = Launch({"--help"});
    toolBox->ExpectCleanExit();
    EXPECT_TRUE(toolBox->Output().contains("/P:"));
    // With --help, the usage text goes to stdout and the program ends before writing any trace
    // line.
    EXPECT_TRUE(toolBox->Trace().isEmpty());
}

} // namespace
} // namespace tavo::toolbox
