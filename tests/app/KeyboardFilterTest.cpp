/*
 * Tests KeyboardFilter, installed on the ToolBoxApplication, which posts one keyboard-activity
 * window message to its target widget for each key press in that widget or its children. Target
 * counts those messages and checks their fields, and NotificationsAfter measures how many one
 * action causes. The cases cover one message per press even when a press is passed up to parents,
 * and Alt shortcuts. They also cover keys outside the target, releases, a cleared target, and keys
 * still reaching their widgets.
 */
#include "toolbox/app/KeyboardFilter.h"

#include "toolbox/ui/shell/WindowMessage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Counts the keyboard-activity messages that reach it.
class Target : public QWidget {
public:
    int notifications = 0;
    bool wellFormed = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() == WindowMessageEvent::EventType()) {
            const auto* message = static_cast<WindowMessageEvent*>(event);
            ++notifications;
            // Each message must carry WmKeyboardActivity, KeyboardActivityParam as wParam and 0 as
            // lParam; one bad message keeps wellFormed false for the rest of the test.
            wellFormed = wellFormed && message->Message() == WmKeyboardActivity &&
                         message->WParam() == KeyboardActivityParam && message->LParam() == 0;
            // Handled here, so QWidget::event never sees the custom event type.
            return true;
        }
        return QWidget::event(event);
    }
};

class KeyboardFilterTest : public ::testing::Test {
protected:
    KeyboardFilterTest() {
        auto* layout = new QVBoxLayout(&target_);
        edit_ = new QLineEdit(&target_);
        inert_ = new QWidget(&target_); // ignores keys, so they travel on to the target
        button_ = new QPushButton(QStringLiteral("&Go"), &target_);
        layout->addWidget(edit_);
        layout->addWidget(inert_);
        layout->addWidget(button_);
        // The filter is installed before its target is set; the destructor removes it again.
        application_.SetKeyboardFilter(&filter_);
        filter_.SetTarget(&target_);
    }

    // The destructor body runs before any member is destroyed, so the application no longer refers
    // to filter_ when filter_ goes.
    ~KeyboardFilterTest() override { application_.SetKeyboardFilter(nullptr); }

    int NotificationsAfter(const std::function<void()>& action) {
        // Delivers anything still posted first, so it is not counted against this action.
        QCoreApplication::sendPostedEvents();
        const int before = target_.notifications;
        action();
        // The notifications are posted, not sent, so they arrive only when posted events are
        // delivered.
        QCoreApplication::sendPostedEvents();
        return target_.notifications - before;
    }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    ToolBoxApplication application_{argc_, argv_};
    KeyboardFilter filter_;
    Target target_;
    QLineEdit* edit_ = nullptr;
    QWidget* inert_ = nullptr;
    QPushButton* button_ = nullptr;
    QLineEdit outside_;
};

TEST_F(KeyboardFilterTest, EveryKeyPressUnderTheTargetPostsOneNotification) {
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_A); }), 1);
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(&target_, Qt::Key_PageDown); }), 1);
    // Alt with a letter still counts as a key press.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_X, Qt::AltModifier); }), 1);
    // Ignored by the inert child, the press is offered to its parents too; it is still one key press, also
    // when the next one goes straight to the parent.
    EXPECT_EQ(NotificationsAfter([&] {
                  QTest::keyClick(inert_, Qt::Key_Down);
                  QTest::keyClick(&target_, Qt::Key_Down);
              }),
              2);
    // Three characters, three presses, three notifications.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClicks(edit_, QStringLiteral("abc")); }), 3);
    EXPECT_TRUE(target_.wellFormed);
}

TEST_F(KeyboardFilterTest, AltKeyConsumedAsShortcutStillCounts) {
    // Mnemonics fire only in the active window, so the target is shown and activated first.
    target_.show();
    target_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target_));
    edit_->setFocus();
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_G, Qt::AltModifier); }), 1);
    EXPECT_TRUE(button_->isDown()) << "the mnemonic itself must still work";
}

TEST_F(KeyboardFilterTest, KeysElsewhereOrWithoutTargetPostNothing) {
    // outside_ is a separate top-level line edit, not a child of the target.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(&outside_, Qt::Key_A); }), 0);
    // Alt alone, or with a key that gives no character, is no keyboard activity.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_Alt); }), 0);
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_F4, Qt::AltModifier); }), 0);
    // A release alone is no press.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyRelease(edit_, Qt::Key_A); }), 0);
    filter_.SetTarget(nullptr);
    // With the target cleared, the filter posts nothing.
    EXPECT_EQ(NotificationsAfter([&] { QTest::keyClick(edit_, Qt::Key_A); }), 0);
}

TEST_F(KeyboardFilterTest, KeysStillReachTheirWidget) {
    QTest::keyClicks(edit_, QStringLiteral("hello"));
    // The filter counts keys without consuming them.
    EXPECT_EQ(edit_->text(), QStringLiteral("hello"));
}

} // namespace
} // namespace tavo::toolbox
