/*
 * Checks that ApplyControlFont sets a widget's underline, pixel size and weight and returns the
 * font it applied. It also checks that the widget is resized to its text only when asked, keeping
 * its position, and that a null widget yields a default QFont.
 */
#include "toolbox/ui/utilities/ControlFont.h"

#include "UiTestSupport.h"
#include "platform/ui/TextFit.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

TEST(ApplyControlFont, SetsUnderlineHeightAndWeightAndFitsWhenAsked) {
    ui::test::App();
    QWidget window;
    auto* title = new QLabel(QStringLiteral("Printer Information"), &window);
    title->setGeometry(5, 6, 20, 10);

    // The navigation pane's bold title: no underline, weight 700, no fit.
    const QFont bold = ApplyControlFont(title, false, 0, 700, false);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_FALSE(bold.underline());
    EXPECT_EQ(title->font(), bold);
    EXPECT_EQ(title->size(), QSize(20, 10)) << "no fit asked";

    // Underlined, 15 pixels, weight 400 and a fit requested: the label keeps its corner at (5, 6),
    // but its 20 by 10 size gives way to the extent of its text in the new font.
    const QFont link = ApplyControlFont(title, true, 15, 400, true);
    EXPECT_TRUE(link.underline());
    EXPECT_EQ(link.pixelSize(), 15);
    EXPECT_EQ(link.weight(), QFont::Normal);
    EXPECT_EQ(title->pos(), QPoint(5, 6));
    EXPECT_EQ(title->size(), ui::TextExtent(title)) << "fitted to its text in the new font";

    EXPECT_EQ(ApplyControlFont(nullptr, true, 10, 700, true), QFont());
}

} // namespace
} // namespace tavo::toolbox
