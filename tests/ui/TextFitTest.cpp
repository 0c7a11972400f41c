/*
 * Tests the text-fitting helpers. FitControlToText resizes one widget to its text, and
 * FitTemplateTexts grows the controls of a built template while moving their neighbours, the group
 * box around them and the window. FindClippedTexts lists the widgets whose text does not fit. The
 * template tests build with fitting off, confirm that texts are clipped, then fit and check the
 * geometry, using Overlapping to verify that no two controls ended up on top of each other.
 */
#include "platform/ui/TextFit.h"

#include "UiTestSupport.h"
#include "platform/ui/DialogBuilder.h"
#include "support/TextsFit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using test::App;
using test::FixedTexts;

// A fixed 12-pixel font, so text sizes match the QFontMetrics measured in the assertions.
QFont TestFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// Controls (not group boxes) whose rectangles overlap, as "a/b" pairs.
QStringList Overlapping(const DialogTemplate& dialog, const ControlMap& controls) {
    // Each unordered pair is checked once, since j starts after i; group boxes are skipped because
    // they enclose other controls.
    QStringList pairs;
    for (size_t i = 0; i < dialog.controls.size(); ++i)
        for (size_t j = i + 1; j < dialog.controls.size(); ++j) {
            const ControlTemplate& a = dialog.controls[i];
            const ControlTemplate& b = dialog.controls[j];
            if (a.kind == ControlKind::GroupBox || b.kind == ControlKind::GroupBox)
                continue;
            if (controls.Find(a.id)->geometry().intersects(controls.Find(b.id)->geometry()))
                pairs.append(QStringLiteral("%1/%2").arg(a.id).arg(b.id));
        }
    return pairs;
}

TEST(FitControlToText, ExactTakesTheTextsSizeGrowOnlyWidens) {
    App();
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Help"), &window);
    label->setFont(TestFont());
    label->setGeometry(10, 20, 200, 40);
    // Exact sets the size to the text's QFontMetrics size and keeps the top-left corner; it
    // returns true when the geometry changed, so a second call returns false.
    EXPECT_TRUE(FitControlToText(label, FitMode::Exact));
    EXPECT_EQ(label->pos(), QPoint(10, 20)) << "the position stays";
    EXPECT_EQ(label->size(), QFontMetrics(TestFont()).size(0, QStringLiteral("Help")));
    EXPECT_FALSE(FitControlToText(label, FitMode::Exact)) << "already fitted";

    auto* button = new QPushButton(QStringLiteral("&Restart printer to apply new settings"), &window);
    button->setFont(TestFont());
    button->setGeometry(0, 0, 40, 60);
    // Grow widens the 40-pixel button to fit its text but keeps its 60-pixel height.
    EXPECT_TRUE(FitControlToText(button, FitMode::Grow));
    EXPECT_GT(button->width(), 40);
    EXPECT_EQ(button->height(), 60) << "growing never shrinks";
    EXPECT_TRUE(FindClippedTexts(*button).empty());

    auto* empty = new QLabel(&window);
    // A label with no text has nothing to measure, so nothing changes.
    EXPECT_FALSE(FitControlToText(empty)) << "no text, nothing to fit";
}

// A crowded template: a wrapping label with a neighbour on its right and a button below, inside a group box;
// a narrow button with a neighbour; a fixed-size label that must be left alone.
const DialogTemplate Crowded{
    1,
    200,
    100,
    0,
    {},
    9,
    {
        {10, ControlKind::GroupBox, 1, 2, 2, 120, 60},
        {11, ControlKind::Static, 2, 6, 12, 50, 8},
        {12, ControlKind::Static, 3, 90, 12, 25, 8},
        {13, ControlKind::PushButton, 4, 6, 40, 40, 14},
        {14, ControlKind::PushButton, 5, 130, 70, 20, 14},
        {15, ControlKind::PushButton, 6, 155, 70, 40, 14},
        {16, ControlKind::Static, 7, 130, 90, 10, 8, Style::FixedSize | Style::NoWrap},
    },
};

// Text 2 is long enough to wrap in caption 11's 50 units, text 5 is too wide for button 14, and
// text 7 cannot fit label 16, which is FixedSize and NoWrap.
TextSource CrowdedTexts() {
    return FixedTexts({{1, "Group"},
                       {2, "A caption long enough that it has to wrap onto several lines here"},
                       {3, "Side"},
                       {4, "Below"},
                       {5, "&Apply New Settings"},
                       {6, "Next"},
                       {7, "Never grown"}});
}

TEST(FitTemplateTexts, GrowsWrapsAndPushesNeighboursAside) {
    App();
    DialogBuilder builder(CrowdedTexts());
    builder.SetFont(TestFont());
    QWidget window;
    // Built with fitting off, so the template's raw sizes remain and the clipping check below has
    // something to find.
    const ControlMap controls = builder.Build(Crowded, &window, {.resizeParent = true, .fitTexts = false});
    // Geometries are captured before fitting so that each can be compared after it.
    const auto geometry = [&](int id) { return controls.Find(id)->geometry(); };
    const QRect caption = geometry(11), side = geometry(12), below = geometry(13), group = geometry(10);
    const QRect apply = geometry(14), next = geometry(15), fixed = geometry(16);
    const QSize windowSize = window.size();
    ASSERT_FALSE(FindClippedTexts(window).empty())
        << "the template is too small for its texts before fitting";

    // Fitting works in place on the built widgets and the window; this template is expected to
    // give 2.
    EXPECT_EQ(FitTemplateTexts(Crowded, controls, &window), 2);

    // The caption took the room up to its neighbour, then more lines; everything below moved down by as much.
    const int taller = geometry(11).height() - caption.height();
    EXPECT_GT(geometry(11).width(), caption.width());
    // The caption widens only up to label 12 on its right and wraps for the rest.
    EXPECT_LT(geometry(11).right(), side.left());
    EXPECT_GT(taller, 0);
    EXPECT_EQ(geometry(12), side) << "the neighbour on the same line stays";
    EXPECT_EQ(geometry(13), below.translated(0, taller));
    EXPECT_EQ(geometry(10).height(), group.height() + taller) << "the group box around it stretches";
    EXPECT_EQ(geometry(14).top(), apply.top() + taller);
    EXPECT_EQ(window.height(), windowSize.height() + taller);

    // The narrow button widened and its right-hand neighbour moved aside, the window widening with it.
    EXPECT_GT(geometry(14).width(), apply.width());
    // Button 15 keeps its width but now starts past button 14's new right edge.
    EXPECT_GT(geometry(15).left(), geometry(14).right());
    EXPECT_EQ(geometry(15).width(), next.width());
    EXPECT_GT(window.width(), geometry(15).right());

    // The fixed-size label kept its size and is the only text still cut off.
    EXPECT_EQ(geometry(16).size(), fixed.size());
    // Label 16 is the only clipped text left, because FixedSize kept fitting from changing it.
    const std::vector<ClippedText> clipped = FindClippedTexts(window);
    ASSERT_EQ(clipped.size(), 1u) << DescribeClippedTexts(clipped).toStdString();
    EXPECT_EQ(clipped.front().controlId, 16);
    EXPECT_EQ(clipped.front().text, QStringLiteral("Never grown"));
    EXPECT_TRUE(Overlapping(Crowded, controls).isEmpty())
        << Overlapping(Crowded, controls).join(u' ').toStdString();
}

// The connection choice of the printer selection, sized the way its English texts need at most.
const DialogTemplate ConnectionChoice{
    131,
    290,
    150,
    7824,
    {},
    9,
    {
        {814, ControlKind::Static, 7865, 7, 6, 276, 8},
        {816, ControlKind::Static, 7866, 7, 18, 276, 16},
        {819, ControlKind::Static, 7867, 7, 40, 120, 8},
        {800, ControlKind::RadioButton, 7868, 14, 52, 90, 10, Style::None, 1},
        {802, ControlKind::RadioButton, 7869, 24, 64, 120, 10, Style::None, 2},
        {803, ControlKind::RadioButton, 7874, 24, 76, 140, 10, Style::None, 2},
        {806, ControlKind::Edit, 0, 170, 75, 110, 12},
        {801, ControlKind::RadioButton, 7875, 14, 92, 90, 10, Style::None, 1},
        {805, ControlKind::PushButton, 7873, 7, 110, 50, 14},
        {809, ControlKind::PushButton, 7879, 61, 110, 50, 14},
        {1, ControlKind::DefaultButton, 7000, 125, 130, 50, 14},
        {2, ControlKind::PushButton, 7880, 179, 130, 50, 14},
        {812, ControlKind::PushButton, 7881, 233, 130, 50, 14},
    },
};

TEST(FitTemplateTexts, NoTextIsCutOffInAnyLanguage) {
    App();
    int clippedBeforeFitting = 0;
    // For each language, the template is built twice with the same builder: once unfitted, to
    // count clipped texts, and once with the default options, which this test expects to fit each
    // text.
    for (const quint16 language : test::Languages) {
        const TextSource texts = test::ToolboxTexts(language);
        DialogBuilder builder(texts);
        {
            // The unfitted window lives only in this block, so its widgets are gone before the
            // fitted one is built.
            QWidget unfitted;
            builder.Build(ConnectionChoice, &unfitted, {.resizeParent = true, .fitTexts = false});
            clippedBeforeFitting += static_cast<int>(FindClippedTexts(unfitted).size());
        }
        QWidget window;
        const ControlMap controls = builder.Build(ConnectionChoice, &window);
        // Besides fitting, no two controls may overlap, and each must lie inside the window.
        EXPECT_TRUE(tavo::test::TextsFit(window)) << "language " << language;
        const QStringList overlaps = Overlapping(ConnectionChoice, controls);
        EXPECT_TRUE(overlaps.isEmpty())
            << "language " << language << ": " << overlaps.join(u' ').toStdString();
        for (const int id : controls.Ids())
            EXPECT_TRUE(window.rect().contains(controls.Find(id)->geometry()))
                << language << " control " << id;
    }
    // A nonzero count shows that the fitting, not the template's numbers alone, made the texts
    // fit.
    EXPECT_GT(clippedBeforeFitting, 0) << "the template's numbers alone are too small for some languages";
}

TEST(FindClippedTexts, SeesEveryKindOfTextControl) {
    App();
    QWidget window;
    window.setFont(TestFont());
    // Four controls too small for this text, one of each kind checked, plus a label that fits and
    // must not be reported.
    const QString longText = QStringLiteral("A text far too long for the control");
    auto* label = new QLabel(longText, &window);
    auto* wrapping = new QLabel(longText, &window);
    wrapping->setWordWrap(true);
    auto* button = new QPushButton(longText, &window);
    auto* group = new QGroupBox(longText, &window);
    auto* fitting = new QLabel(QStringLiteral("ok"), &window);
    label->setGeometry(0, 0, 30, 20);
    // 14 pixels leave room for about one line, so the wrapped text still does not fit.
    wrapping->setGeometry(0, 20, 60, 14); // wraps, but one line is not enough
    button->setGeometry(0, 40, 30, 20);
    group->setGeometry(0, 60, 30, 40);
    fitting->setGeometry(0, 100, 100, 20);
    const std::vector<ClippedText> clipped = FindClippedTexts(window);
    QStringList classes;
    for (const ClippedText& entry : clipped)
        classes.append(entry.className);
    // Entries come in creation order, and the 'ok' label is absent.
    EXPECT_EQ(classes, (QStringList{QStringLiteral("QLabel"), QStringLiteral("QLabel"),
                                    QStringLiteral("QPushButton"), QStringLiteral("QGroupBox")}));
    EXPECT_TRUE(DescribeClippedTexts(clipped).contains(longText));
}

TEST(FindClippedTexts, MeasuresRichTextAsShownNotItsMarkup) {
    App();
    QWidget window;
    window.setFont(TestFont());
    const QString words = QStringLiteral("Order Supplies Online");
    auto* rich = new QLabel(QStringLiteral("<b style=\"color:#ff0000\">%1</b>").arg(words), &window);
    // Wide enough for the bold words, far too narrow for the markup read as plain text.
    QFont bold = TestFont();
    bold.setBold(true);
    // The rectangle is the bold words' width and height plus 4 pixels each: enough for the
    // rendered text, while the raw markup measured as plain text would be far wider.
    rich->setGeometry(0, 0, QFontMetrics(bold).horizontalAdvance(words) + 4, QFontMetrics(bold).height() + 4);
    EXPECT_TRUE(FindClippedTexts(window).empty())
        << DescribeClippedTexts(FindClippedTexts(window)).toStdString();
    // Halving the width takes it below the bold words' advance, so the label is reported as
    // clipped.
    rich->resize(rich->width() / 2, rich->height());
    EXPECT_EQ(FindClippedTexts(window).size(), 1u) << "half as wide cuts the words off";
}

} // namespace
} // namespace tavo::ui
