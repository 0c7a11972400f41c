// toolbox-cli settings export and import against the simulated printer: the round trip, what reaches the
// printer, and documents that must be refused before anything is sent.
#include "support/PrinterSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::toolbox::cli {
namespace {

// exitCode stays -1 when the process did not exit normally, for example when it crashed.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The printer's spelling of a dotted address: eight lower-case hexadecimal digits.
QString DottedHex(const QString& dotted) {
    QString hex;
    for (const QString& part : dotted.split(u'.'))
        hex += QStringLiteral("%1").arg(part.toInt(), 2, 16, QLatin1Char('0'));
    return hex;
}

class CliSettingsTest : public ::testing::Test {
protected:
    // Each test gets a fresh simulated printer that also answers SNMP. State and request logs
    // never carry over between tests.
    void SetUp() override {
        sim_ = std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp());
        ASSERT_TRUE(sim_->isRunning()) << sim_->error().toStdString();
    }

    // Aims toolbox-cli at the simulator. RunCli is for runs that name their own targets.
    CliRun Run(const QStringList& arguments) {
        return RunCli(QStringList{QStringLiteral("--target"), sim_->address()} + arguments);
    }

    // Runs the toolbox-cli binary that sits next to the simulator program, under a controlled
    // environment. Its SNMP queries go to the simulator's port. An inherited TAVO_PANEL_PASSWORD
    // is removed so it cannot change the runs. Closing stdin at once gives the tool end-of-input
    // instead of a wait. After 60 s of waiting the test fails, and output is collected either way.
    CliRun RunCli(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVO_TIME_SCALE"), QStringLiteral("0.01"));
        environment.insert(QStringLiteral("QVSNMP_PORT"), QString::number(sim_->snmpPort()));
        environment.remove(QStringLiteral("TAVO_PANEL_PASSWORD"));
        // The simulated printers live on loopback addresses, which the TCP/IP page's checks let through only
        // for them.
        environment.insert(QStringLiteral("TAVO_LOOPBACK_PRINTERS"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        const QFileInfo simulator(QString::fromLocal8Bit(test::simulatorProgram()));
        process.start(simulator.dir().filePath(QStringLiteral("toolbox-cli")), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return CliRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Returns the exported settings document as printed on stdout, and fails the test if the
    // export did not exit with 0.
    QByteArray Export() {
        const CliRun run = Run({QStringLiteral("settings"), QStringLiteral("export")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }

    // Writes into the test's temporary folder and returns the full path. A name that is used again
    // overwrites the earlier file. QFile closes and flushes when it goes out of scope, before the
    // path is handed to the tool.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The lines of every setting job the printer received (requests that change something).
    QStringList WrittenLines() {
        QStringList lines;
        for (const QByteArray& request : sim_->requests()) {
            QByteArray text = request;
            text.replace("\x1b%-12345X", "");
            for (const QByteArray& line : text.split('\n')) {
                const QByteArray trimmed = line.trimmed();
                if (trimmed.startsWith("@PJL") && !trimmed.contains("INQUIRE") && !trimmed.contains("INFO"))
                    lines.append(QString::fromLatin1(trimmed));
            }
        }
        return lines;
    }

    std::unique_ptr<test::PrinterSim> sim_;
    QTemporaryDir folder_;
};

// Exports, changes ten settings behind the tool's back, then imports the saved document. Only the
// eight lines that differ may be sent. After the import, a fresh export must be byte-for-byte the
// original, and a second import must send nothing.
TEST_F(CliSettingsTest, RoundTripSendsOnlyWhatDiffers) {
    const QByteArray before = Export();
    const QJsonObject document = QJsonDocument::fromJson(before).object();
    EXPECT_EQ(document.value(QStringLiteral("version")).toInt(), 2);
    EXPECT_EQ(
        document.value(QStringLiteral("printer")).toObject().value(QStringLiteral("serviceTag")).toString(),
        QStringLiteral("7PX3K2Q"));
    const QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("POWERSAVETIME")).toString(), QStringLiteral("10"));
    EXPECT_EQ(settings.value(QStringLiteral("LANG")).toString(), QStringLiteral("ENGLISH"));
    EXPECT_EQ(settings.value(QStringLiteral("TZ_HOUR")).toString(), QStringLiteral("-5"));
    EXPECT_FALSE(settings.contains(QStringLiteral("YEAR"))); // the clock is no setting to copy
    const QString saved = Write(QStringLiteral("backup.json"), before);

    // The schema in docs/ accepts what export writes (Debian's python3-jsonschema).
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString schema =
        qEnvironmentVariable("TAVO_SOURCE_DIR") + QStringLiteral("/docs/settings-document.schema.json");
    // The check is skipped silently when python3 or its jsonschema module is missing.
    // QProcess::execute returns the interpreter's exit code, which is 0 only when validate raised
    // nothing.
    if (!python.isEmpty() &&
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import jsonschema")}) == 0) {
        const int valid = QProcess::execute(
            python,
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,jsonschema; jsonschema.validate(json.load(open(sys.argv[1])), "
                            "json.load(open(sys.argv[2])))"),
             saved, schema});
        EXPECT_EQ(valid, 0);
    }

    // Changed by hand on the printer's panel.
    for (const char* change :
         {"set POWERSAVETIME 25", "set LANG FRENCH", "set SYS_SET_FAULT_TONE OFF", "set IWAIDPRINT IDPRNUR",
          "set IWAAUTOLOG ON", "set IWAALTITUDE 2", "set IWAINTRAY1MEDIA THICK",
          "info IWATRAYPRIORITY PRIORITY1 SMH", "info IWATRAYPRIORITY PRIORITY2 TRAY1",
          "info IWATRAYPRIORITY PRIORITY3 TRAY2"})
        ASSERT_TRUE(sim_->command(QString::fromLatin1(change)));
    // Clearing the log here keeps the panel changes out of WrittenLines, so only what the import
    // sends is counted.
    sim_->clearLog();

    const CliRun dry =
        Run({QStringLiteral("settings"), QStringLiteral("import"), saved, QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // A dry run prints each line it would send, prefixed with "would-send" and a tab, and must
    // write nothing to the printer.
    EXPECT_TRUE(dry.out.contains("would-send\t@PJL DEFAULT POWERSAVETIME=10\n")) << dry.out.toStdString();
    EXPECT_TRUE(WrittenLines().isEmpty());

    const CliRun import = Run({QStringLiteral("settings"), QStringLiteral("import"), saved});
    EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
    // The three tray priorities changed on the panel are restored as one command that names all
    // four priorities. No other setting is written.
    EXPECT_EQ(WrittenLines(),
              (QStringList{QStringLiteral("@PJL DEFAULT POWERSAVETIME=10"),
                           QStringLiteral("@PJL DEFAULT SYS_SET_FAULT_TONE=NORMAL"),
                           QStringLiteral("@PJL DEFAULT IWAAUTOLOG=OFF"),
                           QStringLiteral("@PJL DEFAULT IWAIDPRINT=IDPRNOFF"),
                           QStringLiteral("@PJL DEFAULT IWAINTRAY1MEDIA=NORMAL"),
                           QStringLiteral("@PJL IWASETTRAYPRIORITY PRIORITY1=TRAY1 PRIORITY2=TRAY2 "
                                          "PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN"),
                           QStringLiteral("@PJL DEFAULT LANG=ENGLISH"),
                           QStringLiteral("@PJL DEFAULT IWAALTITUDE=0")}));
    // Auto log print takes effect after a restart, which only --restart does.
    EXPECT_TRUE(import.out.contains("restart-needed\tSystem Settings")) << import.out.toStdString();
    EXPECT_FALSE(sim_->events().contains(QStringLiteral("reboot")));

    // Export again must reproduce the document exactly, so the import restored every value it
    // reads back.
    EXPECT_EQ(Export(), before);
    sim_->clearLog();
    const CliRun again = Run({QStringLiteral("settings"), QStringLiteral("import"), saved});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(WrittenLines().isEmpty()) << WrittenLines().join(u'|').toStdString();
}

// Restarts follow the page that owns a setting. A language change sends one line and never
// restarts, even with --restart. An auto-log change under --restart prints "restart" and the page
// name, and the simulator logs a reboot.
TEST_F(CliSettingsTest, RestartsOnlyWhereThePageWouldAndOnlyWhenAsked) {
    // Sets how long the simulated restart takes, so the tool must wait for the printer to come
    // back.
    ASSERT_TRUE(sim_->command(QStringLiteral("reboot-time 50")));
    const QString saved = Write(QStringLiteral("backup.json"), Export());
    const auto rebooted = [this] { return sim_->events().contains(QStringLiteral("reboot")); };

    // The Panel Language page never restarts the printer.
    ASSERT_TRUE(sim_->command(QStringLiteral("set LANG FRENCH")));
    sim_->clearLog();
    CliRun run =
        Run({QStringLiteral("settings"), QStringLiteral("import"), saved, QStringLiteral("--restart")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(WrittenLines(), QStringList{QStringLiteral("@PJL DEFAULT LANG=ENGLISH")});
    EXPECT_FALSE(rebooted());

    // Auto log print: the System Settings page restarts for it, here only with --restart.
    ASSERT_TRUE(sim_->command(QStringLiteral("set IWAAUTOLOG ON")));
    sim_->clearLog();
    run = Run({QStringLiteral("settings"), QStringLiteral("import"), saved, QStringLiteral("--restart")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("restart\tSystem Settings\n")) << run.out.toStdString();
    EXPECT_TRUE(WrittenLines().contains(QStringLiteral("@PJL DEFAULT IWAAUTOLOG=OFF")));
    EXPECT_TRUE(rebooted());
}

// Every broken document must exit with 65, name the offending key on stderr and print nothing on
// stdout. The log was cleared before the loop, so an empty request log proves no printer was even
// asked. The two printer-specific checks at the end exit with 1 instead, after reading the printer
// but writing nothing.
TEST_F(CliSettingsTest, UnusableDocumentsNameTheKeyAndSendNothing) {
    const QByteArray good = Export();
    QJsonObject document = QJsonDocument::fromJson(good).object();
    // Copies the document, so cases do not affect each other. An empty section puts the key at top
    // level, and otherwise the key goes into the named nested object.
    const auto with = [&](const QString& section, const QString& key, const QJsonValue& value) {
        QJsonObject changed = document;
        if (section.isEmpty()) {
            changed.insert(key, value);
        } else {
            QJsonObject inner = changed.value(section).toObject();
            inner.insert(key, value);
            changed.insert(section, inner);
        }
        return QJsonDocument(changed).toJson();
    };
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), "not valid JSON"},
        {"unknown key", with({}, QStringLiteral("comment"), QStringLiteral("x")), "comment: unknown key"},
        {"unknown setting", with(QStringLiteral("settings"), QStringLiteral("NOSUCH"), QStringLiteral("1")),
         "settings.NOSUCH"},
        {"wrong type", with(QStringLiteral("settings"), QStringLiteral("POWERSAVETIME"), 10),
         "settings.POWERSAVETIME: must be a string"},
        {"out of range",
         with(QStringLiteral("settings"), QStringLiteral("POWERSAVETIME"), QStringLiteral("31")),
         "settings.POWERSAVETIME"},
        {"not a choice", with(QStringLiteral("settings"), QStringLiteral("LANG"), QStringLiteral("KLINGON")),
         "settings.LANG"},
        {"line break",
         with(QStringLiteral("settings"), QStringLiteral("OFFMODETIME"), QStringLiteral("60\r\n@PJL X")),
         "settings.OFFMODETIME"},
        {"other model", with({}, QStringLiteral("model"), QStringLiteral("P9999 Mono")), "model"},
        {"newer schema", with({}, QStringLiteral("version"), 3), "version"},
        {"not an address",
         with(QStringLiteral("settings"), QStringLiteral("IPADDRESS"), QStringLiteral("300.1.1.1")),
         "settings.IPADDRESS"},
        {"not a mode", with(QStringLiteral("settings"), QStringLiteral("IPMODE"), QStringLiteral("STATIC")),
         "settings.IPMODE"},
        {"identity type", with(QStringLiteral("printer"), QStringLiteral("serviceTag"), 7),
         "printer.serviceTag"},
    };
    sim_->clearLog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Run({QStringLiteral("settings"), QStringLiteral("import"),
                                Write(QStringLiteral("bad.json"), c.bytes)});
        EXPECT_EQ(run.exitCode, 65);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // 100 MB: refused by its size, never read whole.
    {
        // resize writes the file's size without filling it, so the 100 MB check costs no real
        // writing. The message shows that the size alone caused the refusal.
        const QString huge = folder_.filePath(QStringLiteral("huge.json"));
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
        file.close();
        const CliRun run = Run({QStringLiteral("settings"), QStringLiteral("import"), huge});
        EXPECT_EQ(run.exitCode, 65);
        EXPECT_TRUE(run.err.contains("larger than")) << run.err.toStdString();
    }
    EXPECT_TRUE(sim_->requests().isEmpty());

    // A value this printer cannot take (no tray 2 fitted): refused for this printer before anything is
    // written.
    ASSERT_TRUE(sim_->command(QStringLiteral("options DUPLEX HDD MPC")));
    const CliRun run = Run(
        {QStringLiteral("settings"), QStringLiteral("import"),
         Write(QStringLiteral("tray2.json"),
               with(QStringLiteral("settings"), QStringLiteral("IWABANNERTRAY"), QStringLiteral("TRAY2")))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("settings.IWABANNERTRAY")) << run.err.toStdString();

    // The MPF cannot feed plain paper in a DL envelope size: the Tray Settings page's check.
    QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("INSMHSIZE"), QStringLiteral("DL"));
    document.insert(QStringLiteral("settings"), settings);
    const CliRun pair = Run({QStringLiteral("settings"), QStringLiteral("import"),
                             Write(QStringLiteral("pair.json"), QJsonDocument(document).toJson())});
    EXPECT_EQ(pair.exitCode, 1);
    EXPECT_TRUE(pair.err.contains("settings.IWAINMPTRAYMEDIA")) << pair.err.toStdString();
    EXPECT_TRUE(WrittenLines().isEmpty());
}

// The TCP/IP page's settings: addresses count only in manual mode, the page's address checks hold, and with
// --restart the printer is followed to its new address as the page follows it.
TEST_F(CliSettingsTest, TcpIpSettingsFollowThePrinterToItsNewAddress) {
    const QJsonObject exported = QJsonDocument::fromJson(Export()).object();
    const QJsonObject settings = exported.value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("IPMODE")).toString(), QStringLiteral("DHCP"));
    EXPECT_EQ(settings.value(QStringLiteral("IPADDRESS")).toString(), QStringLiteral("192.168.1.100"));
    EXPECT_EQ(settings.value(QStringLiteral("SNMADDRESS")).toString(), QStringLiteral("255.255.255.0"));
    // Only the interface in use is exported, so a wired-only printer has no wireless keys.
    EXPECT_FALSE(settings.contains(QStringLiteral("WLIPMODE"))) << "only the interface in use (MPC: wired)";
    // Overrides some keys of the first export and writes the result to the same tcpip.json each
    // time.
    const auto withSettings = [&](const QMap<QString, QString>& changes) {
        QJsonObject document = exported;
        QJsonObject changed = settings;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            changed.insert(it.key(), it.value());
        document.insert(QStringLiteral("settings"), changed);
        return Write(QStringLiteral("tcpip.json"), QJsonDocument(document).toJson());
    };
    const auto import = [&](const QString& path, const QStringList& extra = {}) {
        return Run(QStringList{QStringLiteral("settings"), QStringLiteral("import"), path} + extra);
    };

    // Not in manual mode, the addresses of another printer's document are left alone.
    sim_->clearLog();
    CliRun run = import(withSettings({{QStringLiteral("IPADDRESS"), QStringLiteral("10.1.2.3")}}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(WrittenLines().isEmpty()) << WrittenLines().join(u'|').toStdString();

    // An address field the page would refuse: this printer fails before anything is written.
    const QString moved = test::uniqueLoopbackAddress();
    run = import(withSettings({{QStringLiteral("IPMODE"), QStringLiteral("manual")},
                               {QStringLiteral("IPADDRESS"), moved},
                               {QStringLiteral("SNMADDRESS"), QStringLiteral("255.0.255.0")}}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("settings.SNMADDRESS: 255.0.255.0 is not a subnet mask"))
        << run.err.toStdString();
    EXPECT_TRUE(WrittenLines().isEmpty());

    // Manual mode and a new address, without --restart: written, the restart only announced.
    const QString manual = withSettings({{QStringLiteral("IPMODE"), QStringLiteral("MANUAL")},
                                         {QStringLiteral("IPADDRESS"), moved},
                                         {QStringLiteral("SNMADDRESS"), QStringLiteral("255.0.0.0")},
                                         {QStringLiteral("GTWADDRESS"), QStringLiteral("127.0.0.1")}});
    const QStringList manualLines{QStringLiteral("@PJL IWASETTCPIP IPMODE=MANUAL"),
                                  QStringLiteral("@PJL IWASETTCPIP IPADDRESS=%1").arg(DottedHex(moved)),
                                  QStringLiteral("@PJL IWASETTCPIP SNMADDRESS=ff000000"),
                                  QStringLiteral("@PJL IWASETTCPIP GTWADDRESS=7f000001")};
    run = import(manual, {QStringLiteral("--dry-run")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("restart-needed\tTCP/IP Settings\n")) << run.out.toStdString();

    // With --restart: the printer restarts at its new address and toolbox-cli reconnects there.
    ASSERT_TRUE(sim_->command(QStringLiteral("reboot-time 50")));
    // Lets the simulator move to the new address when it restarts, so the tool's reconnection can
    // be checked.
    ASSERT_TRUE(sim_->command(QStringLiteral("follow-address on")));
    sim_->clearLog();
    run = import(manual, {QStringLiteral("--restart")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("restart\tTCP/IP Settings\nfollow\t" + moved.toUtf8() + "\nresult\t0\n"))
        << run.out.toStdString();
    // Only the first four written lines are compared, the TCP/IP lines in this order. Anything
    // after them is not checked.
    EXPECT_EQ(WrittenLines().mid(0, 4), manualLines);
    EXPECT_TRUE(sim_->events().contains(QStringLiteral("reboot")));
    const CliRun after =
        RunCli({QStringLiteral("--target"), moved, QStringLiteral("settings"), QStringLiteral("export")});
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    const QJsonObject now =
        QJsonDocument::fromJson(after.out).object().value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(now.value(QStringLiteral("IPMODE")).toString(), QStringLiteral("MANUAL"));
    EXPECT_EQ(now.value(QStringLiteral("IPADDRESS")).toString(), moved);
}

// One manual address into many printers would make them clash: refused before any printer is asked, unless
// there is one printer or --same-address says the printers are on separate networks.
TEST_F(CliSettingsTest, OneManualAddressIsNotImportedIntoManyPrinters) {
    QJsonObject document = QJsonDocument::fromJson(Export()).object();
    const auto write = [&](const QString& mode) {
        QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
        settings.insert(QStringLiteral("IPMODE"), mode);
        settings.insert(QStringLiteral("IPADDRESS"), QStringLiteral("10.1.2.3"));
        QJsonObject changed = document;
        changed.insert(QStringLiteral("settings"), settings);
        return Write(QStringLiteral("fleet.json"), QJsonDocument(changed).toJson());
    };
    const QString two =
        Write(QStringLiteral("two"), (sim_->address() + "\n127.0.0.9  # elsewhere\n").toUtf8());
    const QString one = Write(QStringLiteral("one"), ("# one printer\n" + sim_->address() + "\n").toUtf8());
    const struct {
        const char* name;
        QString mode;
        QString targets;
        QStringList extra;
        bool refused;
    } cases[] = {
        {"manual into two", QStringLiteral("MANUAL"), two, {}, true},
        {"manual into one", QStringLiteral("MANUAL"), one, {}, false},
        {"manual, on purpose", QStringLiteral("MANUAL"), two, {QStringLiteral("--same-address")}, false},
        {"DHCP ignores the address", QStringLiteral("DHCP"), two, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->clearLog();
        const CliRun run =
            RunCli(QStringList{QStringLiteral("--targets"), c.targets, QStringLiteral("--jobs"),
                               QStringLiteral("1"), QStringLiteral("settings"), QStringLiteral("import"),
                               write(c.mode), QStringLiteral("--dry-run")} +
                   c.extra);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 65);
            EXPECT_TRUE(
                run.err.contains("settings.IPADDRESS: the manual IP address 10.1.2.3 would go to all 2 "
                                 "printers"))
                << run.err.toStdString();
            // Refused before any printer is asked, so even the simulator's read requests must be
            // missing.
            EXPECT_TRUE(sim_->requests().isEmpty()) << "refused before any printer is asked";
        } else {
            EXPECT_TRUE(run.out.contains(sim_->address().toUtf8() + "\tresult\t0")) << run.out.toStdString();
        }
    }
}

} // namespace
} // namespace tavo::toolbox::cli
