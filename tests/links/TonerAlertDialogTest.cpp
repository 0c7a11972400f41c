// The toner alert dialog, offscreen: its mark, the telephone list, the ordering links and how it closes.
#include "statuswindow/links/dialogs/TonerAlertDialog.h"

#include "../support/TestApplication.h"
#include "statuswindow/links/dialogs/HelpWarningDialog.h"
#include "statuswindow/res/StatusWindowStrings.h"
#include "support/AccessibleRoles.h"
#include "support/TextsFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

class TonerAlert : public ::testing::Test {
protected:
    // This runs once before the suite, creating the application and loading the strings before any
    // dialog is built. Each test then gets its own dialog, titled with the printer name.
    static void SetUpTestSuite() {
        tavo::test::EnsureApplication();
        initStatusWindowStrings();
    }

    static QString English(int id) {
        // An id with no 1033 text shows as <id>, so a missing string is visible in the dialog
        // rather than blank.
        return findStatusWindowText(1033, id).value_or(QStringLiteral("<%1>").arg(id));
    }

    TonerAlertDialog dialog{QStringLiteral("Office P7315ex"), &TonerAlert::English};
};

TEST_F(TonerAlert, MarkFollowsTheWorstToner) {
    dialog.SetTonerLevels({1, 2, 0, 255});
    EXPECT_FALSE(dialog.ShowsEmptyMark());
    // Only the second set of levels makes the dialog show its empty mark.
    dialog.SetTonerLevels({0, 0, 4, 1});
    EXPECT_TRUE(dialog.ShowsEmptyMark());
    EXPECT_EQ(dialog.windowTitle(), "Office P7315ex");
}

TEST_F(TonerAlert, TelephoneListAndOrderingAvailability) {
    // Id 132 is the telephone list combobox.
    auto* phones = dialog.Controls().Get<QComboBox>(132);
    ASSERT_TRUE(phones);
    EXPECT_FALSE(phones->isEnabled()) << "no list yet";
    PhoneList list;
    list.entries = {{"United States", "1-800-555-0142", false}, {"Germany", "0800 555 0145", true}};
    list.defaultIndex = 1;
    dialog.SetPhoneList(list);
    EXPECT_TRUE(phones->isEnabled());
    // The box shows the default entry, number before name, joined by " - ".
    EXPECT_EQ(phones->currentText(), "0800 555 0145 - Germany");
    dialog.SetOrderingAvailable(false);
    // Turning ordering off disables both links, 141 and 145, and the telephone list 132 as well.
    for (int id : {141, 145, 132})
        EXPECT_FALSE(dialog.Controls().Find(id)->isEnabled()) << id;
    dialog.SetOrderingAvailable(true);
    EXPECT_TRUE(dialog.Controls().Find(141)->isEnabled());
}

TEST_F(TonerAlert, ClosingReportsTheChoiceAndClearsIt) {
    QSignalSpy closed(&dialog, &TonerAlertDialog::closedByUser);
    auto* remind = dialog.Controls().Get<QCheckBox>(352);
    ASSERT_TRUE(remind);
    struct Step {
        const char* how;
        bool checked;
    };
    // The steps cover the Close button (id 8) and Escape, with the box checked and unchecked. Each
    // must hide the dialog, emit closedByUser with the box's state and leave the box cleared for
    // the next showing.
    for (const Step step : {Step{"Close", true}, Step{"Escape", false}, Step{"Escape", true}}) {
        dialog.show();
        remind->setChecked(step.checked);
        if (QString::fromLatin1(step.how) == "Close") {
            qobject_cast<QAbstractButton*>(dialog.Controls().Find(8))->click();
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        }
        ASSERT_FALSE(closed.isEmpty()) << step.how;
        // takeFirst removes the signal it reads, so each step checks only its own.
        EXPECT_EQ(closed.takeFirst().at(0).toBool(), step.checked) << step.how;
        EXPECT_FALSE(remind->isChecked()) << step.how;
        EXPECT_FALSE(dialog.isVisible()) << step.how;
    }
}

TEST_F(TonerAlert, LinksAskForOrderingAndRecycling) {
    QSignalSpy order(&dialog, &TonerAlertDialog::orderOnlineRequested);
    QSignalSpy recycle(&dialog, &TonerAlertDialog::recyclingRequested);
    // The href does not matter: link 141 asks for ordering and link 145 for recycling.
    emit dialog.Controls().Get<QLabel>(141)->linkActivated("#");
    emit dialog.Controls().Get<QLabel>(145)->linkActivated("#");
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(recycle.count(), 1);
}

// Enter on a supplies link orders (on the recycling link recycles); anywhere else it closes the alert.
// Without ordering the links are plain text.
TEST_F(TonerAlert, EnterOnALinkFollowsItAndElsewhereCloses) {
    QSignalSpy order(&dialog, &TonerAlertDialog::orderOnlineRequested);
    QSignalSpy recycle(&dialog, &TonerAlertDialog::recyclingRequested);
    QSignalSpy closed(&dialog, &TonerAlertDialog::closedByUser);
    dialog.show();
    // Focus only moves to a widget of the active window, so the dialog is made active before the
    // links are focused.
    QApplication::setActiveWindow(&dialog);
    for (const int id : {141, 145}) {
        QWidget* link = dialog.Controls().Find(id);
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Return);
    }
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(recycle.count(), 1);
    // Return on either link follows it without closing the dialog; Return on the checkbox, below,
    // closes it.
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    QWidget* check = dialog.Controls().Find(352);
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dialog.isVisible());

    dialog.SetOrderingAvailable(false);
    // The anchor is dropped from label 141's text while ordering is off and put back when ordering
    // is on.
    EXPECT_FALSE(dialog.Controls().Get<QLabel>(141)->text().contains(QStringLiteral("<a")));
    dialog.SetOrderingAvailable(true);
    EXPECT_TRUE(dialog.Controls().Get<QLabel>(141)->text().contains(QStringLiteral("<a")));
}

// The alert remembers its focused control across an Escape; the close box makes it start on Close again.
TEST_F(TonerAlert, FocusIsRememberedUntilTheCloseBox) {
    QWidget* check = dialog.Controls().Find(352);
    QWidget* close = dialog.Controls().Find(8);
    const auto reopen = [this] {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Events are processed so that the focus set while showing has landed before focusWidget
        // is checked.
        QApplication::processEvents();
    };
    reopen();
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Escape);
    ASSERT_FALSE(dialog.isVisible());
    reopen();
    EXPECT_EQ(dialog.focusWidget(), check) << "Escape keeps the focus memory";
    // dialog.close() takes the close-box path, which Escape does not.
    dialog.close(); // the close box
    ASSERT_FALSE(dialog.isVisible());
    reopen();
    EXPECT_EQ(dialog.focusWidget(), close) << "the close box clears it";
}

// In every language the alert's texts fit and the banner runs across its whole width.
TEST_F(TonerAlert, TextsFitInEveryLanguage) {
    for (const int language : {1033, 1031, 1036, 1040, 3082, 1030, 1043, 1044, 1053}) {
        // Each language gets its own dialog with a callback bound to that language, plus a
        // one-entry list so the telephone box has text to fit.
        TonerAlertDialog alert(QStringLiteral("Office P7315ex"), [language](int id) {
            return findStatusWindowText(language, id).value_or(QStringLiteral("<%1>").arg(id));
        });
        PhoneList list;
        list.entries = {{"United Kingdom", "0800 555 0144", true}};
        alert.SetPhoneList(list);
        alert.show();
        EXPECT_TRUE(test::TextsFit(alert)) << "language " << language;
        const QString screens = qEnvironmentVariable("TAVO_SCREENS_DIR");
        // The 1031 dialog is saved, as toner-alert-de.png, only when TAVO_SCREENS_DIR is set.
        if (!screens.isEmpty() && language == 1031)
            alert.grab().save(screens + "/toner-alert-de.png");
        // The banner is found by its object name. If it is absent, that language fails before its
        // width is read.
        const auto* banner = alert.findChild<QWidget*>(QStringLiteral("AlertBanner"));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->width(), alert.width()) << "language " << language;
    }
}

TEST_F(TonerAlert, EveryControlIsNamedAndTheActiveOnesTakeTheKeyboard) {
    dialog.show();
    EXPECT_TRUE(test::RolesAndNamesRight(dialog));
    // The dialog's accessibility interface must report a Name equal to the window title.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name),
              QStringLiteral("Office P7315ex"))
        << "the dialog is called what its title says";
    for (int id : dialog.Controls().Ids())
        EXPECT_FALSE(dialog.Controls().Find(id)->accessibleName().isEmpty()) << id;
    // The two links, the telephone list, the checkbox and Close must each accept Tab focus.
    for (int id : {141, 132, 145, 352, 8})
        EXPECT_NE(dialog.Controls().Find(id)->focusPolicy() & Qt::TabFocus, 0) << id;

    PhoneList list;
    // The second entry holds a long sentence in place of a number, so that text is part of the
    // saved picture and the size check.
    list.entries = {{"United States", "1-800-555-0142", true},
                    {"Austria", "Please contact your local distributor", false}};
    dialog.SetPhoneList(list);
    dialog.SetTonerLevels({0, 0, 4, 1});
    dialog.show();
    const QString screens = qEnvironmentVariable("TAVO_SCREENS_DIR");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        dialog.grab().save(screens + "/toner-alert.png");
    }
    EXPECT_GT(dialog.sizeHint().width(), 300);
}

} // namespace
} // namespace tavo::statuswindow

namespace tavo::statuswindow {
namespace {

TEST_F(TonerAlert, HelpWarningOneAtATimeWithTheReasonsText) {
    // Each warning is opened over owner, which lives for the whole test.
    QWidget owner;
    HelpWarnings warnings(&TonerAlert::English);
    struct Case {
        HelpWarning reason;
        const char* start;
    };
    for (const Case c :
         {Case{HelpWarning::GuideMissing, "The User's Guide is not installed."},
          Case{HelpWarning::DefinitionMissing, "Reference to the external definition file"},
          Case{HelpWarning::TroubleshootingMissing, "Reference to the Troubleshooting Guide failed."}}) {
        QPointer<HelpWarningDialog> first = warnings.Show(c.reason, &owner);
        ASSERT_TRUE(first);
        EXPECT_EQ(warnings.Show(HelpWarning::GuideMissing, &owner), first.data())
            << "a second request raises it";
        // The label keeps the first reason's text even though the second request asked for
        // GuideMissing, and it must contain no carriage returns.
        const auto* text = first->Controls().Get<QLabel>(521);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text().startsWith(QString::fromLatin1(c.start))) << text->text().toStdString();
        EXPECT_FALSE(text->text().contains('\r'));
        EXPECT_EQ(first->windowTitle(), "Status Monitor");
        // accept closes the dialog and posted deletion destroys it. Once DeferredDelete events are
        // processed the QPointer is null, and the next case opens a fresh dialog.
        first->accept();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first) << "closed dialogs are gone";
    }
}

} // namespace
} // namespace tavo::statuswindow
