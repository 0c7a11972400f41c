/*
 * Tests ReportList, a two-column tree of labels and values. FillReportList creates one row per
 * ReportRow with its label and initial value, sets the column widths from a delta, hides the
 * header, and places and sizes the list to its rows. SetReportValue then updates the row it finds
 * by label. Further tests cover link rows, which react to hover and press only after SetLinkMode,
 * the list's accessibility as a table, and the sizing of a one-column list.
 */
#include "toolbox/ui/utilities/ReportList.h"

#include "UiTestSupport.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using ui::test::App;

// Supplies the '--' shown for missing values and the four row labels; ids 1 to 4 serve as label
// ids in Rows.
ui::TextSource Texts() {
    return ui::test::FixedTexts(
        {{7793, "--"}, {1, "Service Tag"}, {2, "Model"}, {3, "Firmware"}, {4, "Memory"}});
}

// Each row pairs a label text id with an initial value text id; the last row starts with text 2,
// so its value cell reads 'Model'.
const ReportRow Rows[] = {{1, MissingValueTextId}, {2, MissingValueTextId}, {3, MissingValueTextId}, {4, 2}};

class ReportListTest : public ::testing::Test, protected ui::test::WithApp {
protected:
    void SetUp() override {
        App();
        window_.resize(400, 300);
        list_ = new ReportList(&window_);
        list_->setGeometry(10, 10, 300, 40);
        // x 20, y 30, column delta -20: the list lands at (20, 33), and its label column ends up
        // 40 pixels wider than the value column.
        ASSERT_TRUE(list_->FillReportList(Rows, 20, 30, -20, Texts()));
    }

    QWidget window_;
    ReportList* list_ = nullptr;
};

TEST_F(ReportListTest, FillShowsLabelsInitialValuesAndSizesToItsRows) {
    ASSERT_EQ(list_->topLevelItemCount(), 4);
    EXPECT_EQ(list_->topLevelItem(0)->text(0), QStringLiteral("Service Tag"));
    EXPECT_EQ(list_->topLevelItem(0)->text(1), QStringLiteral("--"));
    EXPECT_EQ(list_->topLevelItem(3)->text(1), QStringLiteral("Model")) << "the row's own initial value";
    EXPECT_EQ(list_->columnWidth(0) - list_->columnWidth(1), 40) << "delta -20: the label column is 40 wider";
    EXPECT_TRUE(list_->header()->isHidden());
    EXPECT_EQ(list_->pos(), QPoint(20, 33)) << "placed 3 pixels below the given y";

    window_.show();
    // No scroll range, and a height equal to ItemsSize, mean the list was sized to just its four
    // rows.
    EXPECT_EQ(list_->verticalScrollBar()->maximum(), 0) << "all rows visible without scrolling";
    EXPECT_EQ(list_->height(), list_->ItemsSize().height());
    const QRect lastRow = list_->visualItemRect(list_->topLevelItem(3));
    EXPECT_LE(lastRow.bottom(), list_->viewport()->height()) << "the last row is not cut off";
    // The last row's bottom lies within two pixels of the viewport's height.
    EXPECT_GE(lastRow.bottom(), list_->viewport()->height() - 2) << "and there is no empty space below it";

    ReportList placed(&window_);
    placed.move(5, 6);
    // -1 for both coordinates leaves the list's position unchanged.
    placed.FillReportList(Rows, -1, -1, 0, Texts());
    EXPECT_EQ(placed.pos(), QPoint(5, 6)) << "-1, -1 keeps the list where it is";
}

TEST_F(ReportListTest, SetReportValueFindsTheRowByLabelAndShowsMissingValues) {
    struct Case {
        const char* label;
        const char* value;
        bool blankIfEmpty;
        bool found;
        int row;
        const char* shown;
    };
    // Each case gives the label searched, the value set, blankIfEmpty, the expected result, the
    // row and the shown text; the last label only begins like a row label, so nothing is found and
    // no cell is checked.
    const Case cases[] = {
        {"Model", "P7315ex Color Laser", false, true, 1, "P7315ex Color Laser"},
        {"firmware", "", false, true, 2, "--"}, // label compared without regard to case; empty shows "--"
        {"Memory", "", true, true, 3, ""},      // unless the caller wants an empty cell
        {"Model Name", "x", false, false, -1, nullptr}, // whole text only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_->SetReportValue(QString::fromUtf8(c.label), QString::fromUtf8(c.value),
                                        c.blankIfEmpty, Texts()),
                  c.found)
            << c.label;
        if (c.row >= 0) {
            EXPECT_EQ(list_->topLevelItem(c.row)->text(1), QString::fromUtf8(c.shown)) << c.label;
        }
    }
}

// The pointer moving over the list, delivered to it directly (no real pointer offscreen).
void MoveTo(ReportList* list, QPoint position) {
    // The global position is mapped from the viewport, so the event agrees with a real move to
    // that point.
    QMouseEvent move(QEvent::MouseMove, position, list->viewport()->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
}

TEST_F(ReportListTest, LinkRowsInLinkModeOnly) {
    window_.show();
    // Row 1 ('Model') becomes a link row, but the list is not in link mode yet.
    list_->SetLinkRow(1, true);
    QSignalSpy pressed(list_, &ReportList::linkPressed);
    const QRect linkRow = list_->visualItemRect(list_->topLevelItem(1));
    const QRect plainRow = list_->visualItemRect(list_->topLevelItem(0));
    // Six pixels into the row lands on the start of the label text.
    const QPoint onLinkText(linkRow.left() + 6, linkRow.center().y());

    MoveTo(list_, onLinkText);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, onLinkText);
    EXPECT_FALSE(list_->Hovering()) << "a plain list has no links";
    EXPECT_EQ(pressed.count(), 0);

    // Once SetLinkMode has been given a value, hovering the link text sets the pointing-hand
    // cursor and Hovering reports true.
    list_->SetLinkMode(1207);
    MoveTo(list_, onLinkText);
    EXPECT_TRUE(list_->Hovering());
    EXPECT_EQ(list_->viewport()->cursor().shape(), Qt::PointingHandCursor);
    MoveTo(list_, QPoint(plainRow.left() + 6, plainRow.center().y()));
    EXPECT_FALSE(list_->Hovering()) << "a row that is not a link";
    EXPECT_EQ(list_->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Three pixels before the end of the label column is past the short text 'Model', so it no
    // longer counts as over the link.
    MoveTo(list_, QPoint(list_->columnWidth(0) - 3, linkRow.center().y()));
    EXPECT_FALSE(list_->Hovering()) << "past the end of the link's text";

    // Any press in the list reports the link message, then selects as usual.
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {},
                      QPoint(plainRow.left() + 6, plainRow.center().y()));
    ASSERT_EQ(pressed.count(), 1);
    // The signal carries the value given to SetLinkMode, 1207, though the press was on a plain
    // row, which then becomes current.
    EXPECT_EQ(pressed.front().front().toInt(), 1207);
    EXPECT_EQ(list_->currentItem(), list_->topLevelItem(0));
}

TEST_F(ReportListTest, RowsAndCellsAreAccessibleAsATable) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list_);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTableInterface* table = accessible->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 2);
    // cellAt(row, column): row 1, column 0 is the 'Model' label; after SetReportValue, the cell
    // beside it is named by the new value.
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Model"));
    list_->SetReportValue(QStringLiteral("Model"), QStringLiteral("P7315ex"), false, Texts());
    EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("P7315ex"));
    // The hidden header must not give the columns the names "1" and "2".
    for (int column = 0; column < 2; ++column)
        EXPECT_EQ(list_->model()->headerData(column, Qt::Horizontal).toString(), QString()) << column;
}

TEST(ReportList, OneColumnListsGetRoomForTheirText) {
    App();
    ReportList list;
    list.setColumnCount(1);
    list.setHeaderHidden(true);
    list.setColumnWidth(0, 120);
    new QTreeWidgetItem(&list, QStringList{QStringLiteral("Printer Information")});
    list.SizeToItems();
    // Expected width is the column width plus 5 plus the frame on both sides, e.g. 120 + 5 + 2 =
    // 127 with a one-pixel frame.
    EXPECT_EQ(list.width(), 120 + 5 + 2 * list.frameWidth());
}

} // namespace
} // namespace tavo::toolbox
