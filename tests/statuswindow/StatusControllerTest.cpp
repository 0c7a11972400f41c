// The notification dispatch of a status window, without a screen: which item each message re-reads and
// what it asks the window to show.
#include "statuswindow/status/StatusController.h"

#include "FakeManager.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo::statuswindow;
using tavo::test::dwordBytes;
using tavo::test::FakeManager;
using tavo::test::queueBytes;

namespace {

// Takes the place of the window: every view callback appends its own short tag to calls, so a test
// can compare the exact order of what one message asked for. The parameters of a posted message
// are dropped, so posted holds only the message numbers. visible is what the controller sees when
// it asks whether the window is shown, which decides whether a lost connection or authority also
// calls closeByUser.
class RecordingView : public StatusView {
public:
    bool visible = false;
    QStringList calls;
    std::vector<std::uint32_t> posted;

    bool isWindowVisible() const override { return visible; }
    void postToWindow(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        posted.push_back(message);
    }
    void showStatusText() override { calls << "status"; }
    void showJobLine(const QString& text) override { calls << "job:" + text; }
    void showToners() override { calls << "toners"; }
    void showDrums() override { calls << "drums"; }
    void showConsumables() override { calls << "consumables"; }
    void showTrays() override { calls << "trays"; }
    void repaintPicture() override { calls << "picture"; }
    void closeByUser() override { calls << "close"; }
    void printerRenamed(const QString& oldName, const QString& newName) override {
        calls << "renamed:" + oldName + ">" + newName;
    }
    void tonerAlertCheck() override { calls << "alert"; }
    void popUpEvaluation() override { calls << "popup"; }
    void jobEndSoundCheck() override { calls << "jobsound"; }
    void errorSoundCheck() override { calls << "errorsound"; }
};

// Lays text out as little-endian UTF-16 in a zero-filled buffer of exactly size bytes. The loop
// stops at the first character whose second byte would not fit, so a long text is cut short and
// the bytes after it stay zero and act as the terminator. Example: u"IP_office" in 512 bytes fills
// bytes 0 to 17 and leaves 18 onward zero.
std::vector<std::uint8_t> wideBytes(const std::u16string& text, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < text.size() && 2 * i + 1 < size; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return bytes;
}

// Builds a CurrentStatus value: six dwords through dwordBytes, one after another, 24 bytes in all.
std::vector<std::uint8_t> words(std::array<std::uint32_t, 6> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t v : values) {
        const auto b = dwordBytes(v);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

class ControllerTest : public ::testing::Test {
protected:
    // Every item in the template table gets a zero buffer before the session opens, so any read
    // the controller makes succeeds. Items of variable size get 4 bytes, enough for the dword the
    // code reads from them.
    void SetUp() override {
        for (const StatusItemTemplate& item : statusItemTemplates()) {
            const std::uint32_t size = item.size == VariableItemSize ? 4 : item.size;
            fake.values[std::u16string(item.name)] = std::vector<std::uint8_t>(size, 0);
        }
        // Port is 4 zero bytes followed by a 512-byte wide name, so the port text starts at offset
        // 4.
        fake.values[u"Port"] = std::vector<std::uint8_t>(4, 0);
        const auto port = wideBytes(u"IP_office", 512);
        fake.values[u"Port"].insert(fake.values[u"Port"].end(), port.begin(), port.end());
        // PrinterExtStatus 7 with an IP port is what makes the starting connection Network in the
        // connection test.
        fake.values[u"PrinterExtStatus"] = dwordBytes(7);
        fake.values[u"CurrentStatus"] = words({0, 0, 1, 0, 0, 0});
        fake.values[u"PrintingJobInfo"] = wideBytes(u"Report.pdf", 584);
        fake.values[u"UserAuthority"] = dwordBytes(1);
        ASSERT_TRUE(folder.isValid());
        // The refresh lock is a file in this test's own temporary folder, so runs do not contend
        // for one shared lock.
        controller.client().setPollingMutexPath(folder.filePath(QStringLiteral("lock")));
        // Opening the session already reads items and calls the view, so calls and reads are
        // cleared afterwards; each test then counts only what its own messages cause.
        ASSERT_EQ(controller.openSession(), 0u);
        view.calls.clear();
        fake.reads.clear();
    }

    FakeManager fake;
    RecordingView view;
    QTemporaryDir folder;
    // The address of this int is the window handle given to the controller.
    int window = 0;
    StatusController controller{view, fake.entryPoints(), &window, QStringLiteral("Office"),
                                QStringLiteral("anna")};
};

TEST_F(ControllerTest, EachNotificationReadsItsItemAndUpdatesWhatShowsIt) {
    struct Case {
        std::uint32_t offset;
        std::u16string item; // read once or twice (a failed read is tried again)
        QStringList calls;
    };
    const std::vector<Case> cases{
        {4, u"SendingJobInfo", {}},
        {5, u"PrintingJobInfo", {"job:Report.pdf"}},
        {7, u"PrinterBinConfig", {"trays", "picture"}},
        {8, u"PrinterOptConfig", {"picture"}},
        {12, u"CompulsivePolling", {}},
        {14, u"TonerRemain", {"toners", "alert"}},
        {17, u"ErrCoverOpen", {"picture"}},
        {18, u"ErrPaperJam", {"picture"}},
        {19, u"ErrSupplies", {"toners", "alert"}},
        {20, u"ErrPeriodicChange", {}},
        {24, u"ServiceTag", {}},
        {26, u"ErrHWError", {"status"}},
        {27, u"ErrHWErrorDetail", {"status"}},
        {28, u"DualLM", {}},
        {40, u"DrumRemain", {"alert"}},
        {41, u"ErrSupplies2", {"drums", "alert"}},
        {42, u"ErrConsumables", {"consumables", "alert"}},
        {43, u"ErrJamZone", {"picture"}},
    };
    // With no failures set up, each message must read its item exactly once, return true and make
    // exactly the view calls of its case, in that order; an empty list means the message only
    // re-reads the item.
    for (const Case& c : cases) {
        view.calls.clear();
        fake.reads.clear();
        EXPECT_TRUE(controller.handleMessage(WmUser + c.offset)) << c.offset;
        EXPECT_EQ(fake.reads[c.item], 1) << c.offset;
        EXPECT_EQ(view.calls, c.calls) << c.offset;
    }
    // Offsets with no item in the table are not handled: handleMessage returns false and the
    // caller keeps the message.
    EXPECT_FALSE(controller.handleMessage(WmUser + 15));
    EXPECT_FALSE(controller.handleMessage(WmUser + 102));
}

TEST_F(ControllerTest, RefreshCompletionAndRedisplayAskForTonersTraysAndStatus) {
    // The three messages a redisplay and a finished refresh post: toners (14), trays (7) and
    // status (11), in that order.
    const std::vector<std::uint32_t> expected{WmUser + 14, WmUser + 7, WmUser + 11};
    EXPECT_TRUE(controller.handleMessage(RedisplayMessage));
    EXPECT_EQ(view.posted, expected);
    view.posted.clear();
    // refresh(2) leaves a refresh pending until RefreshDoneMessage arrives; that message clears
    // it, acknowledges the manager once and posts the same three messages as a redisplay.
    EXPECT_EQ(controller.refresh(2), 0u);
    EXPECT_TRUE(controller.client().refreshInProgress());
    EXPECT_TRUE(controller.handleMessage(RefreshDoneMessage));
    EXPECT_FALSE(controller.client().refreshInProgress());
    EXPECT_EQ(fake.acknowledgements, 1);
    EXPECT_EQ(view.posted, expected);
}

TEST_F(ControllerTest, UnchangedStatusWordsOnlyRepaintThePicture) {
    // SetUp already read the words {0,0,1,0,0,0}, so this message finds them unchanged and only
    // repaints. After they change to all zeros the status code becomes 41 and the text, picture,
    // error sound and pop-up follow in that order.
    EXPECT_TRUE(controller.handleMessage(WmUser + 11));
    EXPECT_EQ(view.calls, QStringList{"picture"});
    fake.values[u"CurrentStatus"] = words({0, 0, 0, 0, 0, 0});
    view.calls.clear();
    controller.handleMessage(WmUser + 11);
    EXPECT_EQ(controller.statusCode(), 41);
    EXPECT_EQ(view.calls, (QStringList{"status", "picture", "errorsound", "popup"}));
}

TEST_F(ControllerTest, StatusWord4Bit3FlipRequestsARefreshUnlessThePrinterIsPolledAnyway) {
    // Word 4 goes from 0 to 8: its bit 3 flips and the controller asks the manager for one
    // refresh. RefreshDoneMessage ends that refresh, so the refreshes that follow are not held
    // back by a pending one.
    fake.values[u"CurrentStatus"] = words({0, 0, 1, 8, 0, 0});
    controller.handleMessage(WmUser + 11);
    EXPECT_EQ(fake.refreshRequests.size(), 1u);
    controller.handleMessage(RefreshDoneMessage);

    // With CompulsivePolling read as 1, neither the bit flipping back nor a port change asks
    // again, so the count stays at one.
    fake.values[u"CompulsivePolling"] = dwordBytes(1);
    controller.handleMessage(WmUser + 12);
    fake.values[u"CurrentStatus"] = words({0, 0, 1, 0, 0, 0});
    controller.handleMessage(WmUser + 11);
    controller.handleMessage(WmUser + 1); // port change
    EXPECT_EQ(fake.refreshRequests.size(), 1u);
}

TEST_F(ControllerTest, QueueNotificationsCountTheUsersJobsIgnoringCase) {
    // The comparison ignores case: ANNA and Anna are both anna's, bert is someone else's. Spooler:
    // user 1, other 1; printer: user 1; so userBoth 2 and allBoth 3.
    fake.values[u"SpoolerQueue"] = queueBytes({u"ANNA", u"bert"});
    fake.values[u"PrinterQueue"] = queueBytes({u"Anna"});
    // While the user still has jobs, suppression keeps its value, 3.
    controller.suppression = 3;
    controller.handleMessage(WmUser + 3);
    controller.handleMessage(WmUser + 6);
    EXPECT_EQ(controller.jobs().userSpooler.value, 1u);
    EXPECT_EQ(controller.jobs().otherSpooler.value, 1u);
    EXPECT_EQ(controller.jobs().userBoth.value, 2u);
    EXPECT_EQ(controller.jobs().allBoth.value, 3u);
    EXPECT_EQ(controller.suppression, 3u);

    // Only bert's job remains, so suppression drops by one to 2; once both queues are empty it
    // drops to 0.
    fake.values[u"SpoolerQueue"] = queueBytes({u"bert"});
    fake.values[u"PrinterQueue"] = queueBytes({});
    controller.handleMessage(WmUser + 3);
    controller.handleMessage(WmUser + 6);
    EXPECT_EQ(controller.suppression, 2u); // the user has none left
    fake.values[u"SpoolerQueue"] = queueBytes({});
    controller.handleMessage(WmUser + 3);
    EXPECT_EQ(controller.suppression, 0u);
}

// PrinterExtStatus 0 makes the printer NotAvailable, and a visible window is closed. When the
// status comes back through message 29 the state is Network again and the only view call is the
// toner alert check.
TEST_F(ControllerTest, ConnectionStateFollowsTheItemsAndClosesAVisibleWindowWhenLost) {
    EXPECT_EQ(controller.connection(), ConnectionState::Network);
    view.visible = true;
    fake.values[u"PrinterExtStatus"] = dwordBytes(0);
    controller.handleMessage(WmUser + 2);
    EXPECT_EQ(controller.connection(), ConnectionState::NotAvailable);
    EXPECT_EQ(view.calls, QStringList{"close"});
    view.calls.clear();
    fake.values[u"PrinterExtStatus"] = dwordBytes(7);
    controller.handleMessage(WmUser + 29);
    EXPECT_EQ(controller.connection(), ConnectionState::Network);
    EXPECT_EQ(view.calls, QStringList{"alert"});
}

// Message 10 re-reads PrinterName; the controller takes the new name and tells the view the old
// and the new one.
TEST_F(ControllerTest, ANewPrinterNameMovesTheWindowToIt) {
    fake.values[u"PrinterName"] = wideBytes(u"Office 2", 520);
    controller.handleMessage(WmUser + 10);
    EXPECT_EQ(controller.printerName(), QStringLiteral("Office 2"));
    EXPECT_EQ(view.calls, QStringList{"renamed:Office>Office 2"});
}

// UserAuthority 0 read through message 9 closes the window because it is visible.
TEST_F(ControllerTest, LostUserAuthorityClosesAVisibleWindow) {
    view.visible = true;
    fake.values[u"UserAuthority"] = dwordBytes(0);
    controller.handleMessage(WmUser + 9);
    EXPECT_EQ(view.calls, QStringList{"close"});
}

} // namespace
