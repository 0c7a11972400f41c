// What a page that writes stands on: one exchange per printer connection, a wheel that never edits unseen,
// only user edits turn Apply on, focus inside an address field scrolls into view, the status line after a
// page left during its read.
#include "SettingsPagesFixture.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/settings/SystemSettings.h"
#include "toolbox/ui/page/PageHelpers.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace tavo::toolbox::testing {
namespace {

using Message = RecordingPane::Message;

TEST_F(SettingsPagesTest, TheConnectionCarriesOneExchangeAtATimeAndAWaitingReadFollows) {
    StartPrinter();
    auto* first = new TestPage(pane);
    auto* second = new TestPage(pane);
    ASSERT_TRUE(first->Create(TestTemplateId, pane, context.get()));
    ASSERT_TRUE(second->Create(TestTemplateId, pane, context.get()));
    ASSERT_TRUE(sim->command("reply next delay 400"));
    first->ReadInBackground();
    ASSERT_TRUE(context->ExchangeUnfinished());
    // Another page's job on the same connection is refused while the first runs ...
    EXPECT_EQ(second->RequestExchange("@PJL INFO IWADEVICE\r\n", 0, PageFlags::Read), 0);
    // ... and its read waits for the connection instead of failing.
    PostPageMessage(second, PageMessage::Read);
    ASSERT_TRUE(ProcessUntil([&] { return second->readResult != -1; }));
    EXPECT_EQ(first->doneMessages, 1);
    EXPECT_EQ(second->readResult, 1);
    EXPECT_EQ(second->serviceTag, "7PX3K2Q");
    // Two reads, one after the other; the refused request never reached the printer.
    EXPECT_EQ(Requests().size(), 2);
}

TEST_F(SettingsPagesTest, TheWheelOverAChoiceWithoutFocusScrollsThePageAndChangesNothing) {
    StartPrinter();
    ShowPage(109);
    Read();
    auto* sleep = page->Controls().Get<QComboBox>(system_settings::Control::Sleep);
    auto* date = page->Controls().Get<QDateTimeEdit>(system_settings::Control::Date);
    const int index = sleep->currentIndex();
    const QDate day = date->date();
    for (QWidget* control : {static_cast<QWidget*>(sleep), static_cast<QWidget*>(date)}) {
        ASSERT_FALSE(control->hasFocus());
        QWheelEvent wheel(QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
        QApplication::processEvents();
    }
    EXPECT_EQ(sleep->currentIndex(), index);
    EXPECT_EQ(date->date(), day);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(page->ScrollPos(), 2 * PageBase::LineStep);
}

TEST_F(SettingsPagesTest, OnlyTheUsersEditsTurnApplyOn) {
    StartPrinter();
    auto* test = new TestPage(pane);
    page = test;
    ASSERT_TRUE(test->Create(TestTemplateId, pane, context.get()));
    test->show();
    Read();
    ASSERT_FALSE(ApplyEnabled());
    // The page sets its address field and its picker values itself: no edit.
    SetAddressControl(test->Controls(), TestControl::Address, "c0a80002", "0.0.0.0");
    EXPECT_FALSE(ApplyEnabled());
    // Typing in one of its fields is.
    auto* address = test->Controls().Get<ui::IpAddressEdit>(TestControl::Address);
    auto* field = address->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    emit field->textEdited("10");
    EXPECT_TRUE(ApplyEnabled());

    // A settings page: a read from the printer refreshes every control and leaves Apply off.
    ClosePage();
    ShowPage(109);
    Read();
    EXPECT_FALSE(ApplyEnabled());
    SetDate(QDate(2020, 2, 2)); // the user's date
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(SettingsPagesTest, FocusInsideAnAddressFieldScrollsTheFieldIntoView) {
    auto* test = new TestPage(pane);
    page = test;
    context->target = "127.0.0.1";
    ASSERT_TRUE(test->Create(TestTemplateId, pane, context.get()));
    test->setGeometry(0, 0, 640, 40);
    mainWindow->show();
    test->show();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    auto* address = test->Controls().Get<ui::IpAddressEdit>(TestControl::Address);
    auto* field = address->findChild<QLineEdit*>();
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    ASSERT_EQ(test->ScrollPos(), 0);
    PostPageMessage(test, PageMessage::ScrollToFocus);
    QApplication::processEvents();
    EXPECT_GT(test->ScrollPos(), 0);
    const QRect shown(test->mapToGlobal(QPoint(0, 0)), QSize(test->width(), test->ViewHeight()));
    const QRect control(address->mapToGlobal(QPoint(0, 0)), address->size());
    EXPECT_LE(control.bottom(), shown.bottom());
}

TEST_F(SettingsPagesTest, APageThatGoesDuringItsReadPutsTheStatusLineBackOnItsIdlePeriod) {
    StartPrinter();
    auto* test = new TestPage(pane);
    ASSERT_TRUE(test->Create(TestTemplateId, pane, context.get()));
    ASSERT_TRUE(sim->command("reply next delay 300"));
    // The pane removes the page's window while the read's progress window runs.
    QTimer::singleShot(50, pane, [test] { test->DestroyWindow(); });
    PostPageMessage(test, PageMessage::Read);
    ASSERT_TRUE(ProcessUntil([&] { return test->readResult != -1; }));
    QApplication::processEvents();
    EXPECT_EQ(test->readResult, 0);
    const Message during{PageMessage::StatusTimer, StatusTimerId, StatusPeriodDuringExchangeMs};
    const Message idle{PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs};
    const auto at = std::find(pane->messages.begin(), pane->messages.end(), during);
    ASSERT_NE(at, pane->messages.end());
    EXPECT_NE(std::find(at, pane->messages.end(), idle), pane->messages.end());
}

} // namespace
} // namespace tavo::toolbox::testing

namespace tavo::toolbox::testing {
namespace {

// Tab alone walks every control of System Settings once, from the first to the last (the date and time
// pickers hand the focus on after their last part), and each one it reaches is scrolled into view.
TEST_F(SettingsPagesTest, TabWalksEveryControlOfSystemSettingsAndKeepsItInView) {
    StartPrinter();
    ASSERT_TRUE(sim->command("country UNITEDKINGDOM"));
    ShowPage(109);
    Read();
    page->setGeometry(0, 0, 640, 300);
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    std::vector<int> reachable;
    for (const int id : page->Controls().Ids()) {
        const QWidget* control = page->Controls().Find(id);
        if (control->isVisibleTo(page) && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) != 0)
            reachable.push_back(id);
    }
    ASSERT_GT(reachable.size(), 30u);
    Control(2238)->setFocus(Qt::TabFocusReason);
    std::vector<int> reached;
    const auto focusedControl = [this] {
        for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
             widget = widget->parentWidget()) {
            for (const int id : page->Controls().Ids()) {
                if (page->Controls().Find(id) == widget)
                    return id;
            }
        }
        return 0;
    };
    for (int press = 0; press < 200 && reached.size() < reachable.size(); ++press) {
        const int id = focusedControl();
        if (id != 0 && (reached.empty() || reached.back() != id)) {
            reached.push_back(id);
            // The main window asks the page to show the focused control after each key.
            PostPageMessage(page, PageMessage::ScrollToFocus);
            QApplication::processEvents();
            const QWidget* control = page->Controls().Find(id);
            const QRect shown(page->mapToGlobal(QPoint(0, 0)), QSize(page->width(), page->ViewHeight()));
            const QRect box(control->mapToGlobal(QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown.contains(box)) << "control " << id;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<int> sortedReached = reached;
    std::sort(sortedReached.begin(), sortedReached.end());
    std::sort(reachable.begin(), reachable.end());
    EXPECT_EQ(sortedReached, reachable);
}

} // namespace
} // namespace tavo::toolbox::testing
