// The status manager's spooler side on CUPS: the job list comes from cupsGetJobs2 of a private cupsd, with
// each job's owner, and the window's job counting takes the owners without regard to case; a usb:// queue is
// read through the simulated printer's USB device.
#include "ManagerSession.h"
#include "QvsrmApi.h"
#include "platform/spooler/CupsSpooler.h"
#include "statuswindow/status/JobCounts.h"
#include "statuswindow/status/StatusItemTable.h"
#include "support/PrinterSim.h"
#include "tests/spooler/PrivateCupsd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>

using tavo::statuswindow::countJobs;
using tavo::statuswindow::readDword;
using tavo::statuswindow::readWideText;

namespace {

class QvsrmCupsJobsTest : public ::testing::Test {
protected:
    // Skips rather than fails when no private cupsd can start. The server is named both in the
    // environment and through cupsSetServer, so this process and the lp children reach the private
    // daemon rather than the system one.
    void SetUp() override {
        const QString failure = cupsd.Start();
        if (!failure.isEmpty())
            GTEST_SKIP() << "a private cupsd cannot run here: " << failure.toStdString();
        qputenv("CUPS_SERVER", cupsd.SocketPath().toUtf8());
        cupsSetServer(cupsd.SocketPath().toUtf8().constData());
        // The queue's backend never prints (see PrivateCupsd); held jobs stay in the queue anyway.
        const QString added =
            cupsd.AddQueue(QStringLiteral("Office"), QStringLiteral("socket://127.0.0.1:9"));
        ASSERT_TRUE(added.isEmpty()) << added.toStdString();
        // The opened temporary file is what submit hands to lp. The flush puts the one PostScript
        // line on disk before lp reads the file by name.
        ASSERT_TRUE(document.open());
        document.write("%!PS\n");
        document.flush();
    }
    // The session goes first, so its poll thread stops before the daemon it asks is gone. The
    // default server is restored only after the daemon has stopped.
    void TearDown() override {
        session.reset();
        cupsd.Stop();
        cupsSetServer(nullptr);
        qunsetenv("CUPS_SERVER");
    }

    // A held job of owner, as lp submits it on that user's behalf.
    void submit(const QString& owner, const QString& title) {
        // lp talks to the private socket with -h. It submits under the given owner with -U and
        // holds the job with -H hold, so the job stays listed. Merged channels put lp's error text
        // into readAll for the failure message.
        QProcess lp;
        lp.setProcessChannelMode(QProcess::MergedChannels);
        lp.start(QStandardPaths::findExecutable(QStringLiteral("lp")),
                 {"-h", cupsd.SocketPath(), "-d", "Office", "-U", owner, "-t", title, "-H", "hold",
                  document.fileName()});
        ASSERT_TRUE(lp.waitForFinished(30000) && lp.exitCode() == 0)
            << "lp failed: " << lp.readAll().toStdString();
    }

    // A 200 ms poll keeps the waits short. SNMP goes to port 9 with a 50 ms time-out and no
    // retries, so the unanswered SNMP side costs little each poll. The spooler gets its own USB
    // provider; the optional usb argument is a second one, for the session itself.
    void openSession(const QString& queue = QStringLiteral("Office"),
                     std::unique_ptr<tavo::platform::UsbDeviceProvider> usb = {}) {
        qvsrm::ManagerSettings settings;
        settings.pollInterval = std::chrono::milliseconds(200);
        settings.snmpPort = 9; // nothing answers there; only the spooler matters here
        settings.snmpTimeout = std::chrono::milliseconds(50);
        settings.snmpRetries = 0;
        session = qvsrm::ManagerSession::open(
            queue, settings,
            std::make_unique<tavo::platform::CupsSpooler>(tavo::platform::CreateSystemUsbProvider()),
            std::move(usb));
        ASSERT_NE(session, nullptr) << "the manager does not find the CUPS queue";
    }

    // Reads an item in two calls: first with no buffer to learn the size in `needed`, then into a
    // buffer of exactly that size. Any nonzero result gives an empty vector.
    std::vector<std::uint8_t> item(const std::u16string& name) const {
        std::uint32_t needed = 0;
        if (session->read(name, nullptr, 0, &needed) != 0)
            return {};
        std::vector<std::uint8_t> value(needed);
        if (session->read(name, value.data(), needed, &needed) != 0)
            return {};
        return value;
    }

    // Waits until the spooler queue holds `all` jobs; false at the deadline.
    bool waitForJobs(std::uint32_t all) const {
        QDeadlineTimer deadline(30000);
        // An empty user name is passed because only the `all` count is used here. The queue is
        // re-read every 50 ms until the count matches or 30 s pass.
        while (countJobs(item(u"SpoolerQueue"), u"").all != all) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    // Members are destroyed in reverse order, so the session goes before the document and the
    // daemon.
    PrivateCupsd cupsd;
    QTemporaryFile document;
    std::unique_ptr<qvsrm::ManagerSession> session;
};

// Two of the three owners differ only in case, which is what the matching below is checked
// against.
TEST_F(QvsrmCupsJobsTest, JobsAndTheirOwnersComeFromCupsAndCountWithoutRegardToCase) {
    submit(QStringLiteral("ANNA"), QStringLiteral("Quarterly report"));
    submit(QStringLiteral("bert"), QStringLiteral("Minutes"));
    submit(QStringLiteral("anna"), QStringLiteral("Notes"));
    openSession();
    ASSERT_TRUE(waitForJobs(3)) << "the manager never listed the three jobs";
    // A four-byte value of 0 means the job list was read; the test with the stopped server expects
    // 1 instead.
    EXPECT_EQ(item(u"SpoolerStatus"), (std::vector<std::uint8_t>{0, 0, 0, 0})); // the list was read

    // The queue item holds a 4-byte count, then 580-byte records. Each record has a 512-byte title
    // and then a 68-byte owner. The second owner starts at 4 + 580 + 512 = 1096.
    const std::vector<std::uint8_t> queue = item(u"SpoolerQueue");
    EXPECT_EQ(readWideText(queue, 4, 512), u"Quarterly report"); // oldest first
    EXPECT_EQ(readWideText(queue, 4 + 512, 68), u"ANNA");
    EXPECT_EQ(readWideText(queue, 4 + 580 + 512, 68), u"bert");
    EXPECT_EQ(readWideText(item(u"SendingJobInfo"), 0, 512), u"Quarterly report");

    struct Case {
        const char16_t* user;
        std::uint32_t own;
    };
    // "Anna" matches both ANNA and anna, giving 2. "ann" is only a prefix of those names and
    // matches none, so owners are compared whole. The total stays 3 for every user.
    for (const Case c : {Case{u"Anna", 2}, Case{u"BERT", 1}, Case{u"carl", 0}, Case{u"ann", 0}}) {
        const auto count = countJobs(queue, c.user);
        EXPECT_EQ(count.user, c.own) << QString::fromStdU16String(c.user).toStdString();
        EXPECT_EQ(count.all, 3u);
    }

    // This job arrives after the session is open, so it must come through a later poll; "CARL"
    // then matches the owner "Carl".
    submit(QStringLiteral("Carl"), QStringLiteral("Letter"));
    EXPECT_TRUE(waitForJobs(4)) << "a new job never reached the manager";
    EXPECT_EQ(countJobs(item(u"SpoolerQueue"), u"CARL").user, 1u);
}

TEST_F(QvsrmCupsJobsTest, AServerThatGoesAwayLeavesTheJobsUnknown) {
    submit(QStringLiteral("anna"), QStringLiteral("Notes"));
    openSession();
    ASSERT_TRUE(waitForJobs(1));
    cupsd.Stop();
    // Waits up to 30 s for the status to turn to 1, then checks once more so that a timeout
    // reports the failure.
    QDeadlineTimer deadline(30000);
    while (item(u"SpoolerStatus") != std::vector<std::uint8_t>{1, 0, 0, 0} && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(item(u"SpoolerStatus"), (std::vector<std::uint8_t>{1, 0, 0, 0}))
        << "a spooler that cannot be asked still reads as known";
}

TEST_F(QvsrmCupsJobsTest, AUsbQueueIsReadThroughItsDevice) {
    tavo::test::PrinterSim sim{tavo::test::PrinterSimOptions().withUsb()};
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    // Set before any USB provider below is created.
    qputenv("TAVO_USB_SIM_DIR", sim.usbDir().toLocal8Bit());
    // Without a serial the queue belongs to the present device of the same make and model.
    const QString added =
        cupsd.AddQueue(QStringLiteral("Desk"), QStringLiteral("usb://Tavo/P7315ex%20Color%20Laser"));
    ASSERT_TRUE(added.isEmpty()) << added.toStdString();
    // Status word 3 is set before the session opens; CurrentStatus carries it at byte offset 8.
    ASSERT_TRUE(sim.command(QStringLiteral("status-word 3 0x8000")));
    openSession(QStringLiteral("Desk"), tavo::platform::CreateSystemUsbProvider());
    QDeadlineTimer deadline(30000);
    while (readDword(item(u"PrinterExtStatus"), 0) != 7 && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(readDword(item(u"PrinterExtStatus"), 0), 7u) << "the USB printer never read as available";
    EXPECT_EQ(readWideText(item(u"Port"), 4, 512), u"USB001");
    EXPECT_EQ(readDword(item(u"CurrentStatus"), 8), 0x8000u);
    // The session ends before the variable is removed, so no poll runs without it.
    session.reset();
    qunsetenv("TAVO_USB_SIM_DIR");
}

} // namespace
