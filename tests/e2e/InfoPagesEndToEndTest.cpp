// The real WKB8RSZ on the simulated printer over the network: keyboard only (its key script), it visits the
// six pages of the Printer Setting Reports tab and presses one report button. The printer's log must show
// each page's read and the one report job, in order, and nothing else.
#include "platform/spooler/FileSpooler.h"
#include "support/PrinterSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

constexpr int WaitMs = 180000;
constexpr char Queue[] = "Tavo P7315ex Color Laser PCL6";

// From the first page (focus on the Help link): to the tab bar, into the page list, down to Menu Settings
// and Reports, into the Reports page to press its first button, back to the list, down through the rest.
constexpr char Keys[] = "Tab Tab Down Down Tab Space Shift+Tab Down Down Down";

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// What one job sent: its query or command lines.
QStringList PjlLines(const QByteArray& framed) {
    QByteArray body = framed;
    body.replace("\x1b%-12345X", "");
    QStringList lines = QString::fromLatin1(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

struct ExpectedJob {
    const char* page;      // for the failure message
    const char* firstLine; // the job's first line
    int lines;             // how many lines it has
    const char* alsoLine;  // a line that only this page sends
};

// The order of the visit; the report job comes while the Reports page is shown.
constexpr ExpectedJob kJobs[] = {
    {"103 Printer Information", "@PJL INFO IWADEVICE", 3, "@PJL INFO IWADEFAULTCOUNTRY"},
    {"104 Menu Settings", "@PJL DINQUIRE POWERSAVETIME", 40, "@PJL INFO CLOCKSETTING"},
    {"105 Reports", "@PJL INFO IWADEVICE", 2, "@PJL INFO IWAOPTIONS"},
    {"105 Reports: Printer Settings button", "@PJL REPORTPRINT PRINTERSETTINGS", 1,
     "@PJL REPORTPRINT PRINTERSETTINGS"},
    {"106 TCP/IP Settings", "@PJL INFO IWADEVICE", 3, "@PJL INFO IWATCPIP"},
    {"134 Tray Settings", "@PJL DINQUIRE IWAMODE_MPFPOP", 23, "@PJL INFO IWATRAYPRIORITY"},
    {"135 Panel Language", "@PJL DINQUIRE LANG", 3, "@PJL INFO IWAOPTIONS"},
};

class InfoPagesEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath("registry");
        const QString port = "IP_" + sim.address();
        platform::SpoolerFileContent content;
        content.ports = {{port, "TCPMON.DLL", {{"IPAddress", sim.address()}}}};
        content.printers = {{Queue, port, platform::PrinterAttributeEnableBidi}};
        ASSERT_TRUE(platform::WriteSpoolerFile(folder.filePath("spooler.json"), content));
    }

    // Starts the program on the queue with the key script; true once it typed every key and stood idle.
    bool RunScript() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TAVO_REGISTRY_ROOT", folder.filePath("registry"));
        environment.insert("TAVO_SPOOLER_FILE", folder.filePath("spooler.json"));
        environment.insert("TAVO_INSTANCE_DIR", folder.filePath("guards"));
        environment.insert("TAVO_STARTUP_LOG", tracePath());
        environment.insert("TAVO_MESSAGE_LOG", messagePath());
        environment.insert("QVSNMP_PORT", QString::number(sim.snmpPort()));
        environment.insert("TAVO_KEY_SCRIPT", Keys);
        environment.remove("TAVO_AUTOCLOSE_MS");
        environment.remove("TAVO_SELECT_TARGET");
        environment.remove("TAVO_TIME_SCALE");
        const QString binFolder =
            qEnvironmentVariable("TAVO_BIN_DIR", QCoreApplication::applicationDirPath());
        program.setProgram(binFolder + "/WKB8RSZ");
        program.setArguments({QStringLiteral("/P:") + Queue});
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        if (!program.waitForStarted(WaitMs))
            return false;
        for (int waited = 0; waited < WaitMs; waited += 50) {
            if (ReadLines(tracePath()).contains("keys-done"))
                return true;
            if (program.waitForFinished(50))
                return false;
        }
        return false;
    }

    // Ends the session as the desktop would; the program leaves through its normal shutdown.
    void EndCleanly() {
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(WaitMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QString tracePath() const { return folder.filePath("trace"); }
    QString messagePath() const { return folder.filePath("messages"); }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    PrinterSim sim{PrinterSimOptions().withSnmp()};
    QTemporaryDir folder;
    QProcess program;
};

TEST_F(InfoPagesEndToEndTest, VisitsEveryPageAndPrintsOneReportInOrder) {
    ASSERT_TRUE(RunScript()) << "the key script did not end; trace:\n"
                             << ReadLines(tracePath()).join('\n').toStdString();
    EndCleanly();
    EXPECT_TRUE(ReadLines(messagePath()).isEmpty())
        << "messages: " << ReadLines(messagePath()).join(' ').toStdString();

    // Keep-alives (empty frames) may fall between the jobs; every other request is one job of a page.
    QList<QStringList> jobs;
    for (const QByteArray& request : sim.requests()) {
        if (request != PrinterSim::frame({}))
            jobs.append(PjlLines(request));
    }
    ASSERT_EQ(jobs.size(), static_cast<qsizetype>(std::size(kJobs))) << [&] {
        std::string all;
        for (const QStringList& job : jobs)
            all += job.value(0).toStdString() + " (" + std::to_string(job.size()) + " lines)\n";
        return all;
    }();
    for (std::size_t i = 0; i < std::size(kJobs); ++i) {
        const ExpectedJob& expected = kJobs[i];
        const QStringList& job = jobs[static_cast<qsizetype>(i)];
        SCOPED_TRACE(expected.page);
        EXPECT_EQ(job.value(0), QString::fromLatin1(expected.firstLine));
        EXPECT_EQ(job.size(), expected.lines);
        EXPECT_TRUE(job.contains(QString::fromLatin1(expected.alsoLine)));
    }
    EXPECT_EQ(sim.rawJobs().size(), 0) << "a report is a PJL command, not print data";
    QStringList reports;
    for (const QString& event : sim.events()) {
        if (event.startsWith("report ") || event.startsWith("unknown report"))
            reports.append(event);
    }
    EXPECT_EQ(reports, QStringList{"report PRINTERSETTINGS"});

    const QStringList trace = ReadLines(tracePath());
    EXPECT_TRUE(trace.contains(QStringLiteral("main-window %1 2").arg(sim.address())));
    EXPECT_TRUE(trace.contains("bidi-restored 1"));
}

} // namespace
} // namespace tavo::test
