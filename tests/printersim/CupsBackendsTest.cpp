// CUPS's own backends against the simulated printer listening as a real one does (PJL on TCP 9100, SNMP on
// UDP 161; both backends have these ports built in): the snmp backend discovers it, the socket backend run as
// a queue with a PPD would run it reports its supplies. Low ports need root, so the printer and the backend
// run in a user and network namespace of their own: root there, with a loopback of their own, for root and
// ordinary users alike.

#include "support/PrinterSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

constexpr char BackendDir[] = "/usr/lib/cups/backend";

// Starts the printer on 127.0.0.1 with the state file, runs both backends, stops the printer. Sections of
// the output start with "=== name".
constexpr char Script[] = R"sh(set -u
ip=$(command -v ip || echo /usr/sbin/ip)
"$ip" link set lo up || { echo "=== failed: no loopback"; exit 3; }
"$SIM" --address 127.0.0.1 --control-port 9191 --state "$DIR/state.ini" >"$DIR/sim.out" 2>"$DIR/sim.err" &
sim=$!
for i in $(seq 1 600); do grep -q '^ready' "$DIR/sim.out" && break; sleep 0.05; done
grep -q '^ready' "$DIR/sim.out" || { echo "=== failed: the printer did not start"; cat "$DIR/sim.err"; kill $sim; exit 3; }
echo "=== snmp"
CUPS_SERVERROOT="$DIR" CUPS_CACHEDIR="$DIR" CUPS_MAX_RUN_TIME=30 "$BACKENDS/snmp" 127.0.0.1 2>"$DIR/snmp.err"
echo "=== socket"
# Descriptors 3 and 4 are a backend's back and side channels (cupsd passes them): none are passed here, so
# none the test's runner may have left open reach it.
DEVICE_URI=socket://127.0.0.1 PPD="$DIR/printer.ppd" CUPS_SERVERROOT="$DIR" CUPS_CACHEDIR="$DIR" \
    timeout 60 "$BACKENDS/socket" 7 tester "test page" 1 "" "$DIR/job.txt" 2>&1 >/dev/null 3<&- 4<&-
echo "=== socket exit $?"
echo "=== printer log"
# The printer records a job when the connection has closed, which may come just after the backend ends.
for i in $(seq 1 50); do
    exec 3<>/dev/tcp/127.0.0.1/9191
    printf 'log\n' >&3
    log=$(timeout 10 sed '/^OK$/q' <&3)
    exec 3>&-
    case "$log" in *" raw "*) break ;; esac
    sleep 0.1
done
echo "$log"
kill $sim
wait $sim
)sh";

// The PPD of a queue for this printer: supplies come from SNMP (CUPS asks only when a PPD lets it).
constexpr char Ppd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "P7315EX.PPD"
*Manufacturer: "Tavo"
*Product: "(P7315ex Color Laser)"
*ModelName: "Tavo P7315ex Color Laser"
*ShortNickName: "Tavo P7315ex Color Laser"
*NickName: "Tavo P7315ex Color Laser"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "31"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsSNMPSupplies: True
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

struct BackendRun {
    QString error; // why nothing ran
    QString output;
    QString section(const QString& name) const {
        const QString marker = "=== " + name + "\n";
        const qsizetype start = output.indexOf(marker);
        if (start < 0)
            return {};
        const qsizetype end = output.indexOf("\n=== ", start + marker.size() - 1);
        return output.mid(start + marker.size(), end < 0 ? -1 : end - start - marker.size() + 1);
    }
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

BackendRun runBackends(const QByteArray& state) {
    BackendRun run;
    QTemporaryDir dir;
    if (!dir.isValid() || !writeFile(dir.filePath("state.ini"), state) ||
        !writeFile(dir.filePath("printer.ppd"), Ppd) ||
        !writeFile(dir.filePath("job.txt"), "\x1b%-12345X@PJL ENTER LANGUAGE=PCL\r\nHello from CUPS\r\n"
                                            "\x1b%-12345X") ||
        !writeFile(dir.filePath("script.sh"), Script)) {
        run.error = "cannot write the test folder";
        return run;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SIM", QString::fromLocal8Bit(simulatorProgram()));
    environment.insert("DIR", dir.path());
    environment.insert("BACKENDS", BackendDir);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("unshare", {"--user", "--map-root-user", "--net", "bash", dir.filePath("script.sh")});
    if (!process.waitForFinished(110000)) {
        process.kill();
        process.waitForFinished();
        run.error = "the backends did not finish";
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    if (run.error.isEmpty() && !run.output.contains("=== snmp"))
        run.error = "unshare could not make a user and network namespace: " + run.output;
    return run;
}

class CupsBackendsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* backend : {"snmp", "socket"}) {
            if (!QFileInfo(QDir(BackendDir).filePath(backend)).isExecutable())
                GTEST_SKIP() << "CUPS's " << backend << " backend is missing (package cups-daemon)";
        }
    }
};

TEST_F(CupsBackendsTest, SnmpBackendListsThePrinterAndSocketBackendReportsItsSupplies) {
    const BackendRun run = runBackends("[printer]\ntoner = 20 30 40 10\ndrum = 50 60 70 80\nwaste = 35\n");
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString() << "\n" << run.output.toStdString();

    const QString snmp = run.section("snmp");
    EXPECT_TRUE(
        snmp.contains(R"(network socket://127.0.0.1 "Tavo P7315ex Color Laser" "Tavo P7315ex Color Laser")"))
        << run.output.toStdString();
    EXPECT_TRUE(snmp.contains("MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;")) << snmp.toStdString();

    const QString socket = run.section("socket");
    // Toners K C M Y, drums K C M Y, the waste box (CUPS reports a receptacle's fill: 100 - 35 % room).
    EXPECT_TRUE(socket.contains("ATTR: marker-levels=10,20,30,40,50,60,70,80,65\n")) << socket.toStdString();
    EXPECT_TRUE(socket.contains("ATTR: marker-colors=#000000,#00FFFF,#FF00FF,#FFFF00,#000000,#00FFFF,#FF00FF,"
                                "#FFFF00,none\n"))
        << socket.toStdString();
    EXPECT_TRUE(
        socket.contains(R"(ATTR: marker-names='"Black Toner Cartridge"','"Cyan Toner Cartridge"',)"
                        R"('"Magenta Toner Cartridge"','"Yellow Toner Cartridge"','"Black Drum Cartridge"',)"
                        R"('"Cyan Drum Cartridge"','"Magenta Drum Cartridge"','"Yellow Drum Cartridge"',)"
                        R"('"Waste Toner Box"')"))
        << socket.toStdString();
    EXPECT_TRUE(socket.contains("ATTR: marker-types=toner,toner,toner,toner,opc,opc,opc,opc,waste-toner\n"))
        << socket.toStdString();
    EXPECT_TRUE(run.output.contains("=== socket exit 0")) << run.output.toStdString();
    EXPECT_TRUE(run.section("printer log").contains("Hello from CUPS")) << run.output.toStdString();
}

TEST_F(CupsBackendsTest, SupplyLevelsThePrinterDoesNotKnowReachCupsAsUnknown) {
    const BackendRun run = runBackends("[printer]\nwaste = unknown\ndrum = 90 90 some 90\n");
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString() << "\n" << run.output.toStdString();
    EXPECT_TRUE(run.section("socket").contains("ATTR: marker-levels=80,80,80,80,90,90,-1,90,-1\n"))
        << run.output.toStdString();
}

} // namespace
} // namespace tavo::test
