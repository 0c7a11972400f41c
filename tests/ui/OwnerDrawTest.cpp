/*
 * Tests three custom widgets. OwnerDrawWidget is a graphic named by its caption that hands
 * painting to a callback and becomes a focusable, clickable button when given the Button role.
 * LinkLabel is a link activated by keyboard or mouse, and IpAddressEdit holds the parts of an
 * address in four line edits. Accessibility is read through the two helpers below, which fall back
 * to NoRole or an empty name when Qt returns no interface.
 */
#include "UiTestSupport.h"
#include "platform/ui/OwnerDrawWidget.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using test::App;

QAccessible::Role RoleOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->role() : QAccessible::NoRole;
}

QString NameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST(OwnerDrawWidget, NamesWhatItShowsAndPaintsThroughTheWindow) {
    App();
    QWidget window;
    auto* banner = new OwnerDrawWidget(&window);
    banner->setGeometry(0, 0, 40, 20);
    banner->SetCaption(QStringLiteral("Printer &picture"));
    int painted = 0;
    // The painter receives the widget's whole rectangle; grab() renders the widget offscreen,
    // which calls the painter at least once.
    banner->SetPainter([&](QPainter&, const QRect& rect) {
        ++painted;
        EXPECT_EQ(rect, QRect(0, 0, 40, 20));
    });
    EXPECT_EQ(RoleOf(banner), QAccessible::Graphic);
    EXPECT_EQ(NameOf(banner), QStringLiteral("Printer picture"));
    EXPECT_EQ(banner->focusPolicy(), Qt::NoFocus);
    banner->grab();
    EXPECT_GE(painted, 1);

    // Switching to the Button role turns on StrongFocus; Space, Return and a left click then each
    // emit clicked once, three in all.
    banner->SetRole(QAccessible::Button);
    EXPECT_EQ(RoleOf(banner), QAccessible::Button);
    EXPECT_EQ(banner->focusPolicy(), Qt::StrongFocus) << "a button-like picture is reached by Tab";
    QSignalSpy clicked(banner, &OwnerDrawWidget::clicked);
    QTest::keyClick(banner, Qt::Key_Space);
    QTest::keyClick(banner, Qt::Key_Return);
    QTest::mouseClick(banner, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 3);
}

TEST(LinkLabel, IsALinkForKeyboardMouseAndAccessibility) {
    App();
    QWidget window;
    auto* link = new LinkLabel(&window);
    link->SetText(QStringLiteral("&Help"));
    link->resize(link->sizeHint());
    EXPECT_EQ(RoleOf(link), QAccessible::Link);
    EXPECT_EQ(NameOf(link), QStringLiteral("Help"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy activated(link, &LinkLabel::activated);
    // Enter and a left click each emit activated, two in all.
    QTest::keyClick(link, Qt::Key_Enter);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(activated.count(), 2);
    // The size hint is wider than 'Hel', so it covers the whole shown text, 'Help' with the mark
    // removed.
    EXPECT_GT(link->sizeHint().width(), QFontMetrics(link->font()).horizontalAdvance(QStringLiteral("Hel")));
}

TEST(IpAddressEdit, HoldsFourPartsOfAnAddress) {
    App();
    struct Case {
        const char* in;
        const char* out;
        int filled;
    };
    // Each case gives the input, the address as read back and how many of the four parts are
    // non-empty; each invalid input clears all four parts, which read back as three dots.
    const Case cases[] = {
        {"192.168.0.10", "192.168.0.10", 4},
        {"10..0.", "10..0.", 2},  // empty parts stay empty: the page refuses fewer than four
        {"256.1.1.1", "...", 0},  // out of range: cleared
        {"1.2.3", "...", 0},      // three parts: cleared
        {"a.b.c.d", "...", 0},    // not numbers
        {"1.2.3.4.5", "...", 0},  // five parts
        {"0001.2.3.4", "...", 0}, // more than three digits
    };
    IpAddressEdit edit;
    for (const Case& c : cases) {
        edit.SetAddress(QString::fromLatin1(c.in));
        EXPECT_EQ(edit.Address(), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(edit.FilledFields(), c.filled) << c.in;
    }
    edit.Clear();
    EXPECT_EQ(edit.FilledFields(), 0);
}

TEST(IpAddressEdit, TypingMovesOnAfterThreeDigitsOrADot) {
    App();
    IpAddressEdit edit;
    const QList<QLineEdit*> fields = edit.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 4);
    // Three digits in the first part move the focus to the second; a dot in the second part moves
    // on early.
    QTest::keyClicks(fields[0], QStringLiteral("192"));
    EXPECT_EQ(edit.focusWidget(), fields[1]);
    QTest::keyClicks(fields[1], QStringLiteral("1."));
    EXPECT_EQ(edit.focusWidget(), fields[2]);
    // The third '0' is refused because 300 exceeds 255, so the third part holds 30 and the fourth
    // stays empty, leaving three filled.
    QTest::keyClicks(fields[2], QStringLiteral("300")); // the last digit is refused: past 255
    EXPECT_EQ(edit.Address(), QStringLiteral("192.1.30."));
    EXPECT_EQ(edit.FilledFields(), 3);
}

} // namespace
} // namespace tavo::ui
