/*
 * Tests InstanceGuard, a per-name lock kept as files in a folder. One guard holds a name until
 * Release, and a Probe from elsewhere reaches the holder's handler and returns its answer. The
 * tests also cover file names derived by FileStem, recovery from a leftover socket file and
 * reporting of an unusable folder. Probes are sent from a worker thread while the test thread runs
 * its event loop, since the holder answers on that loop.
 */
#include "toolbox/app/InstanceGuard.h"

#include "QtPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

class InstanceGuardTest : public ::testing::Test {
protected:
    // The probe blocks until the holder answers, and the holder answers on this thread's event loop: ask from
    // another thread and serve events here meanwhile.
    std::optional<bool> ProbeFromAnotherThread(const QString& guardName, const QString& title) {
        const QString path = folder_.path();
        // launch::async forces a new thread; the captures are copies, so that thread does not
        // touch the fixture.
        auto answer = std::async(std::launch::async, [guardName, path, title] {
            return InstanceGuard(guardName, path).Probe(title);
        });
        // A blocking get() here would deadlock, since the answer needs this loop; the future is
        // polled without waiting and events run for up to 10 ms each round.
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return answer.get();
    }

    // argc_ and argv_ are declared before application_ so they are built first and outlive it, as
    // QCoreApplication keeps a reference to argc.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    // Each test gets its own empty folder, so guard names never collide between tests.
    QTemporaryDir folder_;
};

TEST_F(InstanceGuardTest, SecondClaimFailsUntilTheFirstIsReleased) {
    InstanceGuard first("QVTOOLBOX::A", folder_.path());
    InstanceGuard second("QVTOOLBOX::A", folder_.path());
    InstanceGuard other("QVTOOLBOX::B", folder_.path());

    EXPECT_EQ(first.TryClaim(), InstanceGuard::Claim::Claimed);
    // Same name in the same folder, already held by first.
    EXPECT_EQ(second.TryClaim(), InstanceGuard::Claim::HeldElsewhere);
    EXPECT_EQ(other.TryClaim(), InstanceGuard::Claim::Claimed) << "another name is another guard";
    first.Release();
    // Release frees the name for a guard that failed before.
    EXPECT_EQ(second.TryClaim(), InstanceGuard::Claim::Claimed);
}

TEST_F(InstanceGuardTest, ProbeReachesTheHolderAndCarriesItsAnswer) {
    InstanceGuard holder("QVTOOLBOX::Printer - USB001", folder_.path());
    ASSERT_EQ(holder.TryClaim(), InstanceGuard::Claim::Claimed);
    QStringList asked;
    // The handler gets the title exactly as probed; the case-insensitive match is the handler's
    // own choice.
    holder.SetProbeHandler([&asked](const QString& title) {
        asked.append(title);
        return title.compare(QStringLiteral("Printer - USB001"), Qt::CaseInsensitive) == 0;
    });

    EXPECT_EQ(ProbeFromAnotherThread("QVTOOLBOX::Printer - USB001", "printer - usb001"), true);
    EXPECT_EQ(ProbeFromAnotherThread("QVTOOLBOX::Printer - USB001", "Printer - USB002"), false);
    // Both probes reached the handler, in order and with their original case.
    EXPECT_EQ(asked, QStringList({"printer - usb001", "Printer - USB002"}));
    // Nobody holds this one: no answer at all.
    EXPECT_EQ(ProbeFromAnotherThread("QVTOOLBOX::Printer - USB003", "Printer - USB003"), std::nullopt);
}

TEST_F(InstanceGuardTest, HolderWithoutWindowAnswersNo) {
    InstanceGuard holder("QVTOOLBOX::C", folder_.path());
    ASSERT_EQ(holder.TryClaim(), InstanceGuard::Claim::Claimed);
    // With no handler set, the holder still answers, with false.
    EXPECT_EQ(ProbeFromAnotherThread("QVTOOLBOX::C", "C"), false);
}

TEST_F(InstanceGuardTest, AnyNameGivesAPlainFileInTheFolder) {
    // Path separators, a colon, wildcards, a newline and 400 extra characters.
    const QString hostile = QStringLiteral("QVTOOLBOX::../../etc/x\\y:*?\n") + QString(400, u'z');
    InstanceGuard guard(hostile, folder_.path());
    ASSERT_EQ(guard.TryClaim(), InstanceGuard::Claim::Claimed);
    const QStringList files =
        QDir(folder_.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(InstanceGuard::FileStem(hostile))) << file.toStdString();
        EXPECT_LT(file.size(), 64);
    }
    // FileStem is case-sensitive: names that differ only in case get different files.
    EXPECT_NE(InstanceGuard::FileStem("QVTOOLBOX::A"), InstanceGuard::FileStem("QVTOOLBOX::a"));
}

TEST_F(InstanceGuardTest, SocketLeftBehindDoesNotBlockTheNextHolder) {
    const QString name = QStringLiteral("QVTOOLBOX::D");
    // A socket file without a lock is what a crashed holder leaves (its lock dies with its process).
    QFile leftover(folder_.filePath(InstanceGuard::FileStem(name) + ".sock"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    InstanceGuard holder(name, folder_.path());
    ASSERT_EQ(holder.TryClaim(), InstanceGuard::Claim::Claimed);
    holder.SetProbeHandler([](const QString&) { return true; });
    EXPECT_EQ(ProbeFromAnotherThread(name, "D"), true);
}

TEST_F(InstanceGuardTest, UnusableFolderIsReported) {
    QFile blocker(folder_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InstanceGuard guard("QVTOOLBOX::E", folder_.filePath("file/below"));
    // No folder can be created below a regular file, so the claim reports Unavailable rather than
    // HeldElsewhere.
    EXPECT_EQ(guard.TryClaim(), InstanceGuard::Claim::Unavailable);
}

} // namespace
} // namespace tavo::toolbox
