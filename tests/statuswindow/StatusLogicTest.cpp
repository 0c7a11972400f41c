// The status window's rules that need no screen: job counting, connection state, the item table, reading
// items, group registration and the forced-refresh protocol with its session-wide lock.
#include "FakeManager.h"
#include "statuswindow/status/ConnectionState.h"
#include "statuswindow/status/JobCounts.h"
#include "statuswindow/status/StatusManagerClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tavo::statuswindow;
using tavo::test::dwordBytes;
using tavo::test::FakeManager;
using tavo::test::queueBytes;

namespace {

// One countJobs case: the raw queue value, the user to look for and the user's and all jobs it
// must count.
struct JobCase {
    const char* name;
    std::vector<std::uint8_t> queue;
    std::u16string user;
    std::uint32_t user_jobs;
    std::uint32_t all_jobs;
};

// Overwrites the 4-byte count at the front of a queue value and keeps its records, so the count
// and the records disagree.
std::vector<std::uint8_t> withCount(std::vector<std::uint8_t> queue, std::uint32_t count) {
    const auto bytes = dwordBytes(count);
    std::copy(bytes.begin(), bytes.end(), queue.begin());
    return queue;
}

// Cuts the value to size bytes, or pads it with zeros if it is shorter.
std::vector<std::uint8_t> cutTo(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// One record whose owner text starts 512 bytes into the record, after the 4-byte count. Only the
// even bytes are set, so each 16-bit character is 'a', and the characters run to the end of the
// value without a zero; countJobs must stop at the value's end and still match a user of that
// length.
std::vector<std::uint8_t> ownerWithoutTerminator() {
    std::vector<std::uint8_t> queue = queueBytes({u""});
    for (std::size_t at = 4 + 512; at < queue.size(); at += 2)
        queue[at] = 'a'; // 34 characters up to the record's end, no zero
    return queue;
}

// countJobs counts no more records than both the count word and the bytes present allow. A count
// of 1000 over one record gives 1 job; a count of 1 over two records gives 1; a 2-byte value and a
// record cut to 520 bytes give none. An empty user name matches no owner but the job is still
// counted in all.
TEST(JobCounting, CountsTheUsersJobsIgnoringCaseAndNeverReadsPastTheValue) {
    const std::vector<JobCase> cases{
        {"empty queue", queueBytes({}), u"anna", 0, 0},
        {"same case", queueBytes({u"anna", u"bert"}), u"anna", 1, 2},
        {"other case", queueBytes({u"ANNA", u"Anna", u"bert"}), u"anna", 2, 3},
        {"no user name", queueBytes({u"anna"}), u"", 0, 1},
        {"count larger than the records", withCount(queueBytes({u"anna"}), 1000), u"anna", 1, 1},
        {"count smaller than the records", withCount(queueBytes({u"anna", u"anna"}), 1), u"anna", 1, 1},
        {"value shorter than the count", {1, 0}, u"anna", 0, 0},
        {"owner without terminator", ownerWithoutTerminator(), std::u16string(34, u'a'), 1, 1},
        {"record cut short", cutTo(queueBytes({u"anna"}), 520), u"anna", 0, 0},
    };
    for (const JobCase& c : cases) {
        const QueueCount count = countJobs(c.queue, c.user);
        EXPECT_EQ(count.user, c.user_jobs) << c.name;
        EXPECT_EQ(count.all, c.all_jobs) << c.name;
    }
}

// recomputeTotals derives the other and both counts from the user and all counts of each queue.
// Here printer 1 of 3 gives otherPrinter 2, spooler 2 of 2 gives otherSpooler 0, userBoth is 1 + 2
// = 3 and allBoth 3 + 2 = 5. rememberPrevious keeps 5 as the previous total while the printer
// queue empties and allBoth becomes 2.
TEST(JobCounting, TotalsFollowTheQueuesAndKeepThePreviousValues) {
    JobCounts counts;
    counts.userPrinter.value = 1;
    counts.allPrinter.value = 3;
    counts.userSpooler.value = 2;
    counts.allSpooler.value = 2;
    counts.recomputeTotals();
    EXPECT_EQ(counts.otherPrinter.value, 2u);
    EXPECT_EQ(counts.otherSpooler.value, 0u);
    EXPECT_EQ(counts.userBoth.value, 3u);
    EXPECT_EQ(counts.allBoth.value, 5u);
    counts.rememberPrevious();
    counts.allPrinter.value = 0;
    counts.userPrinter.value = 0;
    counts.recomputeTotals();
    EXPECT_EQ(counts.allBoth.previous, 5u);
    EXPECT_EQ(counts.allBoth.value, 2u);
}

// The pop-up suppression after a queue change, as the controller applies it.
TEST(JobCounting, SuppressionAfterAQueueChange) {
    struct Case {
        std::uint32_t suppression, user, all, expected;
    };
    // Each case is suppression, user jobs, all jobs, result. It keeps its value while the user has
    // jobs (3,2,2 gives 3; 1,1,1 gives 1), drops by one when only others' jobs remain (3,0,1 gives
    // 2) and falls to zero when there are no jobs at all (3,0,0 and 2,0,0 give 0). Zero stays zero
    // (0,0,3).
    for (const Case c : {Case{3, 2, 2, 3}, Case{3, 0, 1, 2}, Case{3, 0, 0, 0}, Case{1, 1, 1, 1},
                         Case{2, 0, 0, 0}, Case{0, 0, 3, 0}})
        EXPECT_EQ(SuppressionAfterQueueChange(c.suppression, c.user, c.all), c.expected)
            << c.suppression << " " << c.user << " " << c.all;
}

TEST(ConnectionStateRule, AvailabilityAndPortKind) {
    struct Case {
        std::uint32_t ext, word4, dual;
        std::u16string port;
        ConnectionState expected;
    };
    // Arguments are PrinterExtStatus, status word 4, DualLM and the port. With ext 0x7 or 0xF the
    // port decides: only an upper-case USB name gives Usb. Ext 0x3, or 0x6 with word 4 set to 8,
    // gives NotAvailable. With ext 0 the printer counts as reached only when word 4 is 8 and
    // DualLM is 1; the port then picks Usb or Network, and an empty port means Network.
    const std::vector<Case> cases{
        {0x7, 0, 0, u"USB001", ConnectionState::Usb},
        {0x7, 0, 0, u"127.0.0.5", ConnectionState::Network},
        {0x7, 0, 0, u"usb001", ConnectionState::Network}, // compared with case
        {0xF, 0, 0, u"IP_x", ConnectionState::Network},
        {0x3, 0, 0, u"USB001", ConnectionState::NotAvailable},
        {0x6, 0x8, 0, u"USB001", ConnectionState::NotAvailable},
        {0x0, 0x8, 0x1, u"USB002", ConnectionState::Usb},
        {0x0, 0x8, 0x1, u"", ConnectionState::Network},
        {0x0, 0x0, 0x1, u"USB001", ConnectionState::NotAvailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluateConnectionState(c.ext, c.word4, c.dual, c.port), c.expected)
            << c.ext << " " << c.word4 << " " << c.dual;
}

TEST(StatusItemTableLayout, TableHasEveryItemWithItsMessageAndBothRefreshMasksNameTheSameFive) {
    StatusItemTable table;
    // Refresh masks 1 and 2 name the same five items in the same order, separated by semicolons;
    // mask 4 names none.
    EXPECT_EQ(table.refreshNames(1), u"PrinterExtStatus;CurrentStatus;ServiceTag;DisplayLang;SpoolerStatus");
    EXPECT_EQ(table.refreshNames(2), table.refreshNames(1));
    EXPECT_EQ(table.refreshNames(4), u"");
    EXPECT_EQ(table.group(1).size(), 30u);
    // itemForMessage maps WmUser + offset back to its item; offset 15 has no item and gives null.
    const StatusItemTemplate* jam = itemForMessage(WmUser + 43);
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(jam->name, u"ErrJamZone");
    EXPECT_EQ(itemForMessage(WmUser + 15), nullptr);
    // Fixed items have their byte size in the template; queues are marked VariableItemSize, so
    // their size comes from the manager.
    EXPECT_EQ(itemTemplate(Item::PrintingJobInfo).size, 584u);
    EXPECT_EQ(itemTemplate(Item::SpoolerQueue).size, VariableItemSize);
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        lockPath = folder.filePath(QStringLiteral("polling.lock"));
    }
    // Each client gets the fake's entry points, the window it reports to and this test's lock
    // file, and must open its session on the printer Office.
    std::unique_ptr<StatusManagerClient> openClient(void* target) {
        auto client = std::make_unique<StatusManagerClient>(fake.entryPoints(), target);
        client->setPollingMutexPath(lockPath);
        EXPECT_EQ(client->open(u"Office"), 0u);
        return client;
    }
    // A holder of the lock in "another process": its own open file description.
    bool lockedElsewhere() {
        // A separate open() makes a new open file description; flock locks held through another
        // description conflict with it even inside this process. LOCK_NB makes the check return at
        // once, and close() drops the probe's own lock if it got one.
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return taken;
    }

    FakeManager fake;
    QTemporaryDir folder;
    QString lockPath;
    int window = 0;
};

// The first read stores 0x11223344; then the second read fails the given number of times. One
// failure is tried again and the new value arrives after two reads. Two failures end the read with
// a nonzero result, and the stored value stays the old one.
TEST_F(ClientTest, ReadsAnItemInAtMostTwoAttemptsAndKeepsTheOldValueAfterTwoFailures) {
    struct Case {
        int failures;
        bool changed;
        int reads;
    };
    for (const Case c : {Case{0, true, 1}, Case{1, true, 2}, Case{2, false, 2}}) {
        auto client = openClient(&window);
        fake.values[u"TonerRemain"] = dwordBytes(0x11223344);
        ASSERT_EQ(client->readItem(Item::TonerRemain), 0u);
        fake.values[u"TonerRemain"] = dwordBytes(0x55667788);
        fake.failuresLeft[u"TonerRemain"] = c.failures;
        fake.reads.clear();
        const std::uint32_t result = client->readItem(Item::TonerRemain);
        EXPECT_EQ(result == 0, c.changed) << c.failures;
        EXPECT_EQ(fake.reads[u"TonerRemain"], c.reads) << c.failures;
        EXPECT_EQ(client->items().dword(Item::TonerRemain), c.changed ? 0x55667788u : 0x11223344u)
            << c.failures;
    }
}

// With the size query failing, the variable-size PrinterQueue still gets a buffer of at least 4
// zero bytes, so reading its dword gives 0 and not garbage.
TEST_F(ClientTest, ItemsThatNeverReadStillHaveZeroFilledBuffers) {
    auto client = openClient(&window);
    fake.sizeQueryFails = true;
    fake.values[u"PrinterQueue"] = queueBytes({u"anna"});
    EXPECT_NE(client->readItem(Item::PrinterQueue), 0u);
    const StatusItemRecord& queue = client->items().record(Item::PrinterQueue);
    EXPECT_TRUE(queue.hasBuffer);
    EXPECT_GE(queue.value.size(), 4u);
    EXPECT_EQ(client->items().dword(Item::PrinterQueue), 0u);

    // A fixed item the manager cannot answer gets its full zero-filled buffer.
    EXPECT_NE(client->readItem(Item::ServiceTag), 0u);
    // A fixed item keeps its template size even after a failed read: 64 zero bytes, which read as
    // an empty text.
    EXPECT_EQ(client->items().record(Item::ServiceTag).value.size(), 64u);
    EXPECT_EQ(client->items().text(Item::ServiceTag), u"");
}

// The registration names the group's items with semicolons between them and gives them the
// messages WmUser + 1 to WmUser + 43 in the same order, 30 of each. Group 2 has no items and
// returns 1 without registering anything. Registering group 1 again first ends the old
// registration; close ends the one left and closes the session once.
TEST_F(ClientTest, RegistersTheGroupOnceAndEndsEveryRegistrationBeforeClosing) {
    auto client = openClient(&window);
    ASSERT_EQ(client->registerGroup(1), 0u);
    ASSERT_EQ(fake.registrations.size(), 1u);
    const FakeManager::Registration& group = fake.registrations.front();
    EXPECT_EQ(group.window, &window);
    EXPECT_TRUE(group.names.starts_with(u"Port;PrinterExtStatus;SpoolerQueue;"));
    EXPECT_TRUE(group.names.ends_with(u";ErrConsumables;ErrJamZone"));
    ASSERT_EQ(group.messages.size(), 30u);
    EXPECT_EQ(group.messages.front(), WmUser + 1);
    EXPECT_EQ(group.messages.back(), WmUser + 43);
    EXPECT_EQ(client->registerGroup(2), 1u); // no items
    EXPECT_EQ(client->registerGroup(1), 0u); // again: the old one ends first
    EXPECT_EQ(fake.killed.size(), 1u);
    client->close();
    EXPECT_EQ(fake.killed.size(), 2u);
    EXPECT_EQ(fake.closes, 1);
}

// When the manager refuses the session, open returns SessionNotOpened and the client stays closed.
TEST_F(ClientTest, ASessionTheManagerRefusesGives16) {
    fake.refuseSession = true;
    StatusManagerClient client(fake.entryPoints(), &window);
    EXPECT_EQ(client.open(u"Nobody"), SessionNotOpened);
    EXPECT_FALSE(client.isOpen());
}

TEST_F(ClientTest, ForcedRefreshHoldsTheSessionLockUntilTheManagerIsDone) {
    auto client = openClient(&window);
    // The request carries the names of refresh mask 2 and their length in bytes with the
    // terminating zero, as UTF-16. The 67-character list gives (67 + 1) * 2 = 136 bytes. From the
    // request on, the session lock is held.
    EXPECT_EQ(client->requestRefresh(2), 0u);
    ASSERT_EQ(fake.refreshRequests.size(), 1u);
    EXPECT_EQ(fake.refreshRequests[0],
              u"PrinterExtStatus;CurrentStatus;ServiceTag;DisplayLang;SpoolerStatus");
    EXPECT_EQ(fake.refreshNameBytes[0], (fake.refreshRequests[0].size() + 1) * 2);
    EXPECT_TRUE(client->refreshInProgress());
    EXPECT_TRUE(lockedElsewhere());

    // While a refresh is pending, another request returns 0 and sends nothing.
    EXPECT_EQ(client->requestRefresh(1), 0u); // one at a time per window
    EXPECT_EQ(fake.refreshRequests.size(), 1u);

    // completeRefresh acknowledges the manager, releases the lock and returns true; with nothing
    // pending it returns false.
    EXPECT_TRUE(client->completeRefresh());
    EXPECT_EQ(fake.acknowledgements, 1);
    EXPECT_FALSE(client->refreshInProgress());
    EXPECT_FALSE(lockedElsewhere());
    EXPECT_FALSE(client->completeRefresh());
}

// While another description holds the lock, requestRefresh gives up without asking the manager and
// still returns 0. Once the lock is free the next request goes through.
TEST_F(ClientTest, RefreshWhileAnotherProcessHoldsTheLockAsksNothing) {
    auto client = openClient(&window);
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(client->requestRefresh(2), 0u);
    EXPECT_TRUE(fake.refreshRequests.empty());
    EXPECT_FALSE(client->refreshInProgress());
    ::close(fd);
    EXPECT_EQ(client->requestRefresh(2), 0u);
    EXPECT_EQ(fake.refreshRequests.size(), 1u);
}

// A request the manager refuses returns the manager's error, and the lock is released before
// requestRefresh returns.
TEST_F(ClientTest, ARefusedRefreshReleasesTheLockAtOnce) {
    auto client = openClient(&window);
    fake.refreshResult = QVSRM_ERROR_INVALID_HANDLE;
    EXPECT_EQ(client->requestRefresh(2), QVSRM_ERROR_INVALID_HANDLE);
    EXPECT_FALSE(client->refreshInProgress());
    EXPECT_FALSE(lockedElsewhere());
}

// Two windows on one thread may both have a refresh pending. Another thread cannot take the lock
// meanwhile, and the lock is released only when the second window completes.
TEST_F(ClientTest, WindowsOfOneThreadEachRefreshWhileOtherThreadsWait) {
    int secondWindow = 0;
    auto first = openClient(&window);
    auto second = openClient(&secondWindow);
    EXPECT_EQ(first->requestRefresh(2), 0u);
    EXPECT_EQ(second->requestRefresh(2), 0u);
    EXPECT_EQ(fake.refreshRequests.size(), 2u); // none lost on the host's thread

    bool otherThreadGotIt = true;
    std::thread other([&] {
        PollingMutex mutex;
        mutex.create(lockPath);
        otherThreadGotIt = mutex.tryLock();
    });
    other.join();
    EXPECT_FALSE(otherThreadGotIt);

    first->completeRefresh();
    EXPECT_TRUE(lockedElsewhere()); // the second window still holds it
    second->completeRefresh();
    EXPECT_FALSE(lockedElsewhere());
}

// The lock file's name is known to everyone: what someone else put there must not be followed or used.
TEST(PollingMutexFile, OnlyAPrivatePlainFileOfThisUserIsUsed) {
    // The planted name is a symbolic link: create must refuse it and must not create the file it
    // points to.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("target"));
    const QString planted = folder.filePath(QStringLiteral("planted.lock"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(planted).constData()), 0);
    PollingMutex throughLink;
    EXPECT_FALSE(throughLink.create(planted)) << "a link is never followed";
    EXPECT_FALSE(QFile::exists(target)) << "nothing was made where the link points";

    QFile other(target);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QString secondName = folder.filePath(QStringLiteral("second.lock"));
    // secondName is a hard link, so the file has two names and create refuses it.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(secondName).constData()), 0);
    PollingMutex withTwoNames;
    EXPECT_FALSE(withTwoNames.create(secondName)) << "a file with another name is someone else's";

    // An existing plain file with one name is used even when it is world-writable: create narrows
    // its mode to 0600 and the lock can be taken.
    const QString open = folder.filePath(QStringLiteral("open.lock"));
    QFile wide(open);
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.close();
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0666), 0);
    PollingMutex own;
    ASSERT_TRUE(own.create(open));
    EXPECT_TRUE(own.tryLock());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(open).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the lock file is the user's alone";

    PollingMutex nowhere;
    // An empty path makes create fail, so there is no lock at all.
    EXPECT_FALSE(nowhere.create(QString())) << "no runtime folder, no lock: never a guessable name in /tmp";
}

// defaultPath is built from XDG_RUNTIME_DIR. The folder is first made owner-only, and the variable
// is restored before the assertion so a failure cannot leave it changed.
TEST(PollingMutexFile, TheDefaultLivesInTheRuntimeFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString path = PollingMutex::defaultPath();
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_TRUE(path.startsWith(runtime.path() + u'/')) << path.toStdString();
}

} // namespace
