// toolbox-cli --targets against several simulated printers, some of them misbehaving, and the machine
// formats of status.
#include "support/PrinterSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace tavo::toolbox::cli {
namespace {

// The outcome of one toolbox-cli run; exitCode stays -1 when the process did not exit normally.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// toolbox-cli is taken from the folder that holds the simulator program.
QString CliProgram() {
    const QFileInfo simulator(QString::fromLocal8Bit(test::simulatorProgram()));
    return simulator.dir().filePath(QStringLiteral("toolbox-cli"));
}

// Unlike the single-printer test, the SNMP port here is fixed for every run instead of being taken
// from one simulator.
QProcessEnvironment CliEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVO_TIME_SCALE"), QStringLiteral("0.01"));
    environment.insert(QStringLiteral("QVSNMP_TIMEOUT_SCALE"), QStringLiteral("0.05"));
    environment.insert(QStringLiteral("QVSNMP_PORT"), QStringLiteral("16161"));
    // Removed so that no password in the surrounding environment reaches the fleet runs.
    environment.remove(QStringLiteral("TAVO_PANEL_PASSWORD"));
    return environment;
}

class CliFleetTest : public ::testing::Test {
protected:
    // Each call appends a simulator with SNMP on; the returned reference stays valid as the vector
    // grows, because the simulator itself lives on the heap under its unique_ptr.
    test::PrinterSim& AddPrinter(const QString& state = {}) {
        sims_.push_back(std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp()));
        EXPECT_TRUE(sims_.back()->isRunning()) << sims_.back()->error().toStdString();
        // An empty state leaves the simulator as it starts.
        if (!state.isEmpty()) {
            EXPECT_TRUE(sims_.back()->command(state));
        }
        return *sims_.back();
    }

    QString WriteTargets(const QByteArray& text) {
        // Each call overwrites the same "targets" file; the QFile closes when the function
        // returns, so the text is on disk before Run starts the program.
        const QString path = folder_.filePath(QStringLiteral("targets"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    CliRun Run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(CliEnvironment());
        process.start(CliProgram(), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.closeWriteChannel();
        // A longer bound than the single-printer test, since one run covers the whole fleet.
        EXPECT_TRUE(process.waitForFinished(120000));
        return CliRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // The result line of each printer: target -> "N" or "N<TAB>message".
    static QMap<QString, QString> ResultLines(const QByteArray& text) {
        // Picks lines with at least three tab fields whose second field is "result":
        // "host\tresult\t2\ttimed out" maps host to "2\ttimed out"; a second result line for one
        // target fails the test.
        QMap<QString, QString> results;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() >= 3 && fields[1] == "result") {
                EXPECT_FALSE(results.contains(QString::fromUtf8(fields[0]))) << line.toStdString();
                results.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields.mid(2).join('\t')));
            }
        }
        return results;
    }

    // The folder lives for the whole test, so target files and exported documents outlive each
    // Run.
    QTemporaryDir folder_;
    std::vector<std::unique_ptr<test::PrinterSim>> sims_;
};

TEST_F(CliFleetTest, MisbehavingPrintersNeverHoldTheOthers) {
    test::PrinterSim& healthy = AddPrinter();
    test::PrinterSim& drip = AddPrinter(QStringLiteral("fault drip 20"));
    test::PrinterSim& silent = AddPrinter(QStringLiteral("fault never-answer"));
    test::PrinterSim& reset = AddPrinter(QStringLiteral("fault reset"));
    test::PrinterSim& other = AddPrinter(QStringLiteral("model Other Laser"));
    const QString gone = test::uniqueLoopbackAddress(); // nothing listens there
    const QString targets =
        WriteTargets(("# the fleet\n\n" + healthy.address() + "\n" + drip.address() + "\n" +
                      silent.address() + "  # never answers\n" + reset.address() + "\n" + other.address() +
                      "\n" + gone + "\nno-such-printer.invalid\n" + healthy.address() + "\nnot a host\n")
                         .toUtf8());

    // Reading every setting: a printer that cuts its reply short by resetting the connection fails at once as
    // a communication failure; one that drips or never answers ends by the worker's bounds.
    const QString documents = folder_.filePath(QStringLiteral("documents"));
    const CliRun run =
        Run({QStringLiteral("--targets"), targets, QStringLiteral("--jobs"), QStringLiteral("3"),
             QStringLiteral("settings"), QStringLiteral("export"), QStringLiteral("--output"), documents});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QMap<QString, QString> results = ResultLines(run.out);
    // Eight results for nine target lines: the repeated healthy address gets only one result line.
    EXPECT_EQ(results.size(), 8) << run.out.toStdString();
    EXPECT_EQ(results.value(healthy.address()), QStringLiteral("0"));
    // Only the healthy printer leaves a document, named after its address with .json.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files),
              QStringList{healthy.address() + QStringLiteral(".json")});
    // The dripping and the silent printer both end with code 2, unlike the reset one, which ends
    // with 1 and a communication failure.
    EXPECT_TRUE(results.value(drip.address()).startsWith(QStringLiteral("2\t")));
    EXPECT_TRUE(results.value(silent.address()).startsWith(QStringLiteral("2\t")));
    EXPECT_TRUE(
        results.value(reset.address()).startsWith(QStringLiteral("1\tCommunication to printer failed")))
        << results.value(reset.address()).toStdString();
    EXPECT_TRUE(results.value(other.address()).startsWith(QStringLiteral("1\t")));
    EXPECT_TRUE(results.value(gone).startsWith(QStringLiteral("1\t")));
    EXPECT_EQ(results.value(QStringLiteral("no-such-printer.invalid")),
              QStringLiteral("1\thost not found: no-such-printer.invalid"));
    EXPECT_TRUE(results.value(QStringLiteral("not a host")).contains(QStringLiteral("line 11")));
    // The summary counts each distinct target once: one success and seven failures.
    EXPECT_TRUE(run.out.endsWith("summary\tprinters=8\tsucceeded=1\tfailed=7\tinterrupted=0\n"));
}

TEST_F(CliFleetTest, StatusAsJsonAndAsPrometheusText) {
    // The four figures come back as cyan 10 and black 0 in the JSON below.
    test::PrinterSim& first = AddPrinter(QStringLiteral("toner 10 20 30 0"));
    ASSERT_TRUE(first.command(QStringLiteral("hw-error 016-316")));
    test::PrinterSim& second = AddPrinter(QStringLiteral("tray 2 open"));
    const QString gone = test::uniqueLoopbackAddress();

    const CliRun json = Run({QStringLiteral("--target"), first.address(), QStringLiteral("status"),
                             QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(object.value(QStringLiteral("statusCode")).toString(), QStringLiteral("0x120"));
    // The error 016-316 appears as that string in JSON and as the number 16316 in the metrics,
    // with dash and leading zero gone.
    EXPECT_EQ(object.value(QStringLiteral("errorCode")).toString(), QStringLiteral("016-316"));
    EXPECT_EQ(object.value(QStringLiteral("tonerPercent")).toObject().value(QStringLiteral("cyan")).toInt(),
              10);
    EXPECT_EQ(object.value(QStringLiteral("tonerPercent")).toObject().value(QStringLiteral("black")).toInt(),
              0);
    EXPECT_TRUE(object.value(QStringLiteral("up")).toBool());

    const QString targets =
        WriteTargets((first.address() + "\n" + second.address() + "\n" + gone + "\n").toUtf8());
    const CliRun metrics = Run({QStringLiteral("--targets"), targets, QStringLiteral("status"),
                                QStringLiteral("--format"), QStringLiteral("prometheus")});
    // One unreachable target is enough for exit code 1, while the other two still report.
    EXPECT_EQ(metrics.exitCode, 1) << metrics.err.toStdString(); // one printer is down
    const QString text = QString::fromUtf8(metrics.out);
    EXPECT_TRUE(text.contains(QStringLiteral("tavo_printer_up{printer=\"%1\"} 1\n").arg(first.address())));
    EXPECT_TRUE(text.contains(QStringLiteral("tavo_printer_up{printer=\"%1\"} 0\n").arg(gone)));
    EXPECT_TRUE(text.contains(
        QStringLiteral("tavo_printer_error_code{printer=\"%1\"} 16316\n").arg(first.address())));
    EXPECT_TRUE(text.contains(
        QStringLiteral("tavo_printer_tray_open{printer=\"%1\",tray=\"tray2\"} 1\n").arg(second.address())));
    // The second printer's waste box ratio is 0.9 without this test setting it.
    EXPECT_TRUE(text.contains(
        QStringLiteral("tavo_printer_waste_box_free_ratio{printer=\"%1\"} 0.9\n").arg(second.address())));
    // In this format the summary goes to stderr, so stdout holds only metric text for promtool to
    // check.
    EXPECT_TRUE(metrics.err.contains("summary\tprinters=3\tsucceeded=2\tfailed=1"));

    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    // Without promtool the format check is skipped; the assertions above have already run.
    if (promtool.isEmpty())
        GTEST_SKIP() << "promtool not installed (Debian package prometheus)";
    QProcess check;
    check.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
    ASSERT_TRUE(check.waitForStarted());
    check.write(metrics.out);
    check.closeWriteChannel();
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
}

TEST_F(CliFleetTest, CtrlCStartsNoFurtherPrinterAndSaysSo) {
    QByteArray text;
    for (int i = 0; i < 6; ++i)
        text += AddPrinter(QStringLiteral("reply always delay 400")).address().toUtf8() + "\n";
    const QString targets = WriteTargets(text);
    QProcess process;
    process.setProcessEnvironment(CliEnvironment());
    process.start(CliProgram(), {QStringLiteral("--targets"), targets, QStringLiteral("--jobs"),
                                 QStringLiteral("2"), QStringLiteral("exchange"), QStringLiteral("--command"),
                                 QStringLiteral(R"(@PJL DEFAULT POWERSAVETIME=12\r\n)")});
    ASSERT_TRUE(process.waitForStarted());
    // Wait until the first printer is under way, then press Ctrl-C once.
    while (sims_.front()->requests().isEmpty() && sims_[1]->requests().isEmpty() &&
           process.state() == QProcess::Running)
        process.waitForFinished(20);
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    // 130 is the expected exit code for an interrupted run.
    EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
    const QMap<QString, QString> results = ResultLines(out);
    // All six targets still get a result line, including those never started.
    EXPECT_EQ(results.size(), 6) << out.toStdString();
    int notStarted = 0;
    for (const QString& result : results)
        notStarted += result.contains(QStringLiteral("interrupted: not started")) ? 1 : 0;
    EXPECT_GE(notStarted, 1);
    // Every printer that was written finished its write: its line arrived whole.
    for (const auto& sim : sims_) {
        for (const QByteArray& request : sim->requests()) {
            if (request.contains("DEFAULT")) {
                EXPECT_TRUE(request.contains("@PJL DEFAULT POWERSAVETIME=12\r\n"));
            }
        }
    }
    EXPECT_TRUE(process.readAllStandardError().contains("interrupted"));
}

} // namespace
} // namespace tavo::toolbox::cli
