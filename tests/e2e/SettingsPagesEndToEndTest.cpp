// The real WKB8RSZ on the simulated printer over the network, by keyboard alone (its key script): it changes
// one setting on each of the System Settings, Panel Language and Network Settings pages and applies it. The
// printer then holds exactly the new values, and its log exactly the three jobs.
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

// From the first page (focus on the Help link): to the tab bar and on to "Printer Maintenance" (the focus
// goes on into its list), into System Settings (the first field is "Sleep": one step up), back to Apply and
// press it; back to the list, down past Maintenance and Tray Settings to Panel Language (one language down),
// Apply; down past TCP/IP Settings to Network Settings, past "Display" to the web tool's box, clear it, Apply
// (the restart question is answered with OK, which is not Yes: no restart).
constexpr char Keys[] = "Tab Right Tab Down Shift+Tab Shift+Tab Space "
                        "Shift+Tab Down Down Down Tab Down Shift+Tab Shift+Tab Space "
                        "Shift+Tab Down Down Tab Tab Space Shift+Tab Shift+Tab Shift+Tab Space";

constexpr int WaitMs = 180000;
constexpr char Queue[] = "Tavo P7315ex Color Laser PCL6";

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

class SettingsPagesEndToEndTest : public ::testing::Test {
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

TEST_F(SettingsPagesEndToEndTest, ChangesOneSettingOnEachPageByKeyboard) {
    ASSERT_TRUE(RunScript()) << "the key script did not end; trace:\n"
                             << ReadLines(tracePath()).join('\n').toStdString();
    EndCleanly();
    EXPECT_TRUE(ReadLines(messagePath()).isEmpty())
        << "messages: " << ReadLines(messagePath()).join(' ').toStdString();

    // The jobs that changed something: every line that is not a query.
    QStringList written;
    for (const QByteArray& request : sim.requests()) {
        for (const QString& line : PjlLines(request)) {
            if (!line.startsWith("@PJL INFO") && !line.startsWith("@PJL DINQUIRE") &&
                !line.startsWith("@PJL ECHO"))
                written.append(line);
        }
    }
    EXPECT_EQ(written, (QStringList{"@PJL DEFAULT POWERSAVETIME=11", "@PJL DEFAULT LANG=FRENCH",
                                    "@PJL DEFAULT IWAHTTP=OFF"}));
    EXPECT_EQ(sim.control("get POWERSAVETIME").value(0), "11");
    EXPECT_EQ(sim.control("get LANG").value(0), "FRENCH");
    EXPECT_EQ(sim.control("get IWAHTTP").value(0), "OFF");
    EXPECT_EQ(sim.control("get IWAWIRELESSHTTP").value(0), "ON");
    for (const QString& event : sim.events())
        EXPECT_FALSE(event.startsWith("ignored") || event.startsWith("unknown") || event == "reboot")
            << event.toStdString();
}

} // namespace
} // namespace tavo::test
