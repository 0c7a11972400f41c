// The status window offscreen: pane switching by advice mode, placement and its persistence, the gauges,
// the exported lifecycle with several windows, and the window following the simulated printer.
#include "WindowEnvironment.h"
#include "platform/abi/WKP8RSZ.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/FileSpooler.h"
#include "platform/ui/ControlMap.h"
#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/links/dialogs/HelpWarningDialog.h"
#include "statuswindow/links/dialogs/TonerAlertDialog.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"
#include "statuswindow/window/LinkPaths.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "statuswindow/window/StatusWindowSettings.h"
#include "support/AccessibleRoles.h"
#include "support/EventLoop.h"
#include "support/PrinterSim.h"
#include "support/Screenshot.h"
#include "support/StatusWindowSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

using namespace tavo::statuswindow;

namespace {

using tavo::test::WaitFor;
using tavo::test::WindowEnvironment;

// A window on the in-process manager, so each test sets exactly the items it needs.
class WindowTest : public WindowEnvironment {
protected:
    // Hooks run in order: the environment, an available printer, the status words, the subclass's
    // beforeWindow values, and only then the window, so the session opens on all of them.
    void SetUp() override {
        WindowEnvironment::SetUp();
        tavo::test::SetAvailablePrinter(fake);
        setWords({0, 0, 1, 0, 0, 0});
        beforeWindow();
        makeWindow();
    }
    // A new window on the fake's items as they are now (the one before goes).
    void makeWindow() {
        // The old window is destroyed before the new one is built, so only one window at a time is
        // on the fake.
        window.reset();
        auto context = std::make_unique<StatusWindowContext>();
        context->printerName = QStringLiteral("\\\\server\\Office P7315ex");
        context->driverName = driverName;
        context->texts = StatusWindowTexts(1033);
        // launch records the program and then its arguments in one flat list and always reports
        // success, so launched[0] is the program and launched[1] its first argument.
        context->launch = [this](const QString& program, const QStringList& arguments) {
            launched.append(program);
            launched.append(arguments);
            return true;
        };
        context->openDocument = [this](const QString& file) {
            opened.append(file);
            return true;
        };
        // The beeper plays through the counting callback with no gap between beeps; beeps is
        // atomic because WaitFor reads it while the beeper plays.
        context->beeper = std::make_unique<Beeper>([this] { ++beeps; }, std::chrono::milliseconds(0));
        window = std::make_unique<StatusMainWindow>(std::move(context));
        StatusWindowContext& ctx = window->context();
        // The controller is made after the window, whose view, handle and printer name it needs,
        // and is kept in the window's context. The session opens before buildPanes runs, so the
        // panes are built on items that have been read.
        ctx.status =
            std::make_unique<StatusController>(*window, fake.entryPoints(), window->handle(), ctx.printerName,
                                               QStringLiteral("anna"), interpretedStatusCode);
        ctx.status->client().setPollingMutexPath(folder.filePath(QStringLiteral("lock")));
        ASSERT_EQ(ctx.status->openSession(), 0u);
        window->buildPanes();
    }
    void setDword(const char16_t* item, std::uint32_t value) {
        fake.values[item] = tavo::test::dwordBytes(value);
    }
    void setWords(std::array<std::uint32_t, 6> words) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t w : words) {
            const auto b = tavo::test::dwordBytes(w);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        fake.values[u"CurrentStatus"] = bytes;
    }
    // Registry values and items the window must find when it is made.
    virtual void beforeWindow() {}
    // Writes offset zero bytes and then the text as little-endian UTF-16 with a terminating zero.
    // Port takes offset 4, so its name starts after a 4-byte prefix.
    void setText(const char16_t* item, const QString& text, std::size_t offset = 0) {
        std::vector<std::uint8_t> bytes(offset, 0);
        for (const char16_t c : text.toStdU16String() + u'\0') {
            bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        fake.values[item] = bytes;
    }
    // Calls handleMessage directly, so the message takes effect before post returns, with no event
    // loop involved.
    void post(std::uint32_t offset) { window->context().status->handleMessage(WmUser + offset); }
    // isVisibleTo the window, so a pane or control counts as shown even while the window itself is
    // hidden.
    bool shown(int pane) const { return window->pane(pane)->isVisibleTo(window.get()); }
    bool shown(int pane, int control) const {
        return window->control(pane, control)->isVisibleTo(window.get());
    }

    tavo::test::FakeManager fake;
    QByteArray driverName;
    QStringList launched;
    QStringList opened;
    std::atomic<int> beeps{0};
    std::unique_ptr<StatusMainWindow> window;
};

TEST_F(WindowTest, AdviceModesChooseTheLowerPaneAndTonerGroupOrPicture) {
    struct Case {
        int mode;
        int lowerPane;
        bool picture;
    };
    window->show();
    // Each case is an advice mode, the lower pane it shows and whether the picture replaces
    // control 203 of pane 153. Modes 0, 1 and 5 give pane 154, mode 2 gives 155, and modes 3, 4
    // and 6 give 156 with the picture. Control 141 is shown only with pane 155, and View Print
    // Queue (158/303) is shown in every mode.
    for (const Case c : {Case{0, 154, false}, Case{1, 154, false}, Case{2, 155, false}, Case{3, 156, true},
                         Case{4, 156, true}, Case{5, 154, false}, Case{6, 156, true}}) {
        // Resetting the mode to -1 means no case starts from the mode the case before it left
        // behind.
        window->context().adviceMode = -1;
        window->setAdviceMode(c.mode);
        for (int lower : {154, 155, 156})
            EXPECT_EQ(shown(lower), lower == c.lowerPane) << "mode " << c.mode << " pane " << lower;
        EXPECT_EQ(window->picture()->isVisibleTo(window.get()), c.picture) << c.mode;
        EXPECT_EQ(shown(153, 203), !c.picture) << c.mode;
        EXPECT_EQ(shown(155, 141), c.lowerPane == 155) << c.mode;
        EXPECT_TRUE(shown(158, 303)) << c.mode;
        // The window grows and shrinks with the lower pane, whose heights differ.
        const int expected = window->pane(153)->height() + window->pane(c.lowerPane)->height() +
                             window->pane(158)->height() + 57;
        EXPECT_GT(window->height(), expected) << c.mode;
        EXPECT_LT(window->height(), expected + 60) << c.mode;
    }
}

TEST_F(WindowTest, TheConsumablesTabHidesTheStatusPanesAndViewPrintQueue) {
    window->show();
    // Tab 1 shows only pane 157 of the status panes and hides the picture and View Print Queue,
    // which is also disabled so it cannot be reached.
    window->selectTab(1);
    EXPECT_TRUE(shown(157));
    for (int pane : {153, 154, 155, 156})
        EXPECT_FALSE(shown(pane)) << pane;
    EXPECT_FALSE(shown(158, 303));
    EXPECT_FALSE(window->control(158, 303)->isEnabled());
    EXPECT_FALSE(window->picture()->isVisibleTo(window.get()));
    // The refresh request that follows a tab change only goes out once the event loop runs.
    QApplication::processEvents();
    EXPECT_EQ(fake.refreshRequests.size(), 1u); // a tab change asks for a refresh
    window->selectTab(0);
    EXPECT_TRUE(shown(158, 303));
}

TEST_F(WindowTest, AnErrorStatusShowsTheRemedyAndThePicture) {
    // Word 3 set to 0x8000 and the error 077-300 (77 << 16 | 300). The exported display call comes
    // first, then the status and the hardware error are read.
    setWords({0, 0, 0x8000, 0, 0, 0}); // cover open
    setDword(u"ErrHWError", 77u << 16 | 300u);
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    window->context().status->handleMessage(WmUser + 11);
    window->context().status->handleMessage(WmUser + 26);
    EXPECT_TRUE(shown(156));
    EXPECT_TRUE(window->picture()->isVisibleTo(window.get()));
    const auto* remedy = qobject_cast<QLabel*>(window->control(156, 211));
    ASSERT_NE(remedy, nullptr);
    EXPECT_FALSE(remedy->text().isEmpty());
    const auto* status = qobject_cast<QLabel*>(window->control(153, 201));
    EXPECT_FALSE(status->text().isEmpty());
}

// A job's name comes from the printer: markup in it is shown as it is, never read (an image would make the
// label load a file while it paints, a styled span would spoof the status).
TEST_F(WindowTest, OutsideTextIsShownLiterallyNeverAsMarkup) {
    window->show();
    auto* jobLine = qobject_cast<QLabel*>(window->control(153, 202));
    ASSERT_NE(jobLine, nullptr);
    // One name with an image tag and one with a styled span. Each must come back as the same
    // characters with plain-text format.
    for (const QString& job : {QStringLiteral("<img src=\"/dev/zero\">"),
                               QStringLiteral("<span style=\"color:#ff0000\">Paper Jam</span>")}) {
        setText(u"PrintingJobInfo", job);
        post(5);
        EXPECT_EQ(jobLine->text(), job);
        ASSERT_EQ(jobLine->textFormat(), Qt::PlainText) << job.toStdString();
    }
    // Every label of every pane must be plain text too, except control 141.
    for (StatusPane* pane : window->findChildren<StatusPane*>()) {
        for (const int id : pane->controls().Ids()) {
            if (const auto* label = qobject_cast<QLabel*>(pane->controls().Find(id)); label && id != 141) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << pane->paneId() << " " << id;
            }
        }
    }
    // grab paints the whole window; it must give an image.
    EXPECT_FALSE(window->grab().isNull()) << "painted without reading any file";
}

// Relative registry paths would be found from wherever the host happens to run: as good as not installed.
TEST_F(WindowTest, RelativeHelpAndOrderingPathsCountAsNotInstalled) {
    // Each registry path is written relative first: HELPPATH "help", GUIDE_PATH "guide/index.html"
    // and the ordering EXE "order". Even with an absolute CommonDir, all three count as not
    // installed.
    tavo::platform::Registry machine(tavo::platform::RegistryHive::LocalMachine);
    const QString driverKey = DriverKey("Tavo P7315ex");
    machine.WriteString(driverKey, QStringLiteral("HELPPATH"), QStringLiteral("help"));
    machine.WriteString(driverKey, QStringLiteral("PrinterModel"), QStringLiteral("P7315ex"));
    const QString guideKey = QStringLiteral("Software\\Tavo\\Users Guide\\P7315ex");
    machine.WriteString(guideKey, QStringLiteral("GUIDE_PATH"), QStringLiteral("guide/index.html"));
    machine.WriteString(QStringLiteral("SOFTWARE\\Tavo\\Reorder"), QStringLiteral("EXE"),
                        QStringLiteral("order"));
    machine.WriteString(QStringLiteral("SOFTWARE\\Tavo\\Reorder"), QStringLiteral("CommonDir"),
                        folder.path());
    LinkPaths paths = ReadLinkPaths(machine, "Tavo P7315ex");
    EXPECT_TRUE(paths.helpFolder.isEmpty());
    EXPECT_TRUE(paths.guidePath.isEmpty());
    EXPECT_FALSE(paths.reorder.has_value());
    const QString guide = folder.filePath(QStringLiteral("guide/index.html"));
    // The same values as absolute paths are taken as written.
    machine.WriteString(driverKey, QStringLiteral("HELPPATH"), folder.path());
    machine.WriteString(guideKey, QStringLiteral("GUIDE_PATH"), guide);
    paths = ReadLinkPaths(machine, "Tavo P7315ex");
    EXPECT_EQ(paths.helpFolder, folder.path());
    EXPECT_EQ(paths.guidePath, guide);
}

// A rename keeps what the printer's key holds: colours already announced and "do not remind me" stay known.
TEST_F(WindowTest, ARenameMovesEverythingThePrintersKeyHolds) {
    tavo::platform::Registry user(tavo::platform::RegistryHive::CurrentUser);
    // The old key holds a toner memory value and a subkey with its own value before the rename.
    const QString oldKey = printerPswKey(window->context().printerName);
    ASSERT_TRUE(user.WriteDword(oldKey, QStringLiteral("CraRemainToner"), 0x00FF0F00));
    ASSERT_TRUE(
        user.WriteString(oldKey + QStringLiteral("\\Extra"), QStringLiteral("Note"), QStringLiteral("kept")));
    // The position set here is written under the new key with the rename, as PSWPosX 40.
    window->context().position = {40, 50};
    // The second name differs from the first only in case. Its key is compared with the key of the
    // name before it case-insensitively, and only when they differ must the old key be gone.
    for (const QString& newName :
         {QStringLiteral("\\\\server\\Office 2"), QStringLiteral("\\\\SERVER\\OFFICE 2")}) {
        const QString from = printerPswKey(window->context().printerName);
        setText(u"PrinterName", newName);
        post(10);
        ASSERT_EQ(window->context().printerName, newName);
        const QString newKey = printerPswKey(newName);
        EXPECT_EQ(user.ReadDword(newKey, QStringLiteral("CraRemainToner")).value, 0x00FF0F00u)
            << newName.toStdString();
        EXPECT_EQ(user.ReadString(newKey + QStringLiteral("\\Extra"), QStringLiteral("Note")).value, "kept");
        EXPECT_EQ(user.ReadDword(newKey, QStringLiteral("PSWPosX")).value, 40u);
        if (from.compare(newKey, Qt::CaseInsensitive) != 0) {
            EXPECT_FALSE(user.KeyExists(from)) << "the old name's key is gone";
        }
    }
}

// What a screen reader hears: every control by the role of its kind with a clean name, on both tabs and in
// every lower pane, and the toner alert and the help warning likewise.
TEST_F(WindowTest, EveryControlHasTheRoleOfItsKind) {
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    // Modes 5, 2 and 3 bring up each lower pane in turn (154, 155, 156), each seen on both tabs.
    for (const int mode : {5, 2, 3}) {
        window->setAdviceMode(mode);
        for (const int tab : {0, 1}) {
            window->selectTab(tab);
            EXPECT_TRUE(tavo::test::RolesAndNamesRight(*window)) << "mode " << mode << " tab " << tab;
        }
    }
    window->tonerAlert()->show();
    EXPECT_TRUE(tavo::test::RolesAndNamesRight(*window->tonerAlert()));
    HelpWarnings warnings(window->context().texts);
    // A missing guide warning; its modality is checked as window-modal.
    HelpWarningDialog* warning = warnings.Show(HelpWarning::GuideMissing, window.get());
    EXPECT_TRUE(tavo::test::RolesAndNamesRight(*warning));
    EXPECT_EQ(warning->windowModality(), Qt::WindowModal) << "one printer's warning blocks only its window";
    warnings.Close();
}

// As the dialog it was: Escape closes, Enter presses the default button (Close) from wherever the focus is.
TEST_F(WindowTest, EscapeClosesAndEnterPressesClose) {
    // Each key in turn: the window is shown and made active and Refresh gets the focus. The key
    // event is sent to Refresh itself, yet the window must hide every time.
    const auto handle = static_cast<PswWindow>(window->handle());
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        ASSERT_EQ(DisplayStatusWindow(handle, PSW_SHOW_BY_USER), 0);
        QApplication::setActiveWindow(window.get());
        window->control(158, 301)->setFocus(); // Refresh: Enter is not its own
        QApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window->control(158, 301), &press);
        QApplication::processEvents();
        EXPECT_FALSE(window->isVisible()) << key;
    }
    // Had Enter pressed the focused Refresh, a refresh request would have been sent.
    EXPECT_TRUE(fake.refreshRequests.empty()) << "Enter pressed Close, not the focused Refresh";
}

// The advice line is drawn in red on both panes that carry it; other texts stay black.
TEST_F(WindowTest, TheAdviceLineIsRed) {
    // Control 131 exists on panes 154 and 155 and its text colour is red; the status text 153/201
    // is not.
    for (const int pane : {154, 155}) {
        const QWidget* advice = window->control(pane, 131);
        ASSERT_NE(advice, nullptr) << pane;
        EXPECT_EQ(advice->palette().color(QPalette::WindowText), QColor(Qt::red)) << pane;
    }
    EXPECT_NE(window->control(153, 201)->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Widgets belong to the thread that made them: the exported calls refuse any other, as initialisation does.
TEST_F(WindowTest, ExportedCallsFromAnotherThreadAreRefused) {
    // The three exported calls are made from a thread that did not create the window. Each returns
    // PSW_FAILED, and afterwards the window is still found by its handle and still hidden.
    const auto handle = static_cast<PswWindow>(window->handle());
    int display = -1;
    int close = -1;
    int destroy = -1;
    std::thread other([&] {
        display = DisplayStatusWindow(handle, PSW_SHOW_BY_USER);
        close = CloseStatusWindow(handle, 1);
        destroy = DestroyStatusWindow(handle);
    });
    other.join();
    EXPECT_EQ(display, PSW_FAILED);
    EXPECT_EQ(close, PSW_FAILED);
    EXPECT_EQ(destroy, PSW_FAILED);
    EXPECT_EQ(StatusMainWindow::of(handle), window.get()) << "the window is still there";
    EXPECT_FALSE(window->isVisible());
}

// One notification fills the display at most once, however many of its parts the message touches.
TEST_F(WindowTest, OneNotificationRefreshesTheDisplayAtMostOnce) {
    // Word 3 set to 0x4000 gives code 16, under which consumable messages also change the status
    // text.
    setWords({0, 0, 0x4000, 0, 0, 0}); // code 16: the consumables' changes also update the status text
    post(11);
    // Among them is 1000, which has no item. ErrSupplies changes its first byte with each message
    // (message % 4), so consecutive messages can see new values.
    for (const std::uint32_t message : {11u, 14u, 19u, 20u, 22u, 23u, 26u, 27u, 40u, 41u, 42u, 7u, 1000u}) {
        fake.values[u"ErrSupplies"] = {static_cast<std::uint8_t>(message % 4), 0, 0, 0};
        const int before = window->displayRefreshes();
        post(message);
        // displayRefreshes counts how often the window fills its display; one message may raise it
        // by one at most.
        EXPECT_LE(window->displayRefreshes() - before, 1) << "WM_USER+" << message;
    }
    const int before = window->displayRefreshes();
    // ErrSupplies changes both the toner display and the status text under code 16, yet the
    // display is filled once and not twice.
    post(19); // ErrSupplies under code 16: toner display and status text
    EXPECT_EQ(window->displayRefreshes() - before, 1);
}

// A drag moves the window many times; its position is written once, when the moves have stopped.
TEST_F(WindowTest, MovingWritesThePositionOnceItHasStopped) {
    // positionSaver is the timer that writes the position; with an interval of an hour it cannot
    // fire during the moves.
    auto* saver = window->findChild<QTimer*>(QStringLiteral("positionSaver"));
    ASSERT_NE(saver, nullptr);
    saver->setInterval(3600 * 1000); // only the test ends the rest
    window->show();
    QApplication::processEvents();
    const QString key = printerPswKey(window->context().printerName);
    const tavo::platform::Registry user(tavo::platform::RegistryHive::CurrentUser);
    // Five moves, x 100 to 140. Nothing may be written yet, and the timer must be pending.
    for (int step = 0; step < 5; ++step) {
        window->move(100 + 10 * step, 120);
        QApplication::processEvents();
    }
    EXPECT_NE(user.ReadDword(key, QStringLiteral("PSWPosX")).value, 140u) << "nothing written while moving";
    EXPECT_TRUE(saver->isActive());
    // With interval 0 the pending write happens at once; the value written is the last x, 140.
    saver->setInterval(0);
    saver->start();
    EXPECT_TRUE(WaitFor([&] { return user.ReadDword(key, QStringLiteral("PSWPosX")).value == 140u; }, 5000));
}

// What a window shows, to hold one way of reaching a state against another.
struct Shown {
    // A Shown compares every field including the picture, so two windows equal only if their
    // picture pixels match too.
    QString status, remedy, advice, trays;
    bool remedyShown = false;
    int adviceMode = 0;
    QImage picture;
    bool operator==(const Shown&) const = default;
};

// Prints the texts and the advice mode for failure messages; the picture is left out.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "status '" << s.status.toStdString() << "' remedy '" << s.remedy.toStdString()
               << "' advice '" << s.advice.toStdString() << "' trays '" << s.trays.toStdString() << "' mode "
               << s.adviceMode;
}

class DeliveryOrderTest : public WindowTest {
protected:
    QString text(int pane, int control) const {
        return tavo::ui::ControlTextOf(window->control(pane, control));
    }
    Shown shown() const {
        Shown s;
        s.status = text(153, 201);
        s.remedy = text(156, 211);
        s.remedyShown = window->control(156, 211)->isVisibleTo(window.get());
        s.advice = text(154, 131);
        // The three tray texts joined with '|' so one string compares all of them.
        s.trays = text(157, 421) + u'|' + text(157, 422) + u'|' + text(157, 420);
        s.adviceMode = window->adviceMode();
        s.picture = window->picture()->grab().toImage();
        return s;
    }
    struct Case {
        const char* name;
        std::map<std::u16string, std::vector<std::uint8_t>> values;
        std::vector<std::uint32_t> messages; // the items' change messages
        bool popsUp;                         // with the user's job in the queue
        std::function<void(const Shown&)> expect;
    };
    // The user opens the window to look.
    Shown opened() {
        EXPECT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
        return shown();
    }
    // The reference is a window made with the case's values already present and then opened by the
    // user. For every order of the case's messages, a new window is made on the base values, the
    // case's values are set only afterwards and the messages are delivered in that order. The
    // window must pop up or not as the case says, and once opened must show the same as the
    // reference.
    void run(const Case& c) {
        SCOPED_TRACE(c.name);
        fake.values[u"PrinterQueue"] = tavo::test::queueBytes({u"anna"}); // a job: an error pops up
        // base includes the user's job, so every window in the loop starts with it.
        const auto base = fake.values;
        for (const auto& [item, value] : c.values)
            fake.values[item] = value;
        makeWindow();
        const Shown reference = opened();
        c.expect(reference);
        std::vector<std::uint32_t> order = c.messages;
        // next_permutation goes through the orders from the smallest one upward, so the messages
        // are sorted first; otherwise the orders before the starting one would be skipped. Three
        // messages give 6 orders, four give 24.
        std::sort(order.begin(), order.end());
        do {
            std::string named;
            for (const std::uint32_t m : order)
                named += "+" + std::to_string(m) + " ";
            SCOPED_TRACE(named);
            // The values go back to base before the window is made, so the new window cannot have
            // read the case's values at its start; only the messages can carry them in.
            fake.values = base;
            makeWindow();
            for (const auto& [item, value] : c.values)
                fake.values[item] = value;
            for (const std::uint32_t m : order)
                post(m);
            EXPECT_EQ(window->isVisible(), c.popsUp);
            const Shown after = opened();
            c.expect(after);
            EXPECT_EQ(after, reference) << "delivered: " << after << "\nopened:    " << reference;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    static std::vector<std::uint8_t> words(std::array<std::uint32_t, 6> w) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t word : w) {
            const auto b = tavo::test::dwordBytes(word);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        return bytes;
    }
};

TEST_F(DeliveryOrderTest, TheWasteTonerBoxSoonIsNoErrorInAnyOrder) {
    // Word 2 set to 0x200000 is code 17, per the case name; with 091-400 and ErrConsumables 3 the
    // status text asks for the box soon. The advice mode must be neither 3 nor 6, and with the job
    // queued the window still does not pop up.
    run({"code 17 with 091-400",
         {{u"CurrentStatus", words({0, 0x200000, 0, 0, 0, 0})},
          {u"ErrHWError", tavo::test::dwordBytes(91u << 16 | 400u)},
          {u"ErrConsumables", {3, 0, 0, 0}}},
         {11, 26, 42},
         false,
         [](const Shown& s) {
             EXPECT_TRUE(
                 s.status.startsWith(QStringLiteral("It is time to replace the Waste Toner Box soon.")))
                 << s;
             EXPECT_NE(s.adviceMode, 3) << "not an error";
             EXPECT_NE(s.adviceMode, 6) << "not an error";
         }});
}

TEST_F(DeliveryOrderTest, OutOfPaperNamesThePaperInAnyOrder) {
    // Word 3 set to 0x4000000, the error 024-965 and ErrNoPaper2. The remedy must name A4 and
    // Plain, and the window pops up.
    run({"code 18 in tray 1, A4 plain",
         {{u"CurrentStatus", words({0, 0, 0x4000000, 0, 0, 0})},
          {u"ErrHWError", tavo::test::dwordBytes(24u << 16 | 965u)},
          {u"ErrNoPaper2", {1, 0, 9, 0, 0, 0, 0, 0}}},
         {11, 23, 26},
         true,
         [](const Shown& s) {
             EXPECT_TRUE(s.remedy.contains(QStringLiteral("A4 (210x297mm)"))) << s;
             EXPECT_TRUE(s.remedy.contains(QStringLiteral("Plain"))) << s;
             EXPECT_TRUE(s.remedyShown);
         }});
}

TEST_F(DeliveryOrderTest, AMissingTrayIsDrawnFromTheFeederInAnyOrder) {
    // The PrinterBinConfig value: a 4-byte count of 2, then one 12-byte record per tray with the
    // tray number first and a level byte at offset 6. Tray 1 has 80 and tray 2 has 0xFD, which the
    // expectation shows as Tray Open.
    std::vector<std::uint8_t> bins{2, 0, 0, 0};
    for (const std::uint16_t tray : {1, 2}) {
        const std::uint8_t level = tray == 2 ? 0xFD : 80;
        bins.insert(bins.end(), {static_cast<std::uint8_t>(tray), 0, 0, 0, 0, 0, level, 0, 0, 0, 0, 0});
    }
    // Code 26 with 024-947 and feeder 2: the status text names tray 2 and the error number.
    run({"code 26, tray 2 not set",
         {{u"CurrentStatus", words({0, 0, 0x40000000, 0, 0, 0})},
          {u"ErrHWError", tavo::test::dwordBytes(24u << 16 | 947u)},
          {u"CurrentFeeder", tavo::test::dwordBytes(2)},
          {u"PrinterBinConfig", bins}},
         {7, 11, 22, 26},
         true,
         [](const Shown& s) {
             EXPECT_EQ(s.status, QStringLiteral("Tray 2 is not set.\n024-947")) << s;
             EXPECT_TRUE(s.trays.contains(QStringLiteral("Tray Open"))) << s;
         }});
}

TEST_F(WindowTest, ViewPrintQueueOpensTheQueuePageWithAnArgumentList) {
    // A command for control 303 (View Print Queue) launches xdg-open with one argument: an http
    // URL under /printers/ that has no spaces.
    window->procedure(0x0111, 303, 0);
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[0], QStringLiteral("xdg-open"));
    EXPECT_TRUE(launched[1].startsWith(QStringLiteral("http://"))) << launched[1].toStdString();
    EXPECT_TRUE(launched[1].contains(QStringLiteral("/printers/"))) << launched[1].toStdString();
    EXPECT_FALSE(launched[1].contains(u' ')); // the name travels encoded, never through a shell
}

TEST_F(WindowTest, ThePositionIsSavedUnderThePrinterKeyWithCommasForBackslashes) {
    window->show();
    window->move(123, 77);
    QApplication::processEvents();
    const tavo::platform::Registry user(tavo::platform::RegistryHive::CurrentUser);
    // The key takes the printer name with each backslash turned into a comma: \\server\Office
    // P7315ex becomes ,,server,Office P7315ex, followed by \PSW.
    const QString key = QStringLiteral("Software\\Tavo\\Status Monitor\\,,server,Office P7315ex\\PSW");
    // The position is written only once the window has stopped, so the test waits up to five
    // seconds for it.
    ASSERT_TRUE(WaitFor([&] { return user.ReadDword(key, QStringLiteral("PSWPosX")).ok(); }, 5000))
        << "written once the window has come to rest";
    const auto x = user.ReadDword(key, QStringLiteral("PSWPosX"));
    const auto y = user.ReadDword(key, QStringLiteral("PSWPosY"));
    ASSERT_TRUE(x.ok() && y.ok());
    // loadPosition reads back the x written, and the y written is the frame's top, not the client
    // area's.
    EXPECT_EQ(loadPosition(window->context().printerName).x, static_cast<int>(x.value));
    EXPECT_EQ(static_cast<int>(y.value), window->frameGeometry().y());
}

TEST_F(WindowTest, ClosingAPopUpSuppressesFurtherPopUpsAndAUserOpenedWindowLeavesThemAlone) {
    const auto handle = static_cast<PswWindow>(window->handle());
    StatusController& status = *window->context().status;
    struct Case {
        int showMode;
        int closeByUser;
        std::uint32_t suppression;
    };
    // Each case is the show mode, whether the user closed the window, and the resulting
    // suppression, starting from 5. A pop-up the user closed sets suppression to 3. A pop-up
    // closed automatically sets it to 0. A window the user opened leaves it at 5.
    for (const Case c :
         {Case{PSW_SHOW_POPUP, 1, 3}, Case{PSW_SHOW_POPUP, 0, 0}, Case{PSW_SHOW_BY_USER, 1, 5}}) {
        status.suppression = 5;
        ASSERT_EQ(DisplayStatusWindow(handle, c.showMode), 0);
        ASSERT_TRUE(window->isVisible()) << c.showMode;
        EXPECT_EQ(CloseStatusWindow(handle, c.closeByUser), 0);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(status.suppression, c.suppression) << c.showMode << " " << c.closeByUser;
    }
}

TEST_F(WindowTest, AnAutomaticCloseLeavesAWindowWhoseStatusComesThroughTheOtherLink) {
    const auto handle = static_cast<PswWindow>(window->handle());
    ASSERT_EQ(DisplayStatusWindow(handle, PSW_SHOW_BY_USER), 0);
    // PrinterExtStatus 0 with DualLM 1: the status still comes through the other link, so an
    // automatic close (second argument 0) keeps the window open, while the user's close hides it.
    setDword(u"PrinterExtStatus", 0);
    setDword(u"DualLM", 1);
    EXPECT_EQ(CloseStatusWindow(handle, 0), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CloseStatusWindow(handle, 1), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, AUserWithoutAuthorityNeverSeesTheWindow) {
    setDword(u"UserAuthority", 0);
    // The display call returns 0 but the window stays hidden; the events that follow must not open
    // it either.
    EXPECT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    EXPECT_FALSE(window->isVisible());
    QApplication::processEvents(); // the posted authority change closes it again if it were open
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, APopUpGoesToTheBottomRightCornerOfTheWorkArea) {
    // A pop-up puts the frame's bottom-right corner on the primary screen's work area corner and
    // shows tab 0.
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_POPUP), 0);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->frameGeometry().bottomRight(), work.bottomRight());
    EXPECT_EQ(window->tabBar()->currentIndex(), 0);
}

TEST_F(WindowTest, TheFocusedControlIsRememberedAndHidingFallsBackToClose) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Focus on Refresh (301) is stored in the context. Focus on 135, whose pane 157 is not shown
    // on tab 0, does not change it. A user close leaves control 8 as the one to focus.
    QWidget* refresh = window->control(158, 301);
    refresh->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->context().focusControl, 301);
    window->control(157, 135)->setFocus(); // not on a shown pane: no change
    EXPECT_EQ(window->context().focusControl, 301);
    CloseStatusWindow(static_cast<PswWindow>(window->handle()), 1);
    EXPECT_EQ(window->context().focusControl, 8);
}

// Moving to 100,100 and then 200,150 stores 200,150. The move to -32000 while minimised must not
// be stored, and showing the window again restores it unminimised at the stored point.
TEST_F(WindowTest, MinimisingAndRestoringKeepsTheStoredPosition) {
    window->show();
    window->move(100, 100);
    window->move(200, 150);
    QApplication::processEvents();
    window->showMinimized();
    QApplication::processEvents();
    window->move(-32000, -32000); // where the desktop may park a minimised window
    QApplication::processEvents();
    EXPECT_EQ(loadPosition(window->context().printerName).x, 200);
    EXPECT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    QApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(200, 150));
    EXPECT_EQ(loadPosition(window->context().printerName).y, 150);
}

// The pop-up and sound rules carried out by the window, over sequences of queue and status changes.
class PopUpTest : public WindowTest {
protected:
    enum class Status { Fine, Error };
    struct Step {
        std::vector<std::u16string> printerQueue;
        std::vector<std::u16string> spoolerQueue;
        Status status = Status::Fine;
        bool userClosesAfter = false;
        bool visible = false;
        bool minimised = false;
        int beeps = 0;
    };
    struct Case {
        const char* name;
        std::uint32_t popUpCondition;
        std::uint32_t soundSetting;
        std::vector<Step> steps;
    };

    void settings(std::uint32_t condition, std::uint32_t sound) {
        tavo::platform::Registry user(tavo::platform::RegistryHive::CurrentUser);
        const QString key = QStringLiteral("Software\\Tavo\\Status Monitor\\PSW");
        user.WriteDword(key, QStringLiteral("PopUpCondition"), condition);
        user.WriteDword(key, QStringLiteral("SoundSetting"), sound);
    }
    // The status first, then the spooler queue, then the printer queue (a job moves from the one to the
    // other), each only when it changes.
    void apply(const Step& step) {
        // Error is word 3 set to 0x8000 and Fine is {0,0,1,0,0,0}. Each part is set and its
        // message delivered only when it differs from what is there, so every message in a step
        // stands for a real change.
        const std::array<std::uint32_t, 6> words = step.status == Status::Error
                                                       ? std::array<std::uint32_t, 6>{0, 0, 0x8000, 0, 0, 0}
                                                       : std::array<std::uint32_t, 6>{0, 0, 1, 0, 0, 0};
        if (window->context().status->statusWords() != words) {
            setWords(words);
            post(11);
        }
        const auto spooler = tavo::test::queueBytes(step.spoolerQueue);
        if (fake.values[u"SpoolerQueue"] != spooler) {
            fake.values[u"SpoolerQueue"] = spooler;
            post(3);
        }
        const auto printer = tavo::test::queueBytes(step.printerQueue);
        if (fake.values[u"PrinterQueue"] != printer) {
            fake.values[u"PrinterQueue"] = printer;
            post(6);
        }
    }
};

TEST_F(PopUpTest, JobsAndErrorsOpenMinimiseAndCloseTheWindowAndBeep) {
    const std::vector<std::u16string> none;
    const std::vector<std::u16string> anna{u"anna"};
    const std::vector<std::u16string> bob{u"bob"};
    const std::vector<std::u16string> annaTwice{u"anna", u"anna"};
    // Step fields in order: printer queue, spooler queue, status, user closes after, visible,
    // minimised, beeps. popUpCondition and soundSetting are written under the per-user PSW key
    // before each case.
    const std::vector<Case> cases{
        {"defaults: a job while all is fine stays quiet, during an error the window pops up",
         4,
         0,
         {{anna, none, Status::Fine, false, false},
          {none, none, Status::Fine, false, false},
          {anna, none, Status::Error, false, true},
          // the job has gone and the error too: the window that popped up closes itself
          {none, none, Status::Fine, false, false}}},
        {"on each new job; a closed pop-up stays away while the user still has jobs",
         1,
         0,
         {{anna, none, Status::Fine, true, true},
          {none, anna, Status::Fine, false, false},
          {anna, anna, Status::Fine, false, false}, // the user closed it: suppressed
          {none, none, Status::Fine, false, false},
          {anna, none, Status::Fine, false, true}}}, // all jobs had gone: it pops up again
        {"while jobs run, kept open: fine jobs open it minimised",
         0x10002,
         0,
         {{anna, none, Status::Fine, false, true, true}}},
        {"other users' jobs never open it under the defaults",
         4,
         0,
         {{bob, none, Status::Error, false, false}}},
        {"the job-end beep once the user's last job is done and all is fine",
         4,
         1,
         {{annaTwice, none, Status::Fine, false, false, false, 0},
          {anna, none, Status::Fine, false, false, false, 0},
          {none, none, Status::Fine, false, false, false, 1}}},
        {"five error beeps only while the user has jobs",
         0,
         2,
         {{none, none, Status::Error, false, false, false, 0},
          {none, none, Status::Fine, false, false, false, 0},
          {anna, none, Status::Fine, false, false, false, 0},
          {anna, none, Status::Error, false, false, false, 5}}},
    };
    const auto handle = static_cast<PswWindow>(window->handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Between cases: empty queues and a fine status, an automatic close, suppression 0, then
        // the case's settings.
        apply({none, none, Status::Fine});
        CloseStatusWindow(handle, 0);
        window->context().status->suppression = 0;
        settings(c.popUpCondition, c.soundSetting);
        int stepIndex = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(stepIndex++);
            beeps = 0;
            // Beeps are counted from what the beeper was handed during this step; the played count
            // is then waited for up to five seconds, since playing happens on the beeper's own
            // thread.
            const int handedOver = window->context().beeper->BeepsRequested();
            apply(step);
            // Counted when handed to the beeper: its thread may not have played any yet.
            EXPECT_EQ(window->context().beeper->BeepsRequested() - handedOver, step.beeps);
            EXPECT_EQ(window->isVisible(), step.visible);
            if (step.visible) {
                EXPECT_EQ(window->isMinimized(), step.minimised);
            }
            EXPECT_TRUE(WaitFor([&] { return beeps.load() == step.beeps; }, 5000)) << beeps.load();
            // The user closes the window after the step has been checked, so the next step sees a
            // window the user closed.
            if (step.userClosesAfter)
                CloseStatusWindow(handle, 1);
        }
    }
}

// A printer on a USB port, whose toner alert can show.
class TonerAlertTest : public WindowTest {
protected:
    // Port USB001 at offset 4, written before the window is made, gives the connection Usb, which
    // the alert needs.
    void beforeWindow() override { setText(u"Port", QStringLiteral("USB001"), 4); }
    void toners(std::array<std::uint8_t, 4> yellowMagentaCyanBlack) {
        // Levels in the order yellow, magenta, cyan, black as TonerRemain holds them; message 14
        // makes the window read them.
        fake.values[u"TonerRemain"] = {yellowMagentaCyanBlack.begin(), yellowMagentaCyanBlack.end()};
        post(14);
    }
    std::uint32_t memory() const {
        const tavo::platform::Registry user(tavo::platform::RegistryHive::CurrentUser);
        const auto read =
            user.ReadDword(printerPswKey(window->context().printerName), QStringLiteral("CraRemainToner"));
        // CraRemainToner under the printer's key is the alert's memory; a value that cannot be
        // read counts as 0.
        return read.ok() ? read.value : 0;
    }
    TonerAlertDialog& alert() { return *window->tonerAlert(); }
    void closeAlert(bool doNotRemind) {
        // Sets the "do not remind me" check box (352) as asked and then presses control 8 to
        // close.
        qobject_cast<QCheckBox*>(alert().Controls().Find(352))->setChecked(doNotRemind);
        qobject_cast<QAbstractButton*>(alert().Controls().Find(8))->click();
    }
};

TEST_F(TonerAlertTest, TheAlertShowsOncePerWorseningAndNotAfterDoNotRemind) {
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    ASSERT_EQ(window->context().status->connection(), ConnectionState::Usb);
    EXPECT_FALSE(alert().isVisible());
    struct Step {
        const char* name;
        std::uint8_t cyan;
        bool closeWithDoNotRemind;
        bool alertShown;
        int adviceMode;
        std::uint32_t memory;
    };
    // Cyan goes 21, 18, 18, 10, 0, 100, 15. The alert shows only when the level is worse than the
    // stored memory: 18 and 10 and, after 100 has cleared the memory, 15 again. At 0 the "do not
    // remind" given at 10 keeps it hidden, though the memory still changes to the value listed.
    for (const Step s : {
             Step{"21%: fine", 21, false, false, 0, 0},
             Step{"18%: low, announced", 18, false, true, 1, 0x00010000},
             Step{"still 18%: nothing new", 18, false, false, 0, 0x00010000},
             Step{"10%: lower, announced again", 10, true, true, 1, 0x00820000},
             Step{"0% after do not remind: recorded, not shown", 0, false, false, 0, 0x00840000},
             Step{"100%: the colour is cleared", 100, false, false, 0, 0},
             Step{"15% again: the next worsening shows", 15, false, true, 1, 0x00020000},
         }) {
        SCOPED_TRACE(s.name);
        toners({80, 80, s.cyan, 80});
        EXPECT_EQ(alert().isVisible(), s.alertShown);
        EXPECT_EQ(window->adviceMode(), s.adviceMode);
        if (alert().isVisible())
            closeAlert(s.closeWithDoNotRemind);
        EXPECT_FALSE(alert().isVisible());
        EXPECT_EQ(memory(), s.memory);
    }
}

TEST_F(TonerAlertTest, AnEmptyCartridgeShowsTheRedMarkAndThenTheOrderingPane) {
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    // Black at 3 shows the alert with the red empty mark.
    toners({80, 80, 80, 3});
    ASSERT_TRUE(alert().isVisible());
    EXPECT_TRUE(alert().ShowsEmptyMark());
    closeAlert(false);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is moved so its frame's bottom lies on the work area's bottom, so any growth
    // would push it out.
    window->move(window->x(), work.bottom() - window->frameGeometry().height() + 1);
    QApplication::processEvents();
    ASSERT_EQ(window->frameGeometry().bottom(), work.bottom());
    // The same level again, already announced: mode 2 brings the taller pane 155, and the window
    // must stay within the work area and have its new place written once at rest.
    toners({80, 80, 80, 3}); // still empty and already announced: the taller ordering pane
    EXPECT_EQ(window->adviceMode(), 2);
    EXPECT_LE(window->frameGeometry().bottom(), work.bottom())
        << "kept inside the work area when the taller pane grows it";
    EXPECT_TRUE(WaitFor(
        [&] { return loadPosition(window->context().printerName).y == window->frameGeometry().y(); }, 5000))
        << "the new place is written once the window is at rest";
    EXPECT_TRUE(shown(155));
    EXPECT_FALSE(alert().isVisible());
}

TEST_F(TonerAlertTest, ANetworkPrinterNeverGetsTheAlertAndLosingUsbClosesIt) {
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    // Cyan 18 on USB shows the alert; the port changing to an IP name (message 1) closes it. Cyan
    // 3 afterwards shows no alert and leaves mode 5.
    toners({80, 80, 18, 80});
    ASSERT_TRUE(alert().isVisible());
    setText(u"Port", QStringLiteral("IP_192.0.2.7"), 4);
    post(1);
    EXPECT_FALSE(alert().isVisible());
    toners({80, 80, 3, 80});
    EXPECT_FALSE(alert().isVisible());
    EXPECT_EQ(window->adviceMode(), 5);
}

TEST_F(TonerAlertTest, AHiddenWindowRecordsOnlyImprovements) {
    // Hidden, the worsening is not stored, so the memory stays 0. Showing the window then
    // announces it and stores it.
    toners({80, 80, 18, 80}); // hidden: a worsening is not recorded, so it is announced once shown
    EXPECT_EQ(memory(), 0u);
    EXPECT_FALSE(alert().isVisible());
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(memory(), 0x00010000u);
}

// A window whose printer has the help, troubleshooting pages, a telephone list and an ordering program.
class LinksTest : public TonerAlertTest {
protected:
    void beforeWindow() override {
        driverName = "Tavo P7315ex";
        // helpFolder comes from TAVO_SOURCE_DIR; the ordering program from TAVO_BIN_DIR.
        helpFolder = qEnvironmentVariable("TAVO_SOURCE_DIR") + QStringLiteral("/statuswindow/res/help/");
        tavo::platform::Registry machine(tavo::platform::RegistryHive::LocalMachine);
        const QString driverKey = QStringLiteral("Software\\Tavo\\Status Monitor\\Printers\\Tavo P7315ex");
        machine.WriteString(driverKey, QStringLiteral("HELPPATH"), helpFolder);
        machine.WriteString(driverKey, QStringLiteral("PrinterModel"), QStringLiteral("P7315ex"));
        // CommonDir has a space in its name; the telephone list sample is copied there under the
        // name the window looks for.
        const QString common = folder.filePath(QStringLiteral("common dir"));
        QDir().mkpath(common);
        QFile::copy(helpFolder + QStringLiteral("tavo_printers_kvnx_phonelist_sample.xml"),
                    common + QStringLiteral("/tavo_printers_kvnx_phonelist_2026.xml"));
        machine.WriteString(QStringLiteral("SOFTWARE\\Tavo\\Reorder"), QStringLiteral("EXE"),
                            qEnvironmentVariable("TAVO_BIN_DIR") + QStringLiteral("/ordering-standin"));
        machine.WriteString(QStringLiteral("SOFTWARE\\Tavo\\Reorder"), QStringLiteral("CommonDir"), common);
        // The ordering program is expected to write its arguments to this file as a JSON array,
        // which recordedArguments reads.
        record = folder.filePath(QStringLiteral("ordering.json"));
        qputenv("TAVO_ORDERING_RECORD", record.toLocal8Bit());
        // USB port, service tag ABC1234 and DisplayLang 1, all written before the window is made.
        setText(u"Port", QStringLiteral("USB001"), 4);
        setText(u"ServiceTag", QStringLiteral("ABC1234"));
        setDword(u"DisplayLang", 1);
    }
    void TearDown() override { qunsetenv("TAVO_ORDERING_RECORD"); }
    // Waits up to ten seconds for the record and returns its arguments, or an empty list if the
    // file cannot be opened. The file is removed after reading, so the next call waits for a new
    // record.
    QStringList recordedArguments() {
        QStringList arguments;
        WaitFor([&] { return QFile::exists(record); }, 10000);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return arguments;
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
            arguments.append(value.toString());
        file.close();
        QFile::remove(record);
        return arguments;
    }
    // Puts the window into an error: word 3 set to 0x8000 and ErrHWError high << 16 | low, then
    // the status and the error messages. Example: 77, 300 gives 0x004D012C.
    void errorCode(std::uint32_t high, std::uint32_t low) {
        setWords({0, 0, 0x8000, 0, 0, 0});
        setDword(u"ErrHWError", high << 16 | low);
        post(11);
        post(26);
    }

    QString helpFolder;
    QString record;
};

TEST_F(LinksTest, OrderingOnlineAndRecyclingStartTheProgramWithExactArguments) {
    // Yellow 0, magenta 12, cyan 45, black 80. The arguments list black, cyan, magenta and yellow
    // as /KCMY 00, 10, 20 and 30, each with its level: 80, 45, 12, 0.
    fake.values[u"TonerRemain"] = {0, 12, 45, 80};
    post(14);
    window->procedure(0x0111, 135, 0);
    const QStringList expected{QStringLiteral("/LP:\\\\server\\Office P7315ex"),
                               QStringLiteral("/ST:ABC1234"),
                               QStringLiteral("/DL:0"),
                               QStringLiteral("/KCMY:00"),
                               QStringLiteral("/KTS:3000"),
                               QStringLiteral("/KTL:80"),
                               QStringLiteral("/KCMY2:10"),
                               QStringLiteral("/KTS2:3000"),
                               QStringLiteral("/KTL2:45"),
                               QStringLiteral("/KCMY3:20"),
                               QStringLiteral("/KTS3:3000"),
                               QStringLiteral("/KTL3:12"),
                               QStringLiteral("/KCMY4:30"),
                               QStringLiteral("/KTS4:3000"),
                               QStringLiteral("/KTL4:0")};
    EXPECT_EQ(recordedArguments(), expected);
    const tavo::platform::Registry machine(tavo::platform::RegistryHive::LocalMachine);
    // The same call is stored under the service tag, with its values in double quotes.
    const auto stored =
        machine.ReadString(QStringLiteral("SOFTWARE\\Tavo\\Reorder\\ServiceTag"), QStringLiteral("ABC1234"));
    ASSERT_TRUE(stored.ok());
    EXPECT_TRUE(stored.value.startsWith(QStringLiteral("/LP:\"\\\\server\\Office P7315ex\" /ST:\"ABC1234\"")))
        << stored.value.toStdString();

    // Recycling launches the program with /RECYCLE:ON alone; ordering online uses the ordering
    // arguments again, starting with /LP.
    emit window->tonerAlert()->recyclingRequested();
    EXPECT_EQ(recordedArguments(), QStringList{QStringLiteral("/RECYCLE:ON")});
    emit window->tonerAlert()->orderOnlineRequested();
    EXPECT_EQ(recordedArguments().value(0), expected.value(0));
}

TEST_F(LinksTest, BothTelephoneListsAreFilledWithTheDefaultSelected) {
    // The window's list (155/132) and the alert's list (132) are both enabled, hold 14 entries
    // each starting with a number, and have an entry selected.
    for (QComboBox* combo : {qobject_cast<QComboBox*>(window->control(155, 132)),
                             qobject_cast<QComboBox*>(window->tonerAlert()->Controls().Find(132))}) {
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isEnabled());
        ASSERT_EQ(combo->count(), 14);
        EXPECT_TRUE(combo->itemText(0).startsWith(QStringLiteral("1-800-555-0142 - ")))
            << combo->itemText(0).toStdString();
        EXPECT_GE(combo->currentIndex(), 0);
    }
    EXPECT_TRUE(window->control(155, 141)->isEnabled());
}

TEST_F(LinksTest, ShowMeHowOpensTheErrorsPageAndAMissingPageWarnsOnce) {
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    // 077-300 has a page, so Show me how (212) is shown and enabled and opens htm_en/077-300.html.
    errorCode(77, 300);
    EXPECT_TRUE(shown(156, 212)) << "the definition file has a page for 077-300";
    EXPECT_TRUE(window->control(156, 212)->isEnabled());
    window->procedure(0x0111, 212, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).canonicalFilePath(),
              QFileInfo(helpFolder + QStringLiteral("htm_en/077-300.html")).canonicalFilePath());
    // A second press before the event loop has run opens nothing; after processEvents a press
    // opens it again.
    window->procedure(0x0111, 212, 0); // one launch at a time until the window hears it has ended
    EXPECT_EQ(opened.size(), 1);
    QApplication::processEvents();
    window->procedure(0x0111, 212, 0);
    EXPECT_EQ(opened.size(), 2);

    // 123-456 has no page: 212 is hidden, two presses open nothing and leave one warning dialog,
    // showing text 1704 with each '\r' turned into '\n'.
    errorCode(123, 456); // no page
    EXPECT_FALSE(shown(156, 212));
    window->procedure(0x0111, 212, 0);
    window->procedure(0x0111, 212, 0);
    EXPECT_EQ(opened.size(), 2);
    const auto warnings = window->findChildren<HelpWarningDialog*>();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front()->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(warnings.front()->Controls().Find(521))->text(),
              window->context().texts(1704).replace(u'\r', u'\n'));
}

TEST_F(LinksTest, HelpOpensTheLanguagesFileAndAMissingGuideWarns) {
    // This message opens WKP8RSE.html from the help folder; 213 with no guide path opens nothing
    // and shows the warning with text 1701.
    window->procedure(0x0400 + 202, 0, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("WKP8RSE.html"))) << opened[0].toStdString();
    window->procedure(0x0111, 213, 0);
    EXPECT_EQ(opened.size(), 1);
    const auto warnings = window->findChildren<HelpWarningDialog*>();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(qobject_cast<QLabel*>(warnings.front()->Controls().Find(521))->text(),
              window->context().texts(1701).replace(u'\r', u'\n'));
    warnings.front()->close();

    tavo::platform::Registry machine(tavo::platform::RegistryHive::LocalMachine);
    machine.WriteString(QStringLiteral("Software\\Tavo\\Users Guide\\P7315ex"), QStringLiteral("GUIDE_PATH"),
                        helpFolder + QStringLiteral("guide/users-guide.html"));
    // GUIDE_PATH is read when 213 is pressed, so the value written after the window was made is
    // used.
    window->procedure(0x0111, 213, 0); // looked up again on use
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("guide/users-guide.html")));
}

// The window in the states the picture is for, and with the toner alert over it; saved when
// TAVO_SCREENSHOT_DIR names a folder.
TEST_F(LinksTest, ThePictureAndTheAlertInTheWindow) {
    const QString screens = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!screens.isEmpty())
        QDir().mkpath(screens);
    // Images are written only when TAVO_SCREENSHOT_DIR is set; otherwise save does nothing.
    const auto save = [&](const QImage& image, const QString& file) {
        if (!screens.isEmpty())
            image.save(screens + u'/' + file);
    };
    ASSERT_EQ(DisplayStatusWindow(static_cast<PswWindow>(window->handle()), PSW_SHOW_BY_USER), 0);
    // Count 2 in the first byte, then two 12-byte records at 4 and 16: tray number at +0, value 3
    // at +2, level at +6; tray 1 has level 100 and tray 2 0xFD, open per the comments below.
    std::vector<std::uint8_t> trays(4 + 2 * 12, 0);
    trays[0] = 2;
    trays[4] = 1; // tray 1, value 3, level 100
    trays[6] = 3;
    trays[10] = 100;
    trays[16] = 2; // tray 2, value 3, open
    trays[18] = 3;
    trays[22] = 0xFD;
    fake.values[u"PrinterBinConfig"] = trays;
    post(7);
    struct Scene {
        const char* file;
        std::array<std::uint32_t, 6> words;
        std::uint32_t hwError;
        const char16_t* item;
        std::vector<std::uint8_t> value;
    };
    const std::vector<Scene> scenes{
        {"window-cover-open.png",
         {0, 0, 0x8000, 0, 0, 0},
         77u << 16 | 300u,
         u"ErrCoverOpen",
         tavo::test::dwordBytes(1)},
        {"window-jam.png",
         {0, 0, 0x10000, 0, 0, 0},
         50u << 16 | 111u,
         u"ErrJamZone",
         tavo::test::dwordBytes(1)},
        {"window-tray2-open.png",
         {0, 0, 0x40000000, 0, 0, 0},
         24u << 16 | 910u,
         u"CurrentFeeder",
         tavo::test::dwordBytes(0)},
        {"window-cyan-toner-replace.png",
         {0, 0, 0x4000, 0, 0, 0},
         93u << 16 | 932u,
         u"ErrSupplies",
         {0, 0, 2, 0}},
        {"window-cyan-drum-end.png",
         {0, 0, 0x4000, 0, 0, 0},
         91u << 16 | 934u,
         u"ErrSupplies2",
         {0, 0, 2, 0}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.file);
        fake.values[scene.item] = scene.value;
        setDword(u"ErrHWError", scene.hwError);
        setWords(scene.words);
        // The item messages come first and status (11) and hardware error (26) last, so every
        // scene ends in advice mode 3 with the picture shown.
        for (const std::uint32_t message : {17u, 43u, 22u, 19u, 41u, 11u, 26u})
            post(message);
        EXPECT_EQ(window->adviceMode(), 3);
        EXPECT_TRUE(window->picture()->isVisibleTo(window.get()));
        QApplication::processEvents();
        save(window->grab().toImage(), QString::fromLatin1(scene.file));
        // The scene's item is zeroed so the next scene does not show it.
        fake.values[scene.item] = std::vector<std::uint8_t>(scene.value.size(), 0);
    }
    // Back to a fine status with no supply error, then cyan at 3 on USB opens the alert for its
    // own image.
    setWords({0, 0, 1, 0, 0, 0});
    fake.values[u"ErrSupplies"] = {0, 0, 0, 0};
    post(19);
    post(11);
    toners({60, 35, 3, 80});
    ASSERT_TRUE(alert().isVisible());
    QApplication::processEvents();
    QImage scene = window->grab().toImage();
    const QImage alertImage = alert().grab().toImage();
    EXPECT_GE(alertImage.width(), 400);
    // The banner is painted across the alert's whole width, not only its left part.
    const QImage banner = alert().findChild<QWidget*>(QStringLiteral("AlertBanner"))->grab().toImage();
    // The banner's width must equal the alert's, and a pixel near its right edge must not be
    // white.
    EXPECT_EQ(banner.width(), alertImage.width());
    EXPECT_NE(banner.pixelColor(banner.width() - 5, banner.height() / 2), QColor(Qt::white));
    save(alertImage, QStringLiteral("toner-alert.png"));
    // The alert over the window's right half, as it may sit on a desktop.
    const QPoint alertAt(scene.width() / 2, 80);
    QImage composite(
        scene.size().expandedTo(QSize(alertAt.x() + alertImage.width(), alertAt.y() + alertImage.height())),
        QImage::Format_ARGB32_Premultiplied);
    composite.fill(Qt::darkGray);
    QPainter painter(&composite);
    painter.drawImage(0, 0, scene);
    painter.drawImage(alertAt, alertImage);
    painter.end();
    save(composite, QStringLiteral("window-with-toner-alert.png"));
}

TEST_F(WindowTest, WithoutOrderingProgramTheLinksAndTelephoneListsAreDisabled) {
    // With no ordering program configured, link 141 and list 132 are disabled on pane 155 and in
    // the alert, the list is empty and 135 on the consumables tab is disabled.
    EXPECT_FALSE(window->control(155, 141)->isEnabled());
    EXPECT_FALSE(window->control(155, 132)->isEnabled());
    EXPECT_EQ(qobject_cast<QComboBox*>(window->control(155, 132))->count(), 0);
    EXPECT_FALSE(window->tonerAlert()->Controls().Find(141)->isEnabled());
    window->selectTab(1);
    EXPECT_FALSE(window->control(157, 135)->isEnabled());
    // With no help folder, Show me how opens nothing and shows a warning.
    window->procedure(0x0111, 212, 0); // no help folder: the warning, nothing opened
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(window->findChildren<HelpWarningDialog*>().size(), 1);
}

TEST_F(WindowTest, TheLastDrumRuleDecidesTheDrumAttention) {
    fake.values[u"DrumRemain"] = {80, 80, 3, 80};
    // Drum 3% read through 40 and 14 sets drumAttention; 41 then clears it because the drum
    // display reads fine. So the last of these rules decides. At 6% the rule from 40 and 14 does
    // not set it.
    post(40); // the remaining life: 3% asks for attention
    post(14);
    EXPECT_TRUE(window->context().interpretation.flags.drumAttention);
    post(41); // the drum display: every drum reads fine
    EXPECT_FALSE(window->context().interpretation.flags.drumAttention);
    fake.values[u"DrumRemain"] = {80, 80, 6, 80};
    post(40);
    post(14);
    EXPECT_FALSE(window->context().interpretation.flags.drumAttention);
}

TEST(WindowPlacementRule, ACaptionThatCanBeReachedStaysAndOneOffScreenComesBack) {
    // Each monitor gives the screen and then the work area.
    const QList<Monitor> one{{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)}};
    const QList<Monitor> two{{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)},
                             {QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 740)}};
    struct Case {
        const char* name;
        QRect frame;
        QList<Monitor> monitors;
        QPoint expected;
    };
    // A frame whose caption can be reached stays where it is. Otherwise it is moved back inside
    // the work area: 1500,900 400x500 on a 1280x770 work area goes to 1280 - 400, 770 - 500, that
    // is 880,270. On two monitors 2600 goes to 1280 + 1024 - 400 = 1904.
    const std::vector<Case> cases{
        {"inside", QRect(100, 100, 400, 500), one, QPoint(100, 100)},
        {"partly off, caption visible", QRect(1100, 600, 400, 500), one, QPoint(1100, 600)},
        {"right and below", QRect(1500, 900, 400, 500), one, QPoint(880, 270)},
        {"left and above", QRect(-900, -700, 400, 500), one, QPoint(0, 0)},
        {"on the second monitor", QRect(1500, 100, 400, 500), two, QPoint(1500, 100)},
        {"beyond the second", QRect(2600, 100, 400, 500), two, QPoint(1904, 100)},
        {"larger than the work area", QRect(-50, -40, 1400, 900), one,
         QPoint(0, 0)}, // left and top edges win
    };
    for (const Case& c : cases) {
        // captionArea takes the frame and three sizes and gives the part of the frame that must
        // stay reachable.
        const QRect caption = captionArea(c.frame, 4, 24, 72);
        EXPECT_EQ(keepOnScreen(c.frame, caption, c.monitors).topLeft(), c.expected) << c.name;
    }
    // Every backslash in the name becomes a comma inside the key.
    EXPECT_EQ(printerPswKey(QStringLiteral("a\\b\\c")),
              QStringLiteral("Software\\Tavo\\Status Monitor\\a,b,c\\PSW"));
}

TEST(UserLocale, TheTelephoneListsDefaultFollowsLanguageAndCountry) {
    struct Case {
        const char* locale;
        int id;
    };
    // Each locale maps to its id; mt_MT has none and gives 0.
    for (const Case c :
         {Case{"en_US", 0x0409}, Case{"en_GB", 0x0809}, Case{"de_AT", 0x0C07}, Case{"de_DE", 0x0407},
          Case{"fr_CA", 0x0C0C}, Case{"nb_NO", 0x0414}, Case{"sv_SE", 0x041D}, Case{"es_ES", 0x0C0A},
          Case{"fr_CH", 0x100C}, Case{"mt_MT", 0}})
        EXPECT_EQ(windowsLocaleId(QLocale(QString::fromLatin1(c.locale))), c.id) << c.locale;
}

TEST(TonerGauges, LevelsPickTheirPictures) {
    struct Case {
        GaugeColour colour;
        int level;
        int art;
    };
    // Each case is a colour, a level and the art it picks. Black falls to the next picture at 90
    // and at 10 and has its own for 0. Levels over 100 such as 101 or 255 give the same art,
    // 10191, for any colour.
    for (const Case c : {Case{GaugeColour::Black, 100, 10111}, Case{GaugeColour::Black, 91, 10111},
                         Case{GaugeColour::Black, 90, 10112}, Case{GaugeColour::Black, 11, 10119},
                         Case{GaugeColour::Black, 10, 10120}, Case{GaugeColour::Black, 1, 10120},
                         Case{GaugeColour::Black, 0, 10121}, Case{GaugeColour::Cyan, 55, 10135},
                         Case{GaugeColour::Magenta, 0, 10161}, Case{GaugeColour::Yellow, 100, 10171},
                         Case{GaugeColour::Yellow, 101, 10191}, Case{GaugeColour::Cyan, 255, 10191}}) {
        EXPECT_EQ(tonerGaugeArtId(c.colour, c.level), c.art) << c.level;
        EXPECT_TRUE(StatusWindowArtwork().Contains(c.art)) << c.art;
    }
    // The application is made sure of before any art is rendered; each art must render at scale 1
    // and 2.
    tavo::test::EnsureApplication();
    for (const int id : StatusWindowArtwork().Ids()) {
        EXPECT_FALSE(StatusWindowArtwork().Render(id, {}, 1.0).isNull()) << id;
        EXPECT_FALSE(StatusWindowArtwork().Render(id, {}, 2.0).isNull()) << id;
    }
}

// The exported lifecycle through InitializeStatusWindowEx against the simulated printer.
class ExportedWindowTest : public WindowEnvironment {
protected:
    void SetUp() override {
        WindowEnvironment::SetUp();
        // The simulated printer is installed for the listed printers on its TCP port. An empty
        // string means success, otherwise it holds the reason for the failure.
        const QString failed =
            tavo::test::UseStatusWindowSim(folder, sim, printers, tavo::test::SimulatorTcpPort(sim));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    void TearDown() override { tavo::test::ClearStatusWindowSim(); }

    // Calls the exported initialisation with 1 as the third argument and passes back its result.
    // The window in the handles must be the returned one exactly when the call succeeded.
    PswWindow create(const QString& printer, int* result = nullptr) {
        PswWindow window = nullptr;
        PswWindowHandles handles{};
        PswAccelerators accelerators = nullptr;
        int32_t error = 0;
        const int code = InitializeStatusWindowEx(printer.toLocal8Bit().constData(), 0, 1, &window, &handles,
                                                  &accelerators, &error);
        if (result)
            *result = code;
        EXPECT_EQ(code == 0, handles.statusWindow == window);
        return window;
    }
    void screenshot(PswWindow window, const QString& file) {
        tavo::test::SaveScreenshot(*StatusMainWindow::of(window), file);
    }

    tavo::test::PrinterSim sim{tavo::test::PrinterSimOptions().withSnmp()};
    QStringList printers{QStringLiteral("Office P7315ex"), QStringLiteral("Lab P7315ex"),
                         QStringLiteral("Hall P7315ex")};
};

TEST_F(ExportedWindowTest, BadCallsGetTheirResults) {
    PswWindow window = nullptr;
    PswWindowHandles handles{};
    int32_t error = 0;
    // With 0 as the third argument the call fails with 1 and gives no window. With no handles
    // structure it returns 0 but reports error 2 and gives no window. With no printer name it
    // returns 1.
    EXPECT_EQ(InitializeStatusWindowEx("Office P7315ex", 0, 0, &window, &handles, nullptr, &error), 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(InitializeStatusWindowEx("Office P7315ex", 0, 1, &window, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(InitializeStatusWindowEx(nullptr, 0, 1, &window, &handles, nullptr, &error), 1);
    // A null handle, or a pointer that is not a window, gives 1 from each call.
    EXPECT_EQ(DisplayStatusWindow(nullptr, 1), 1);
    EXPECT_EQ(CloseStatusWindow(nullptr, 1), 1);
    EXPECT_EQ(DestroyStatusWindow(nullptr), 1);
    int notAWindow = 0;
    EXPECT_EQ(DestroyStatusWindow(reinterpret_cast<PswWindow>(&notAWindow)), 1);
    PswModule module = nullptr;
    const PswStatusDefinition* table = nullptr;
    uint32_t count = 0;
    uint32_t reserved = 7;
    // The status table has 42 entries, entry 41 has status code 41, and the reserved output is set
    // to 0.
    EXPECT_EQ(GetPSWStatusTable(&module, &table, &count, &reserved), 0);
    EXPECT_EQ(count, 42u);
    EXPECT_EQ(reserved, 0u);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[41].statusCode, 41u);

    int result = -1;
    // An unknown printer and a 300-character name both return 16, yet give a window, which must be
    // destroyed.
    PswWindow unknown = create(QStringLiteral("No such printer"), &result);
    EXPECT_EQ(result, 16);
    ASSERT_NE(unknown, nullptr); // delivered before the session failed
    EXPECT_EQ(DestroyStatusWindow(unknown), 0);

    const QString longName(300, u'x');
    PswWindow tooLong = create(longName, &result);
    EXPECT_EQ(result, 16);
    EXPECT_EQ(DestroyStatusWindow(tooLong), 0);
}

TEST_F(ExportedWindowTest, EveryMissingEntryPointGivesItsResultThroughTheExport) {
    const QString stubs = qEnvironmentVariable("TAVO_STUB_DIR");
    // TAVO_QVSRM_LIBRARY names the library to load. A missing file gives 1, the stub with entry
    // point n missing gives n for 2 to 11, and stub 0 gives 16; each still gives a window to
    // destroy.
    std::vector<std::pair<QString, int>> cases{{QStringLiteral("/nonexistent/libQVSRM.so"), 1}};
    for (int missing = 2; missing <= 11; ++missing)
        cases.emplace_back(stubs + QStringLiteral("/libstub_qvsrm_%1.so").arg(missing), missing);
    cases.emplace_back(stubs + QStringLiteral("/libstub_qvsrm_0.so"), 16);
    for (const auto& [library, expected] : cases) {
        qputenv("TAVO_QVSRM_LIBRARY", library.toLocal8Bit());
        int result = -1;
        PswWindow window = create(printers.front(), &result);
        EXPECT_EQ(result, expected) << library.toStdString();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(DestroyStatusWindow(window), 0);
    }
}

TEST_F(ExportedWindowTest, SeveralWindowsComeAndGoInAnyOrder) {
    std::vector<PswWindow> windows;
    for (const QString& printer : printers) {
        int result = -1;
        windows.push_back(create(printer, &result));
        ASSERT_EQ(result, 0) << printer.toStdString();
    }
    // Window 1 is shown and destroyed; after that, its handle gives 1. A new window for the same
    // printer can then be made, and all three are destroyed in another order.
    EXPECT_EQ(DisplayStatusWindow(windows[1], PSW_SHOW_BY_USER_RECORDED), 0);
    EXPECT_EQ(DestroyStatusWindow(windows[1]), 0);
    EXPECT_EQ(DisplayStatusWindow(windows[1], PSW_SHOW_BY_USER), 1); // gone
    int result = -1;
    windows[1] = create(printers[1], &result);
    ASSERT_EQ(result, 0);
    for (const int index : {2, 0, 1})
        EXPECT_EQ(DestroyStatusWindow(windows[static_cast<std::size_t>(index)]), 0);
}

TEST_F(ExportedWindowTest, TheWindowFollowsThePrinterWithinAPoll) {
    // With TAVO_SCREENSHOT_GERMAN set, LangID is written before the window is made, and the
    // screenshot names start with de- instead of en-.
    const bool german = !qEnvironmentVariable("TAVO_SCREENSHOT_GERMAN").isEmpty();
    if (german) {
        tavo::platform::Registry machine(tavo::platform::RegistryHive::LocalMachine);
        machine.WriteDword(QStringLiteral("Software\\Tavo\\Status Monitor"), QStringLiteral("LangID"), 1031);
    }
    const QString prefix = german ? QStringLiteral("de-") : QStringLiteral("en-");
    int result = -1;
    PswWindow window = create(printers.front(), &result);
    ASSERT_EQ(result, 0);
    StatusMainWindow* main = StatusMainWindow::of(window);
    // The window must see the printer over the network; after the print command, showing it gives
    // mode 5 and the job name on 153/202.
    ASSERT_TRUE(WaitFor([&] { return main->context().status->connection() == ConnectionState::Network; }));
    ASSERT_TRUE(sim.command(QStringLiteral("printing Quarterly report.pdf")));
    EXPECT_EQ(DisplayStatusWindow(window, PSW_SHOW_BY_USER), 0);
    ASSERT_TRUE(WaitFor([&] { return main->isVisible() && main->adviceMode() == 5; }));
    ASSERT_TRUE(WaitFor([&] {
        return qobject_cast<QLabel*>(main->control(153, 202))->text() ==
               QStringLiteral("Quarterly report.pdf");
    }));
    screenshot(window, prefix + QStringLiteral("status-ready.png"));
    main->selectTab(1);
    QApplication::processEvents();
    screenshot(window, prefix + QStringLiteral("consumables.png"));
    main->selectTab(0);

    // Cyan at 0 must arrive as an empty toner level, yet a network printer stays in mode 5 with no
    // alert.
    ASSERT_TRUE(sim.command(QStringLiteral("toner 60 35 0 8")));
    EXPECT_TRUE(WaitFor([&] {
        return std::find(main->context().interpretation.flags.tonerLevels.begin(),
                         main->context().interpretation.flags.tonerLevels.end(),
                         TonerLevelEmpty) != main->context().interpretation.flags.tonerLevels.end();
    })) << "the empty toner arrives";
    EXPECT_EQ(main->adviceMode(), 5) << "a network printer never gets the toner advice or the alert";
    EXPECT_FALSE(main->tonerAlert()->isVisible());
    screenshot(window, prefix + QStringLiteral("status-toner-empty.png"));

    // Error, status word and an open cover together bring mode 6 with a remedy text.
    ASSERT_TRUE(sim.command(QStringLiteral("hw-error 077-300")));
    ASSERT_TRUE(sim.command(QStringLiteral("status-word 3 0x8000")));
    ASSERT_TRUE(sim.command(QStringLiteral("cover 1 open")));
    EXPECT_TRUE(WaitFor([&] { return main->adviceMode() == 6; })) << "an error shows the remedy";
    EXPECT_FALSE(qobject_cast<QLabel*>(main->control(156, 211))->text().isEmpty());
    QApplication::processEvents();
    screenshot(window, prefix + QStringLiteral("status-error.png"));

    // Once the simulated printer stops answering, the shown window closes.
    ASSERT_TRUE(sim.command(QStringLiteral("snmp off")));
    EXPECT_TRUE(WaitFor([&] { return !main->isVisible(); })) << "a lost printer closes the shown window";
    EXPECT_EQ(DestroyStatusWindow(window), 0);
}

// The exported window on a printer reached through USB only: an empty cartridge opens the toner alert, whose
// handle the initialisation returned.
class UsbExportedWindowTest : public WindowEnvironment {
protected:
    void SetUp() override {
        WindowEnvironment::SetUp();
        const QString failed =
            tavo::test::UseStatusWindowSim(folder, sim, {printer}, tavo::test::SimulatorUsbPort());
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    void TearDown() override { tavo::test::ClearStatusWindowSim(); }

    tavo::test::PrinterSim sim{tavo::test::PrinterSimOptions().withUsb()};
    QString printer = QStringLiteral("Desk P7315ex");
};

// A USB-only printer: the handles returned by initialisation carry the alert's handle, which must
// not be null.
TEST_F(UsbExportedWindowTest, AnEmptyCartridgeOpensTheTonerAlertOnce) {
    PswWindow window = nullptr;
    PswWindowHandles handles{};
    PswAccelerators accelerators = nullptr;
    int32_t error = 0;
    ASSERT_EQ(InitializeStatusWindowEx(printer.toLocal8Bit().constData(), 0, 1, &window, &handles,
                                       &accelerators, &error),
              0);
    StatusMainWindow* main = StatusMainWindow::of(window);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(handles.tonerAlertDialog, main->tonerAlertHandle());
    EXPECT_NE(handles.tonerAlertDialog, nullptr);
    // The connection must become Usb before the window is shown, and no alert is visible yet.
    ASSERT_TRUE(WaitFor([&] { return main->context().status->connection() == ConnectionState::Usb; }))
        << "the window never saw the printer through USB";
    EXPECT_EQ(DisplayStatusWindow(window, PSW_SHOW_BY_USER), 0);
    EXPECT_FALSE(main->tonerAlert()->isVisible());
    // Cyan at 0 shows the alert with the empty mark; the close button (8) hides it.
    ASSERT_TRUE(sim.command(QStringLiteral("toner 60 35 0 8")));
    EXPECT_TRUE(WaitFor([&] { return main->tonerAlert()->isVisible(); })) << "the empty Cyan cartridge";
    EXPECT_TRUE(main->tonerAlert()->ShowsEmptyMark());
    qobject_cast<QAbstractButton*>(main->tonerAlert()->Controls().Find(8))->click();
    EXPECT_FALSE(main->tonerAlert()->isVisible());
    // Magenta 35 to 34 is no worsening: once the window has read 34, the alert stays hidden and
    // the window keeps mode 2.
    ASSERT_TRUE(sim.command(QStringLiteral("toner 60 34 0 8")));
    // Waits until the stored TonerRemain holds 34, so the checks below run after the new poll and
    // not before it.
    ASSERT_TRUE(WaitFor([&] {
        const auto& toner = main->context().status->items().record(Item::TonerRemain).value;
        return std::find(toner.begin(), toner.end(), 34) != toner.end();
    })) << "the window never saw the new level";
    QApplication::processEvents();
    EXPECT_FALSE(main->tonerAlert()->isVisible()) << "nothing got worse";
    EXPECT_EQ(main->adviceMode(), 2) << "still empty: the ordering pane";
    EXPECT_EQ(DestroyStatusWindow(window), 0);
}

} // namespace
