// PageBase offscreen without a printer: creation, pixel scrolling, the Apply buttons and the table-driven
// helpers.
#include "PageTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace tavo::toolbox::testing {
namespace {

using Framework = PageTest;

// Each failing Create here must leave the page without a window: an unknown template id, a null
// context, and a program that lacks the template. The working Create is checked only after these,
// so the failures run on a page that never had a window.
TEST_F(Framework, CreationNeedsTheTemplateTheProgramAndAContext) {
    EXPECT_FALSE(page->Create(4711, pane, context.get())) << "a template the page does not have";
    EXPECT_FALSE(page->Create(TestTemplateId, pane, nullptr)) << "no context";
    // Every id except TestTemplateId is reported as present, so only the program-side check can
    // make the next Create fail.
    context->resources.hasTemplate = [](int id) { return id != TestTemplateId; };
    EXPECT_FALSE(page->Create(TestTemplateId, pane, context.get())) << "the program lacks the window";
    EXPECT_FALSE(page->HasWindow());
    // An empty function restores the resources' default answer, which lets the next Create
    // succeed.
    context->resources.hasTemplate = {};

    ASSERT_TRUE(page->Create(TestTemplateId, pane, context.get()));
    EXPECT_EQ(page->Context(), context.get());
    EXPECT_EQ(page->parentWidget(), pane);
    // A QPointer turns null once its widget is deleted, which is how the second Create below shows
    // that the first window's controls were destroyed.
    QPointer<QWidget> firstCombo = page->Controls().Find(TestControl::Language);
    ASSERT_TRUE(firstCombo);
    EXPECT_EQ(page->Controls().Get<QComboBox>(TestControl::Language)->currentText(), "English");
    EXPECT_EQ(page->Controls().Get<QPushButton>(PageControl::Apply)->text(), "&Apply New Settings");
    // Create leaves Apply disabled, so a freshly created page starts with no unapplied changes.
    EXPECT_FALSE(page->Controls().Find(PageControl::Apply)->isEnabled())
        << "disabled by the base initialisation";

    // Created again: a fresh window replaces the old one; what the page read stays in the object.
    page->serviceTag = "7PX3K2Q";
    // The second Create builds new controls and fills them from the page object, so the tag stored
    // on the object shows in the new label.
    ASSERT_TRUE(page->Create(TestTemplateId, pane, context.get()));
    EXPECT_FALSE(firstCombo) << "the old window's controls are gone";
    EXPECT_EQ(page->Controls().Get<QLabel>(TestControl::ServiceTag)->text(), "7PX3K2Q");
    // DestroyWindow removes the widgets, and Find then gives null, but fields already stored on
    // the page object survive.
    page->DestroyWindow();
    EXPECT_FALSE(page->HasWindow());
    EXPECT_EQ(page->Controls().Find(TestControl::Language), nullptr);
    EXPECT_EQ(page->serviceTag, "7PX3K2Q");
}

// The scroll bar is a control of the page like any other: named for assistive tools in the page's language.
TEST_F(Framework, TheScrollBarIsNamedInThePagesLanguage) {
    // Each case swaps in the texts of one language id and creates the page again, so the scroll
    // bar's accessible name is read in that language.
    const struct {
        quint16 language;
        const char* name;
    } cases[] = {{1033, "Page scroll bar"},
                 {1031, "Bildlaufleiste der Seite"},
                 {1036, "Barre de défilement de la page"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        context->resources.texts = PageResources::ForLanguage(c.language).texts;
        ASSERT_TRUE(page->Create(TestTemplateId, pane, context.get()));
        EXPECT_EQ(page->ScrollBar()->accessibleName(), QString::fromUtf8(c.name));
    }
}

// Each step starts where the previous one ended; max is the content height less the view height.
TEST_F(Framework, ScrollRequestsMoveTheContentByTheirSteps) {
    ShowPage(300);
    // With a 300-pixel view, max is the largest reachable position; every step below except Bottom
    // must stay under it.
    const int max = page->ContentHeight() - page->ViewHeight();
    ASSERT_GT(max, 100) << "the test page must be taller than its view";
    EXPECT_EQ(page->ViewHeight(), 300);
    EXPECT_TRUE(page->ScrollBar()->isEnabled());
    struct Step {
        const char* what;
        int code;
        int thumb;
        int position;
    };
    // Traced from 0: line down adds 10, page down adds 15 (10 to 25), line up takes 10 (25 to 15),
    // and page up stops at 0; the two thumb codes jump to their thumb value; code 8 leaves the
    // position at 7; Bottom goes to max, where further downward steps stay.
    const Step steps[] = {
        {"line up at the top does nothing", ScrollCode::LineUp, 0, 0},
        {"line down", ScrollCode::LineDown, 0, 10},
        {"page down", ScrollCode::PageDown, 0, 25},
        {"line up", ScrollCode::LineUp, 0, 15},
        {"page up, not past the top", ScrollCode::PageUp, 0, 0},
        {"thumb track", ScrollCode::ThumbTrack, 123, 123},
        {"thumb position", ScrollCode::ThumbPosition, 7, 7},
        {"end of scroll is ignored", 8, 0, 7},
        {"bottom", ScrollCode::Bottom, 0, max},
        {"line down at the bottom does nothing", ScrollCode::LineDown, 0, max},
        {"page down at the bottom does nothing", ScrollCode::PageDown, 0, max},
        {"top", ScrollCode::Top, 0, 0},
    };
    for (const Step& step : steps) {
        page->VScroll(step.code, step.thumb);
        EXPECT_EQ(page->ScrollPos(), step.position) << step.what;
        // The content widget is moved up by the scroll position, so its y is the negated position.
        EXPECT_EQ(page->Content()->y(), -step.position) << step.what << ": the content moved as far";
        EXPECT_EQ(page->ScrollBar()->sliderPosition(), step.position) << step.what;
    }
    // The last step of a line down is what is left, not a whole line.
    page->VScroll(ScrollCode::ThumbTrack, max - 4);
    // From max - 4, a line down moves only the 4 pixels that are left, ending exactly at max.
    page->VScroll(ScrollCode::LineDown);
    EXPECT_EQ(page->ScrollPos(), max);
}

TEST_F(Framework, AShortPageDoesNotScrollAndGrowingTheViewLeavesNoEmptyBand) {
    ShowPage(300);
    page->VScroll(ScrollCode::Bottom);
    const int bottom = page->ScrollPos();
    // Growing the view by 100 pixels while at the bottom lowers the position by 100. The content's
    // last row then stays on the view's last row instead of leaving an empty band below.
    page->resize(page->width(), 400);
    EXPECT_EQ(page->ScrollPos(), bottom - 100);
    EXPECT_EQ(page->Content()->y() + page->ContentHeight(), page->ViewHeight())
        << "content ends at the view's end";

    // A view 50 pixels taller than the content leaves nothing to scroll: the position drops to 0,
    // and the bar is disabled but still shown.
    page->resize(page->width(), page->ContentHeight() + 50);
    EXPECT_EQ(page->ScrollPos(), 0);
    EXPECT_FALSE(page->ScrollBar()->isEnabled()) << "disabled, not hidden";
    EXPECT_TRUE(page->ScrollBar()->isVisible());
    // None of these codes may move a page that has nothing to scroll, whichever direction it asks
    // for.
    for (const int code :
         {ScrollCode::LineDown, ScrollCode::PageDown, ScrollCode::Bottom, ScrollCode::LineUp}) {
        page->VScroll(code);
        EXPECT_EQ(page->ScrollPos(), 0) << "code " << code;
    }
}

TEST_F(Framework, OneWheelNotchOfAnySizeScrollsOneLine) {
    ShowPage(300);
    const QPoint inside(20, 20);
    struct Notch {
        int delta;
        int position;
    };
    // Traced from 0: -120 scrolls down one 10-pixel line to 10, -1 also scrolls one line to 20,
    // and -960 scrolls only to 30 rather than eight lines. Then 120 goes back up to 20, and 5000
    // goes up to 10. Only the sign of a delta counts.
    const Notch notches[] = {{-120, 10}, {-1, 20}, {-960, 30}, {120, 20}, {5000, 10}};
    for (const Notch& notch : notches) {
        QWheelEvent wheel(inside, page->mapToGlobal(inside), {}, {0, notch.delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &wheel);
        // The position is polled through the event loop for up to 10 seconds instead of being read
        // right after sendEvent.
        ASSERT_TRUE(ProcessUntil([&] { return page->ScrollPos() == notch.position; }, 10000))
            << "delta " << notch.delta << " left the page at " << page->ScrollPos();
    }
}

TEST_F(Framework, TheFocusedControlIsScrolledIntoViewByExactlyTheOverlap) {
    ShowPage(300);
    // Keyboard focus only sticks in an active window, so the test stops if activation fails.
    ASSERT_TRUE(ActivateMainWindow());
    QWidget* bottom = page->Controls().Find(TestControl::Bottom);
    bottom->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bottom);
    // The overlap is how far the control's bottom edge lies below the view's last visible row,
    // ViewHeight - 1. Scrolling by exactly this much puts that edge on the last row.
    const int overlap =
        page->Content()->mapTo(page, bottom->geometry().bottomLeft()).y() - (page->ViewHeight() - 1);
    ASSERT_GT(overlap, 0);
    PostPageMessage(page, PageMessage::ScrollToFocus);
    // ScrollToFocus is posted, so the scroll happens inside the event loop; the wait ends when the
    // position leaves 0.
    ASSERT_TRUE(ProcessUntil([&] { return page->ScrollPos() != 0; }, 10000));
    EXPECT_EQ(page->ScrollPos(), overlap);

    // Back up: the control above the view comes down to the view's top.
    QWidget* language = page->Controls().Find(TestControl::Language);
    language->setFocus();
    // After the first scroll, Language sits above the view, so its top y in page coordinates is
    // negative. Adding it to overlap gives the position that brings that top to row 0.
    const int above = page->Content()->mapTo(page, language->geometry().topLeft()).y();
    PostPageMessage(page, PageMessage::ScrollToFocus);
    ASSERT_TRUE(ProcessUntil([&] { return page->ScrollPos() != overlap; }, 10000));
    EXPECT_EQ(page->ScrollPos(), overlap + above);
}

TEST_F(Framework, KeyboardScrollingByVirtualKey) {
    ShowPage(300);
    ASSERT_TRUE(ActivateMainWindow());
    page->Controls().Find(TestControl::Asset)->setFocus();
    const int max = page->ContentHeight() - page->ViewHeight();
    struct Key {
        qintptr virtualKey;
        int position;
    };
    // Traced from 0 with a page step of 15: PageDown goes to 15, End to max, PageUp to max - 15
    // and Home to 0. A key that is not one of the ScrollKey values leaves the position at 0.
    const Key keys[] = {{ScrollKey::PageDown, 15},
                        {ScrollKey::End, max},
                        {ScrollKey::PageUp, max - 15},
                        {ScrollKey::Home, 0},
                        {0x26, 0}};
    for (const Key& key : keys) {
        // Each scroll key is followed by a second, different key, which must not disturb the
        // position just reached. Events are processed twice before the position is read.
        PostPageMessage(page, PageMessage::KeyScroll, 0, key.virtualKey);
        PostPageMessage(page, PageMessage::KeyScroll, 0, 0x0D); // ignored: another key
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(page->ScrollPos(), key.position) << "key " << key.virtualKey;
    }
    // Only while the focus is on the page.
    page->Controls().Find(TestControl::Asset)->clearFocus();
    // With the focus cleared from the page's control, even End leaves the position at 0.
    PostPageMessage(page, PageMessage::KeyScroll, 0, ScrollKey::End);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(page->ScrollPos(), 0);
}

TEST_F(Framework, EscapeAsksTheMainWindowAndABackgroundClickFocusesTheSink) {
    ShowPage(300);
    // RecordingMainWindow counts each close event and ignores it. One Escape in a page control
    // therefore shows as one close request, and the window stays open for the rest of the test.
    QTest::keyClick(page->Controls().Find(TestControl::Asset), Qt::Key_Escape);
    ASSERT_TRUE(ProcessUntil([&] { return mainWindow->closeRequests == 1; }, 10000));

    QWidget* asset = page->Controls().Find(TestControl::Asset);
    asset->setFocus();
    // The click lands on the content background at (600, 250), with no control under it, and moves
    // the focus from Asset to the page's focus sink.
    QTest::mouseClick(page->Content(), Qt::LeftButton, {}, QPoint(600, 250));
    EXPECT_EQ(QApplication::focusWidget(), page->Controls().Find(PageControl::FocusSink));
}

TEST_F(Framework, ApplyButtonsFollowTheChangedStateAndGiveTheFocusAway) {
    ShowPage(300);
    ASSERT_TRUE(ActivateMainWindow());
    const ui::ControlMap& controls = page->Controls();
    // A change in a setting control enables them.
    QTest::keyClicks(controls.Find(TestControl::Asset), "A1");
    // Typing into a setting control counts as a change: both Apply and Restart are enabled, and
    // the page reports unapplied changes.
    EXPECT_TRUE(controls.Find(PageControl::Apply)->isEnabled());
    EXPECT_TRUE(controls.Find(PageControl::Restart)->isEnabled());
    EXPECT_TRUE(page->HasUnappliedChanges());

    struct Case {
        const char* what;
        int focused;
        bool bottomUsable;
        int focusAfter;
    };
    // Each case gives a button both focus and default status, then disables the buttons. The focus
    // moves forward to Report, or back to Http when Report and Bottom are both disabled.
    const Case cases[] = {
        {"Apply: the next control that can take it", PageControl::Apply, true, TestControl::Report},
        {"Restart: the next control", PageControl::Restart, true, TestControl::Report},
        {"no usable control after: the previous one", PageControl::Restart, false, TestControl::Http},
    };
    for (const Case& c : cases) {
        // The buttons are re-enabled first, because the previous case left them disabled and a
        // disabled button cannot take the focus.
        page->EnableApplyButtons(true);
        controls.Find(TestControl::Report)->setEnabled(c.bottomUsable);
        controls.Find(TestControl::Bottom)->setEnabled(c.bottomUsable);
        auto* button = controls.Get<QPushButton>(c.focused);
        button->setDefault(true);
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button) << c.what;
        page->EnableApplyButtons(false);
        EXPECT_FALSE(button->isEnabled()) << c.what;
        EXPECT_FALSE(button->isDefault()) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), controls.Find(c.focusAfter)) << c.what;
    }

    // Enabling a list of controls never enables the Apply and Restart buttons; disabling does disable them.
    const int listed[] = {TestControl::Asset, PageControl::Apply, PageControl::Restart, 4711};
    // 4711 names no control, so the call returns false, yet the controls that were found are still
    // handled, as the Asset checks show.
    EXPECT_FALSE(page->EnableControls(listed, true)) << "4711 is missing";
    EXPECT_FALSE(controls.Find(PageControl::Apply)->isEnabled());
    EXPECT_FALSE(controls.Find(PageControl::Restart)->isEnabled());
    EXPECT_TRUE(controls.Find(TestControl::Asset)->isEnabled());
    // Apply is enabled before the disabling call, to show that EnableControls does disable it.
    page->EnableApplyButtons(true);
    EXPECT_FALSE(page->EnableControls(listed, false));
    EXPECT_FALSE(controls.Find(PageControl::Apply)->isEnabled());
    EXPECT_FALSE(controls.Find(TestControl::Asset)->isEnabled());
}

TEST_F(Framework, LeavingWithUnappliedChangesAsks) {
    ShowPage(300);
    // While Apply is disabled there is nothing to lose, so no message box is shown.
    EXPECT_TRUE(page->ConfirmLeave()) << "nothing changed: no question";
    EXPECT_TRUE(boxes.empty());
    page->EnableApplyButtons(true);
    // Cancel keeps the page and its changes, and Ok leaves and drops them. Each question is
    // recorded under the CancelChanges text id.
    boxAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(page->ConfirmLeave());
    EXPECT_TRUE(page->HasUnappliedChanges());
    boxAnswer = QMessageBox::Ok;
    EXPECT_TRUE(page->ConfirmLeave());
    EXPECT_FALSE(page->HasUnappliedChanges());
    EXPECT_EQ(boxes, (std::vector<int>{PageTextId::CancelChanges, PageTextId::CancelChanges}));
}

TEST_F(Framework, ControlTextsAndVisibilityByTable) {
    ShowPage(300);
    const ui::ControlMap& controls = page->Controls();
    // Each row holds a control id, a text id and a flag. The first row sets a label's text and,
    // with the flag set, sizes the label to that text. Text id -1 empties control 1200, 4711 is
    // missing, and the Http row gives the button its text.
    const ControlTextRow rows[] = {{TestControl::ServiceTag, 7029, true},
                                   {1200, -1, false},
                                   {4711, 7000, false},
                                   {TestControl::Http, 7751}};
    // The missing control makes the call return false, while the other rows are still applied.
    EXPECT_FALSE(page->SetControlTexts(rows)) << "4711 is missing";
    auto* tag = controls.Get<QLabel>(TestControl::ServiceTag);
    EXPECT_EQ(tag->text(), "Tavo Service Tag Number");
    // The fitted label is 15 pixels wider than its text measured with mnemonics, and 4 pixels
    // taller than one line of its font.
    EXPECT_EQ(tag->width(), tag->fontMetrics().size(Qt::TextShowMnemonic, tag->text()).width() + 15);
    EXPECT_EQ(tag->height(), tag->fontMetrics().height() + 4);
    EXPECT_EQ(controls.Get<QLabel>(1200)->text(), "");
    EXPECT_EQ(controls.Get<QAbstractButton>(TestControl::Http)->text(), "Disable");

    const int shown[] = {TestControl::Asset, TestControl::Http};
    // Both listed controls exist, so each call returns true; isVisibleTo judges visibility
    // relative to the page itself.
    EXPECT_TRUE(page->ShowControls(shown, false));
    EXPECT_FALSE(controls.Find(TestControl::Asset)->isVisibleTo(page));
    EXPECT_TRUE(page->ShowControls(shown, true));
    EXPECT_TRUE(controls.Find(TestControl::Http)->isVisibleTo(page));
}

} // namespace
} // namespace tavo::toolbox::testing
