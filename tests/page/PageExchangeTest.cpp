// PageBase against the simulated printer: reading a page, writing only what changed, the progress window, the
// panel-lock password, failures, and exchanges that outlive their window or their page.
#include "../support/Screenshot.h"
#include "PageTestSupport.h"
#include "toolbox/comm/dialogs/PasswordDialog.h"
#include "toolbox/comm/dialogs/ProgressDialog.h"
#include "toolbox/comm/worker/PanelPassword.h"
#include "toolbox/ui/page/PageHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tavo::toolbox::testing {
namespace {

using Message = RecordingPane::Message;

class Exchange : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        StartPrinter();
        ShowPage(300);
    }

    // The pane's request to read, as it posts it after showing an auto-read page.
    void Read() {
        page->readResult = -1;
        PostPageMessage(page, PageMessage::Read);
        ASSERT_TRUE(ProcessUntil([&] { return page->readResult != -1; })) << "the read did not end";
    }

    // Chooses a panel language the way a user does.
    void ChooseLanguage(const QString& text) {
        QComboBox* combo = page->Controls().Get<QComboBox>(TestControl::Language);
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }

    void ClickApply(int button = PageControl::Apply) {
        page->applied = false;
        page->Controls().Get<QPushButton>(button)->click();
    }
};

TEST_F(Exchange, ReadingFillsThePageAndKeepsTheStatusLineInformed) {
    context->startDelay = true; // the main window's one-shot: the first exchange starts late
    Read();
    EXPECT_FALSE(context->startDelay) << "used up by the first exchange";
    EXPECT_EQ(page->readResult, 1);
    EXPECT_EQ(page->serviceTag, "7PX3K2Q");
    EXPECT_EQ(page->language, "ENGLISH");
    EXPECT_EQ(page->address, "c0a80164") << "the wired address, not one that ends a longer key";
    EXPECT_EQ(page->Controls().Get<QLabel>(TestControl::ServiceTag)->text(), "7PX3K2Q");
    EXPECT_EQ(AddressControlText(page->Controls(), TestControl::Address), "192.168.1.100");
    EXPECT_FALSE(page->HasUnappliedChanges());
    EXPECT_EQ(context->serviceTag, "7PX3K2Q");
    EXPECT_EQ(page->RequestFlags(), PageFlags::Read);
    EXPECT_EQ(CountSent("@PJL INFO IWADEVICE\r\n@PJL DINQUIRE LANG\r\n@PJL INFO IWATCPIP\r\n"), 1);
    ASSERT_TRUE(ProcessUntil([&] { return pane->messages.size() >= 4; }, 10000));
    const std::vector<Message> expected = {
        {PageMessage::StatusTimer, StatusTimerId, StatusPeriodDuringExchangeMs},
        {PageMessage::ServiceTagChanged, 0, 0},
        {PageMessage::StatusRefresh, 0, 0},
        {PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs},
    };
    EXPECT_EQ(pane->messages, expected);
    EXPECT_TRUE(boxes.empty());
    test::SaveScreenshot(*mainWindow, QStringLiteral("test-page-read.png"));
}

TEST_F(Exchange, ApplyWritesOnlyWhatChanged) {
    Read();
    ASSERT_EQ(page->readResult, 1);
    sim->clearLog();
    ClickApply();
    EXPECT_FALSE(page->applied) << "nothing changed: nothing to send";
    EXPECT_TRUE(Requests().isEmpty());

    ChooseLanguage("French");
    EXPECT_TRUE(page->HasUnappliedChanges());
    ClickApply();
    EXPECT_TRUE(page->applied);
    EXPECT_EQ(page->RequestFlags(), PageFlags::Apply);
    EXPECT_EQ(CountSent("@PJL DEFAULT LANG=FRENCH\r\n"), 1);
    EXPECT_EQ(CountSent("@PJL DEFAULT"), 1) << "no other setting goes with it";
    EXPECT_EQ(sim->control("get LANG").value(0), "FRENCH");
    EXPECT_FALSE(page->HasUnappliedChanges()) << "disabled after a successful apply";

    // Applied once, the same value is not sent again.
    sim->clearLog();
    ClickApply();
    EXPECT_FALSE(page->applied);
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(Exchange, ReadsRunBehindTheProgressWindowOrInTheBackground) {
    int progressWindows = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Modal in effect, not only flagged: the page's window takes no input during the read.
            if (qobject_cast<ProgressDialog*>(widget) != nullptr && widget->isVisible() &&
                QApplication::activeModalWidget() == widget)
                progressWindows = 1;
        }
    });
    watcher.start(1);
    Read();
    EXPECT_EQ(page->readResult, 1);
    EXPECT_EQ(progressWindows, 1) << "a read runs behind the progress window";
    watcher.stop();

    // In the background the request returns at once; the page hears of the end through its Done message.
    page->serviceTag.clear();
    ASSERT_TRUE(sim->command("info IWADEVICE SERVICETAG 9ZZ9ZZ9"));
    page->ReadInBackground();
    EXPECT_EQ(page->readResult, 0);
    EXPECT_TRUE(page->ExchangeRunning());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A second request while the first runs is refused and sends nothing.
    EXPECT_EQ(page->RequestExchange("@PJL INFO IWAOPTIONS\r\n", 0, PageFlags::Read), 0);
    ASSERT_TRUE(ProcessUntil([&] { return page->doneMessages == 1; })) << "no Done message";
    EXPECT_FALSE(page->ExchangeRunning());
    EXPECT_EQ(page->serviceTag, "9ZZ9ZZ9");
    EXPECT_EQ(CountSent("IWAOPTIONS"), 0);
}

TEST_F(Exchange, AReplyWithoutItsKeysIsNeverParsedAndTheReadFails) {
    ASSERT_TRUE(sim->command("info-body IWATCPIP IPMODE=DHCP")); // the block comes without IPADDRESS=
    Read();
    EXPECT_EQ(page->readResult, 0);
    EXPECT_GE(page->replies, 1);
    EXPECT_EQ(page->serviceTag, "") << "the device block came, but an incomplete reply is not taken";
    EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});
    for (const int id : TestPage::SettingControls)
        EXPECT_FALSE(page->Controls().Find(id)->isEnabled()) << "control " << id << " greyed";
}

TEST_F(Exchange, ADroppedConnectionMidReadGreysThePage) {
    Read();
    ASSERT_EQ(page->readResult, 1);
    ASSERT_TRUE(sim->command("reply next delay 30000"));
    sim->clearLog();
    // The printer goes away once the request has reached it.
    QTimer dropper;
    QObject::connect(&dropper, &QTimer::timeout, [&] {
        if (sim && !Requests().isEmpty()) {
            sim.reset();
            dropper.stop();
        }
    });
    dropper.start(5);
    Read();
    EXPECT_FALSE(sim) << "the printer was not dropped during the read";
    EXPECT_EQ(page->readResult, 0);
    EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});
    EXPECT_EQ(page->Controls().Get<QLabel>(TestControl::ServiceTag)->text(), "--");
    for (const int id : TestPage::SettingControls)
        EXPECT_FALSE(page->Controls().Find(id)->isEnabled()) << "control " << id << " greyed";
}

TEST_F(Exchange, APanelLockPasswordIsAskedOnceAndKeptEncoded) {
    Read();
    ASSERT_TRUE(sim->command("panel-password 1234"));
    ASSERT_TRUE(sim->command("panel-lock on"));
    // The printer's own restart time, shortened like every protocol wait.
    ASSERT_TRUE(sim->command(QStringLiteral("reboot-time %1").arg(static_cast<int>(20000 * TimeScale))));
    // Types the password once into each password dialog that comes up.
    int dialogs = 0;
    QList<QPointer<PasswordDialog>> typedInto;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<PasswordDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || dialog->IsBusy() || typedInto.contains(dialog))
                continue;
            typedInto.append(dialog);
            ++dialogs;
            dialog->Controls().Get<QLineEdit>(PasswordDialog::PasswordControl)->setText("1234");
            dialog->Controls().Get<QPushButton>(PasswordDialog::OkButton)->click();
        }
    });
    typist.start(5);

    ChooseLanguage("German");
    ClickApply();
    EXPECT_TRUE(page->applied);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(context->panelPassword, *PanelPassword::Encode("1234")) << "copied back, encoded";
    EXPECT_EQ(sim->control("get LANG").value(0), "GERMAN");

    ChooseLanguage("Italian");
    ClickApply(PageControl::Restart);
    EXPECT_TRUE(page->applied);
    EXPECT_EQ(page->RequestFlags(), PageFlags::ApplyRestart);
    EXPECT_EQ(dialogs, 1) << "the remembered password was presented without asking";
    EXPECT_EQ(CountSent("@PJL REBOOT"), 1);
}

TEST_F(Exchange, RepliesAfterTheWindowOrThePageWentChangeNothing) {
    // The window goes while a background read waits for its reply: the reply is refused.
    ASSERT_TRUE(sim->command("reply next delay 300"));
    page->ReadInBackground();
    page->DestroyWindow();
    ASSERT_TRUE(ProcessUntil([&] { return !page->ExchangeRunning(); })) << "the job did not end";
    EXPECT_EQ(page->serviceTag, "");
    EXPECT_EQ(page->replies, 0);
    EXPECT_EQ(page->failures, std::vector<int>{CommResult::Failure});

    // The page goes: its job is cancelled and joined later, with nobody waiting on the GUI thread for it.
    ShowPage(300);
    sim->clearLog();
    ASSERT_TRUE(sim->command("reply next delay 300"));
    page->ReadInBackground();
    delete page;
    page = nullptr;
    context.reset(); // waits, serving events, for what is left of the job
    EXPECT_LE(CountSent("IWADEVICE"), 1);
}

} // namespace
} // namespace tavo::toolbox::testing
