/*
 * Exercises DialogBuilder, which turns a DialogTemplate of controls placed in dialog units into Qt
 * widgets under a parent and returns a ControlMap from control ids to widgets. The fixture builds
 * the Selection template once per test with a 12-pixel font and fitting off, so each widget's
 * geometry can be compared with its template units. The tests then check placement, widget kinds
 * and styles, radio grouping, accessible names, label buddies and tab order. Separate tests cover
 * per-kind and per-id factories, the id-list helpers that carry on past missing ids, and
 * WithoutMnemonic.
 */
#include "platform/ui/DialogBuilder.h"

#include "UiTestSupport.h"
#include "platform/ui/OwnerDrawWidget.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using test::App;
using test::FixedTexts;

// A window shaped like the printer selection: two radio groups, a labelled list, an edit with its label,
// buttons, an owner-drawn banner, a hidden and a disabled control.
const DialogTemplate Selection{
    131,
    260,
    200,
    10,
    {},
    9,
    {
        {821, ControlKind::Picture, 0, 0, 0, 260, 30, Style::FixedSize},
        {800, ControlKind::RadioButton, 11, 10, 40, 120, 10, Style::None, 1},
        {802, ControlKind::RadioButton, 12, 20, 52, 120, 10, Style::None, 2},
        {803, ControlKind::RadioButton, 13, 20, 64, 120, 10, Style::None, 2},
        {820, ControlKind::Static, 14, 20, 78, 60, 8},
        {806, ControlKind::Edit, 0, 84, 76, 100, 12},
        {801, ControlKind::RadioButton, 15, 10, 94, 120, 10, Style::None, 1},
        {807, ControlKind::Static, 16, 20, 106, 120, 8},
        {808, ControlKind::ListView, 0, 20, 116, 180, 40, Style::NoHeader},
        {830, ControlKind::ComboDropList, 0, 20, 160, 80, 60},
        {831, ControlKind::CheckBox, 17, 110, 160, 80, 10, Style::Disabled},
        {832, ControlKind::Edit, 0, 110, 172, 40, 12, Style::Password | Style::Hidden},
        {1, ControlKind::DefaultButton, 18, 150, 182, 50, 14},
        {2, ControlKind::PushButton, 19, 204, 182, 50, 14, Style::Bold},
    },
};

// Text 10 becomes the window title; the others are the captions whose ids appear in Selection's
// controls.
TextSource SelectionTexts() {
    return FixedTexts({{10, "Tool Box"},
                       {11, "&Network"},
                       {12, "From the &list"},
                       {13, "&Direct"},
                       {14, "&Address:"},
                       {15, "&USB"},
                       {16, "Found &printers:"},
                       {17, "Keep && share"},
                       {18, "OK"},
                       {19, "&Close"}});
}

class DialogBuilderTest : public ::testing::Test, protected test::WithApp {
protected:
    // The font is set before Build, so the DialogUnits the tests derive from font_ match the ones
    // used for placement. resizeParent sizes window_ from the template, and fitTexts false leaves
    // each control at its template size.
    void SetUp() override {
        App();
        font_.setFamily(QStringLiteral("DejaVu Sans"));
        font_.setPixelSize(12);
        builder_.SetFont(font_);
        controls_ = builder_.Build(Selection, &window_, {.resizeParent = true, .fitTexts = false});
    }

    QFont font_;
    DialogBuilder builder_{SelectionTexts()};
    QWidget window_;
    // Built controls keyed by template id, filled in SetUp.
    ControlMap controls_;
};

TEST_F(DialogBuilderTest, EveryControlIsPlacedFromItsDialogUnits) {
    const DialogUnits units(font_);
    // Each template rectangle (x, y, cx, cy) is converted to pixels with the same units and
    // compared with the widget.
    for (const ControlTemplate& control : Selection.controls) {
        QWidget* widget = controls_.Find(control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        EXPECT_EQ(ControlIdOf(widget), control.id);
        const QRect expected = units.ToPixels(QRect(control.x, control.y, control.cx, control.cy));
        EXPECT_EQ(widget->pos(), expected.topLeft()) << control.id;
        EXPECT_EQ(widget->width(), expected.width()) << control.id;
        // A drop-down combo's cy also covers its opened list, so only its width is compared here.
        if (control.kind != ControlKind::ComboDropList) {
            EXPECT_EQ(widget->height(), expected.height()) << control.id;
        }
    }
    // The closed combo is one line high, not the height of its drop-down list.
    EXPECT_LT(controls_.Find(830)->height(), units.ToPixelsY(60));
    EXPECT_EQ(window_.size(), units.ToPixels(QSize(260, 200)));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Tool Box"));
    // Ids come back in template order, one per control, starting with the picture at 821.
    EXPECT_EQ(controls_.Ids().front(), 821);
    EXPECT_EQ(controls_.Ids().size(), static_cast<qsizetype>(Selection.controls.size()));
}

TEST_F(DialogBuilderTest, KindsAndStylesBecomeTheRightWidgets) {
    EXPECT_NE(controls_.Get<OwnerDrawWidget>(821), nullptr);
    EXPECT_NE(controls_.Get<QTreeWidget>(808), nullptr);
    // NoHeader on a list view hides the tree's header.
    EXPECT_TRUE(controls_.Get<QTreeWidget>(808)->header()->isHidden());
    EXPECT_TRUE(controls_.Get<QPushButton>(1)->isDefault());
    EXPECT_FALSE(controls_.Get<QPushButton>(2)->isDefault());
    // Only the DefaultButton kind is default; a plain push button also has autoDefault off.
    EXPECT_FALSE(controls_.Get<QPushButton>(2)->autoDefault()) << "Enter must not press a plain button";
    EXPECT_TRUE(controls_.Get<QPushButton>(2)->font().bold());
    EXPECT_FALSE(controls_.Get<QCheckBox>(831)->isEnabled());
    EXPECT_TRUE(controls_.Get<QLineEdit>(832)->isHidden());
    EXPECT_EQ(controls_.Get<QLineEdit>(832)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(controls_.Get<QLabel>(820)->focusPolicy(), Qt::NoFocus);
    // A checkbox keeps the doubled ampersand in its text; only its accessible name collapses it.
    EXPECT_EQ(controls_.Get<QCheckBox>(831)->text(), QStringLiteral("Keep && share"));
    EXPECT_EQ(controls_.Get<QLabel>(820)->textFormat(), Qt::PlainText) << "a static is never read as markup";
    // Visibility is checked after show(), because isVisible is false for the children of a window
    // that is not shown.
    window_.show();
    EXPECT_TRUE(controls_.Find(806)->isVisible());
    EXPECT_FALSE(controls_.Find(832)->isVisible()) << "a hidden control stays hidden when its window shows";
}

TEST_F(DialogBuilderTest, RadioButtonsAreExclusiveByGroupNumberNotByParent) {
    // Selection puts 800 and 801 in group 1 and 802 and 803 in group 2, all under the same parent
    // window.
    auto* network = controls_.Get<QRadioButton>(800);
    auto* usb = controls_.Get<QRadioButton>(801);
    auto* list = controls_.Get<QRadioButton>(802);
    auto* direct = controls_.Get<QRadioButton>(803);
    network->setChecked(true);
    list->setChecked(true);
    EXPECT_TRUE(network->isChecked()) << "checking a radio of group 2 leaves group 1 alone";
    // Clicking direct unchecks list in its own group while network, in group 1, stays checked;
    // then usb unchecks network and leaves direct alone.
    direct->click();
    EXPECT_FALSE(list->isChecked());
    EXPECT_TRUE(network->isChecked());
    usb->click();
    EXPECT_FALSE(network->isChecked());
    EXPECT_TRUE(direct->isChecked());
    EXPECT_EQ(network->group(), usb->group());
    EXPECT_NE(network->group(), list->group());
}

TEST_F(DialogBuilderTest, AccessibleNamesComeFromTextsOrTheLabelBefore) {
    struct Name {
        int id;
        const char* name;
    };
    // A control is named by its own text with the mark removed, or, for an edit or a list, by the
    // text of the static just before it in the template.
    const Name names[] = {
        {800, "Network"},         // own text without the mnemonic mark
        {820, "Address:"},        // a label
        {806, "Address:"},        // an edit named by the label before it
        {808, "Found printers:"}, // a list named by its label
        {831, "Keep & share"},    // "&&" is one "&"
        {2, "Close"},
    };
    for (const Name& n : names)
        EXPECT_EQ(controls_.Find(n.id)->accessibleName(), QString::fromUtf8(n.name)) << n.id;
    // The combo 830 follows the list view 808, which is not a label, so it gets no name.
    EXPECT_TRUE(controls_.Find(830)->accessibleName().isEmpty())
        << "no label before the combo, no borrowed name";
}

TEST_F(DialogBuilderTest, LabelMnemonicsFocusTheControlAfterThem) {
    auto* address = controls_.Get<QLabel>(820);
    auto* printers = controls_.Get<QLabel>(807);
    EXPECT_EQ(address->buddy(), controls_.Find(806));
    // Label 807 comes just before list 808 in the template, and its buddy is that next control
    // that takes the focus.
    EXPECT_EQ(printers->buddy(), controls_.Find(808)) << "the next control that takes the focus";
    EXPECT_EQ(address->text(), QStringLiteral("&Address:")) << "with a buddy the mark stays a mnemonic";
}

TEST_F(DialogBuilderTest, TabOrderFollowsTheTemplate) {
    QList<int> order;
    QWidget* start = controls_.Find(800);
    QWidget* widget = start;
    // Walks the focus chain once round from radio 800, collecting the ids of controls that take
    // Tab focus; the cap of 50 ends the loop if the chain never returns to the start.
    do {
        if (ControlIdOf(widget) != 0 && (widget->focusPolicy() & Qt::TabFocus) != 0)
            order.append(ControlIdOf(widget));
        widget = widget->nextInFocusChain();
    } while (widget != start && order.size() < 50);
    // Template order without the picture 821 and the statics 820 and 807, which take no focus; the
    // disabled 831 and the hidden 832 are still in the chain.
    const QList<int> expected{800, 802, 803, 806, 801, 808, 830, 831, 832, 1, 2};
    EXPECT_EQ(order, expected);
}

TEST(DialogBuilder, FactoriesReplaceTheDefaultWidgets) {
    App();
    DialogBuilder builder(FixedTexts({{5, "Banner"}}));
    int made = 0;
    // The ListView kind factory counts its calls and returns a label in place of the tree.
    builder.SetKindFactory(ControlKind::ListView, [&](const ControlTemplate&, QWidget* parent) {
        ++made;
        return new QLabel(parent);
    });
    builder.SetControlFactory(7,
                              [](const ControlTemplate&, QWidget* parent) { return new QCheckBox(parent); });
    // Three controls: 6 and 7 are both list views, but 7 has its own factory; 8 is a picture
    // captioned by text 5.
    const DialogTemplate dialog{1,
                                100,
                                50,
                                0,
                                {},
                                9,
                                {{6, ControlKind::ListView, 0, 0, 0, 50, 20},
                                 {7, ControlKind::ListView, 0, 0, 20, 50, 20},
                                 {8, ControlKind::Picture, 5, 0, 40, 50, 10}}};
    QWidget window;
    const ControlMap controls = builder.Build(dialog, &window);
    EXPECT_NE(controls.Get<QLabel>(6), nullptr);
    EXPECT_NE(controls.Get<QCheckBox>(7), nullptr) << "a control's own factory comes before its kind's";
    // The kind factory ran for 6 only, because the factory for id 7 took precedence.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(controls.Get<OwnerDrawWidget>(8)->Caption(), QStringLiteral("Banner"));
    EXPECT_EQ(controls.Find(8)->accessibleName(), QStringLiteral("Banner"));
}

TEST_F(DialogBuilderTest, IdListHelpersReportMissingControlsAndStillDoTheRest) {
    // Each helper returns true only when every id was found, and still applies the change to the
    // ids it does find.
    EXPECT_TRUE(EnableControls(controls_, {802, 803, 806}, false));
    EXPECT_FALSE(controls_.Find(806)->isEnabled());
    // 999 is missing, so the result is false, yet 806, listed after it, is enabled again.
    EXPECT_FALSE(EnableControls(controls_, {802, 999, 806}, true));
    EXPECT_TRUE(controls_.Find(806)->isEnabled()) << "the control after the missing one";
    EXPECT_FALSE(ShowControls(controls_, {998, 808}, false));
    EXPECT_TRUE(controls_.Find(808)->isHidden());
    const TextSource texts = FixedTexts({{40, "&Refresh"}, {41, "Name:"}});
    // Pairs are control id to text id: 997 is missing, while 2 and 807 still get texts 40 and 41.
    EXPECT_FALSE(SetControlTexts(controls_, {{2, 40}, {997, 41}, {807, 41}}, texts));
    EXPECT_EQ(controls_.Get<QPushButton>(2)->text(), QStringLiteral("&Refresh"));
    EXPECT_EQ(controls_.Find(2)->accessibleName(), QStringLiteral("Refresh"));
    EXPECT_EQ(controls_.Get<QLabel>(807)->text(), QStringLiteral("Name:"));

    QWidget* edit = controls_.Find(806);
    // deleteLater followed by flushing DeferredDelete destroys the edit at once; the map then
    // returns null for its id, and the helper reports it missing.
    edit->deleteLater(); // a destroyed control is no longer found
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controls_.Find(806), nullptr);
    EXPECT_FALSE(EnableControls(controls_, {806}, true));
}

TEST(WithoutMnemonic, StripsMarksKeepsDoubledAmpersands) {
    // '&&&x' gives '&x': the first pair is one literal ampersand and the third mark is dropped; a
    // trailing lone '&' is dropped too.
    const std::pair<const char*, const char*> cases[] = {
        {"&Refresh", "Refresh"}, {"A && B", "A & B"}, {"&&&x", "&x"}, {"end&", "end"}, {"", ""},
        {"plain", "plain"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithoutMnemonic(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
} // namespace tavo::ui
