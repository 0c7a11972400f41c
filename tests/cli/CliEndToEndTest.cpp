// toolbox-cli against the simulated printer: exact output lines and exit codes.
#include "support/PrinterSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::toolbox::cli {
namespace {

// The outcome of one toolbox-cli run; exitCode stays -1 when the process did not exit normally.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class CliEndToEndTest : public ::testing::Test {
protected:
    // Replaces any earlier simulator, so each loop pass starts from a new printer; a USB simulator
    // has SNMP off and a network one has it on.
    test::PrinterSim& StartPrinter(bool usb) {
        test::PrinterSimOptions options;
        options.usb = usb;
        options.snmp = !usb;
        sim_ = std::make_unique<test::PrinterSim>(options);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // reference.
        EXPECT_TRUE(sim_->isRunning()) << sim_->error().toStdString();
        return *sim_;
    }

    CliRun Run(const QStringList& arguments, const QByteArray& input = {},
               const QStringList& extraEnvironment = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every run gets the same time scale and a 10 ms USB read timeout, set before the per-case
        // entries so those can override them.
        environment.insert(QStringLiteral("TAVO_TIME_SCALE"), QStringLiteral("0.01"));
        environment.insert(QStringLiteral("TAVO_USB_READ_TIMEOUT_MS"), QStringLiteral("10"));
        // Removed so that a password already set in the surrounding environment cannot reach a
        // case; only extraEnvironment can supply one.
        environment.remove(QStringLiteral("TAVO_PANEL_PASSWORD"));
        if (sim_) {
            // The USB folder is passed only when the simulator has one; the SNMP port is passed
            // whenever a simulator exists.
            if (!sim_->usbDir().isEmpty())
                environment.insert(QStringLiteral("TAVO_USB_SIM_DIR"), sim_->usbDir());
            environment.insert(QStringLiteral("QVSNMP_PORT"), QString::number(sim_->snmpPort()));
        }
        for (const QString& entry : extraEnvironment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process.setProcessEnvironment(environment);
        // Every program of the build lands beside the simulator.
        const QFileInfo simulator(QString::fromLocal8Bit(test::simulatorProgram()));
        // toolbox-cli is taken from the simulator's own folder.
        process.start(simulator.dir().filePath(QStringLiteral("toolbox-cli")), arguments);
        EXPECT_TRUE(process.waitForStarted());
        // Writing the input and then closing stdin lets a program that reads its input see the end
        // of it instead of waiting.
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return CliRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      process.readAllStandardOutput(), process.readAllStandardError()};
    }

    std::unique_ptr<test::PrinterSim> sim_;
};

TEST_F(CliEndToEndTest, ExchangePrintsEachItemEscaped) {
    // The same command and the same expected output over USB and over the network.
    for (const bool usb : {true, false}) {
        SCOPED_TRACE(usb ? "usb" : "network");
        StartPrinter(usb);
        // The doubled backslashes reach the simulator as a backslash-n pair and as a literal
        // backslash in "a\b".
        ASSERT_TRUE(sim_->command(QStringLiteral("info-body IWAENVIRONMENT TEMP=23\\nNOTE=a\\b")));
        const QString target = usb ? QStringLiteral("USB001") : sim_->address();
        const CliRun run =
            Run({QStringLiteral("--target"), target, QStringLiteral("exchange"), QStringLiteral("--command"),
                 QStringLiteral(R"(@PJL INFO IWAENVIRONMENT\r\n@PJL DINQUIRE POWERSAVETIME\r\n)"),
                 QStringLiteral("--flags"), QStringLiteral("0x25")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Both blocks over either transport: a USB read that expects blocks keeps what follows a form feed.
        const QByteArray expected = "item\t@PJL INFO IWAENVIRONMENT\\r\\n\tTEMP=23\\r\\nNOTE=a\\\\b\n"
                                    "item\t@PJL DINQUIRE POWERSAVETIME\\r\\n\t10\n"
                                    "result\t0\n";
        EXPECT_EQ(run.out, expected);
    }
}

TEST_F(CliEndToEndTest, ResultCodeIsTheExitCode) {
    // Each case sets one simulator state and expects the code on the result line to equal the exit
    // code.
    const struct {
        const char* name;
        const char* state;
        QStringList arguments;
        QByteArray out;
        int exitCode;
    } cases[] = {
        {"busy",
         "status 0x116",
         {QStringLiteral("exchange"), QStringLiteral("--command"),
          QStringLiteral(R"(@PJL INFO IWAENVIRONMENT\r\n)"), QStringLiteral("--status-option"),
          QStringLiteral("8")},
         "result\t8\n",
         8},
        {"model", "ping", {QStringLiteral("model")}, "model\tP7315ex Color Laser\nresult\t0\n", 0},
        {"other model", "model Other Laser", {QStringLiteral("model")}, "model\tOther Laser\nresult\t1\n", 1},
        {"unanswered",
         "reply always silent",
         {QStringLiteral("exchange"), QStringLiteral("--command"),
          QStringLiteral(R"(@PJL INFO IWADEVICE\r\n)"), QStringLiteral("--flags"), QStringLiteral("0x25")},
         "result\t2\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new printer per case, so no state carries over from the case before.
        StartPrinter(true);
        ASSERT_TRUE(sim_->command(QString::fromLatin1(c.state)));
        const CliRun run =
            Run(QStringList{QStringLiteral("--target"), QStringLiteral("USB001")} + c.arguments);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.exitCode, c.exitCode);
    }
}

TEST_F(CliEndToEndTest, PanelPasswordFromEnvironmentOrInputNeverEchoed) {
    // In the input case the first line is wrong and the second right, and it still succeeds; a
    // wrong environment password fails with 4 even though the right one waits on the input.
    const struct {
        const char* name;
        QStringList environment;
        QByteArray input;
        int exitCode;
    } cases[] = {
        {"environment", {QStringLiteral("TAVO_PANEL_PASSWORD=1234")}, {}, 0},
        {"input", {}, "9999\n1234\n", 0},
        {"wrong environment", {QStringLiteral("TAVO_PANEL_PASSWORD=9999")}, "1234\n", 4},
        {"no password", {}, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter(true);
        // With the panel locked under 1234, the POWERSAVETIME write is expected to take effect
        // only when the run exits 0.
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-password 1234")));
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-lock on")));
        const CliRun run =
            Run({QStringLiteral("--target"), QStringLiteral("USB001"), QStringLiteral("exchange"),
                 QStringLiteral("--command"), QStringLiteral(R"(@PJL DEFAULT POWERSAVETIME=25\r\n)"),
                 QStringLiteral("--flags"), QStringLiteral("1")},
                c.input, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray("result\t") + QByteArray::number(c.exitCode) + "\n");
        // Neither password may appear on either output stream, whichever way it was given.
        EXPECT_FALSE(run.out.contains("1234") || run.err.contains("1234") || run.err.contains("9999"));
        // 10 is the value read back when the write did not happen.
        EXPECT_EQ(sim_->control(QStringLiteral("get POWERSAVETIME")).value(0),
                  c.exitCode == 0 ? QStringLiteral("25") : QStringLiteral("10"));
    }
}

TEST_F(CliEndToEndTest, SendFileChoosesThePaperFile) {
    QTemporaryDir folder;
    // The file is written as lower-case pitch_LT.prn while the command asks for pitch_%s.PRN; with
    // the simulator's paper set to 6, this file is expected to be chosen.
    QFile chart(folder.filePath(QStringLiteral("pitch_LT.prn")));
    ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
    // The explicit length keeps the bytes after the NUL; splitting the literal after "\x1b" stops
    // the E from being read as part of the hex escape.
    const QByteArray bytes("\x1b"
                           "E\x00\xff chart\r\n\x0c",
                           12);
    chart.write(bytes);
    chart.close();
    StartPrinter(true);
    ASSERT_TRUE(sim_->command(QStringLiteral("paper 6")));
    const CliRun run = Run({QStringLiteral("--target"), QStringLiteral("USB001"), QStringLiteral("send-file"),
                            folder.filePath(QStringLiteral("pitch_%s.PRN")),
                            QStringLiteral("--status-option"), QStringLiteral("0x10000")});
    EXPECT_EQ(run.out, "result\t0\n");
    EXPECT_EQ(run.exitCode, 0);
    // Exactly one raw job, and it must equal the file's bytes.
    ASSERT_EQ(sim_->rawJobs().size(), 1);
    EXPECT_EQ(sim_->rawJobs().first(), bytes);
}

// A network printer that resets the connection in the middle of its reply: a communication failure, never
// a success with what half came (nor a wait for a reply that cannot come any more).
TEST_F(CliEndToEndTest, ConnectionResetMidReplyIsACommunicationFailure) {
    StartPrinter(false);
    ASSERT_TRUE(sim_->command(QStringLiteral("fault reset")));
    // One command with a single block and two with several, so a reset is checked whether or not
    // later blocks were still awaited.
    for (const char* command :
         {R"(@PJL DINQUIRE LANG\r\n)", R"(@PJL INFO IWADEVICE\r\n@PJL DINQUIRE POWERSAVETIME\r\n)",
          R"(@PJL INFO IWADEVICE\r\n@PJL ECHO DONE\r\n)"}) {
        SCOPED_TRACE(command);
        const CliRun run = Run({QStringLiteral("--target"), sim_->address(), QStringLiteral("exchange"),
                                QStringLiteral("--command"), QString::fromLatin1(command),
                                QStringLiteral("--flags"), QStringLiteral("0x25")});
        EXPECT_EQ(run.exitCode, 1);
        // No item line may appear, even for blocks that arrived before the reset.
        EXPECT_EQ(run.out, "result\t1\n") << "no item of the half reply is delivered";
        EXPECT_TRUE(run.err.contains("Communication to printer failed")) << run.err.toStdString();
    }
    // The same printer mended answers whole again.
    ASSERT_TRUE(sim_->command(QStringLiteral("fault none")));
    const CliRun run = Run({QStringLiteral("--target"), sim_->address(), QStringLiteral("exchange"),
                            QStringLiteral("--command"), QStringLiteral(R"(@PJL DINQUIRE LANG\r\n)"),
                            QStringLiteral("--flags"), QStringLiteral("0x25")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "item\t@PJL DINQUIRE LANG\\r\\n\tENGLISH\nresult\t0\n");
}

TEST_F(CliEndToEndTest, UnusableCommandLineIsAUsageError) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("model")},
          QStringList{QStringLiteral("--target"), QStringLiteral("USB001"), QStringLiteral("exchange"),
                      QStringLiteral("--command"), QStringLiteral(R"(\z)")}}) {
        // Exit code 64 both for a missing --target and for the unknown escape \z, with nothing on
        // stdout and a message on stderr.
        const CliRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace
} // namespace tavo::toolbox::cli
