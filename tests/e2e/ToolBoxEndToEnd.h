#pragma once

// The real WKB8RSZ on the simulated printer over the network: one queue on a standard TCP/IP port that
// reaches the simulator, the program started on it offscreen with a key script, and what it leaves behind
// (its trace and message logs) read back. Header-only; needs tavo_test_support and tavo_platform.

#include "platform/spooler/FileSpooler.h"
#include "support/PrinterSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace tavo::test {

inline constexpr char ToolBoxQueue[] = "Tavo P7315ex Color Laser PCL6";

// A text file's non-empty lines; none when it cannot be read (not written yet).
inline QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// What one job sent: its query or command lines.
inline QStringList PjlLines(const QByteArray& framed) {
    QByteArray body = framed;
    body.replace("\x1b%-12345X", "");
    return QString::fromLatin1(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class ToolBoxEndToEndTest : public ::testing::Test {
protected:
    explicit ToolBoxEndToEndTest(int wait = 180000) : waitMs(wait) {}

    // The spooler's one queue, bidirectional, on a standard TCP/IP port of this name.
    void WriteQueueOnPort(const QString& port) {
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath("registry");
        platform::SpoolerFileContent content;
        content.ports = {{port, "TCPMON.DLL", {{"IPAddress", sim.address()}}}};
        content.printers = {{ToolBoxQueue, port, platform::PrinterAttributeEnableBidi}};
        ASSERT_TRUE(platform::WriteSpoolerFile(folder.filePath("spooler.json"), content));
    }

    // Starts the program on the queue with the key script; true once it typed every key and stood idle.
    bool RunScript(const QString& keys, const QList<std::pair<QString, QString>>& extraEnvironment = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TAVO_REGISTRY_ROOT", folder.filePath("registry"));
        environment.insert("TAVO_SPOOLER_FILE", folder.filePath("spooler.json"));
        environment.insert("TAVO_INSTANCE_DIR", folder.filePath("guards"));
        environment.insert("TAVO_STARTUP_LOG", tracePath());
        environment.insert("TAVO_MESSAGE_LOG", messagePath());
        environment.insert("QVSNMP_PORT", QString::number(sim.snmpPort()));
        environment.insert("TAVO_KEY_SCRIPT", keys);
        for (const auto& [variable, value] : extraEnvironment)
            environment.insert(variable, value);
        environment.remove("TAVO_AUTOCLOSE_MS");
        environment.remove("TAVO_SELECT_TARGET");
        environment.remove("TAVO_TIME_SCALE");
        const QString binFolder =
            qEnvironmentVariable("TAVO_BIN_DIR", QCoreApplication::applicationDirPath());
        program.setProgram(binFolder + "/WKB8RSZ");
        program.setArguments({QStringLiteral("/P:") + ToolBoxQueue});
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        if (!program.waitForStarted(waitMs))
            return false;
        for (int waited = 0; waited < waitMs; waited += 50) {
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
        ASSERT_TRUE(program.waitForFinished(waitMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QString tracePath() const { return folder.filePath("trace"); }
    QString messagePath() const { return folder.filePath("messages"); }

    const int waitMs;
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QCoreApplication application{argc, argv};
    PrinterSim sim{PrinterSimOptions().withSnmp()};
    QTemporaryDir folder;
    QProcess program;
};

} // namespace tavo::test
