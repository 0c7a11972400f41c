/*
 * A header-less, two-column list of label and value rows, with optional link rows. FillReportList
 * builds the rows from text ids, splits the client width around delta and sizes the widget to its
 * items; SetReportValue later finds a row by its label. Link rows are a set of row numbers. The
 * delegate draws them blue and underlined, and the mouse handlers use them for the hand cursor.
 * Link mode -1 turns links off; any other mode is the value linkPressed emits.
 */
#include "toolbox/ui/utilities/ReportList.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace tavo::toolbox {

namespace {

// Draws column 0 of link rows blue and underlined; everything else as the view would.
class LinkRowDelegate : public QStyledItemDelegate {
public:
    explicit LinkRowDelegate(ReportList* list) : QStyledItemDelegate(list), list_(list) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only column 0 is styled, and only while link mode is not -1.
        if (list_->LinkMode() != -1 && index.column() == 0 && list_->IsLinkRow(index.row())) {
            option->font.setUnderline(true);
            const QColor blue(0, 0, 255);
            option->palette.setColor(QPalette::Text, blue);
            // HighlightedText too, so a selected link row stays blue.
            option->palette.setColor(QPalette::HighlightedText, blue);
        }
    }

private:
    ReportList* list_;
};

} // namespace

ReportList::ReportList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new LinkRowDelegate(this));
    // Tracking on both widget and viewport delivers moves with no button held, which the hover
    // cursor needs.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    ApplyPalette();
}

void ReportList::SetLinkMode(int mode) {
    linkMode_ = mode;
    // Repaints so the delegate redraws the link rows under the new mode.
    viewport()->update();
}

// Rows are kept by number, not by item; setting the same row twice is harmless.
void ReportList::SetLinkRow(int row, bool link) {
    if (link)
        linkRows_.insert(row);
    else
        linkRows_.remove(row);
    viewport()->update();
}

bool ReportList::IsLinkRow(int row) const {
    return linkRows_.contains(row);
}

bool ReportList::FillReportList(std::span<const ReportRow> rows, int x, int y, int delta,
                                const ui::TextSource& texts) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnCount(2);
    header()->hide();
    // Hidden or not, the header names the columns for screen readers, which would otherwise say "1" and "2".
    setHeaderLabels({QString(), QString()});
    // The client width: the list's own width inside its frame, whether or not it has been shown yet.
    const int half = contentsRect().width() / 2;
    // Example: client width 300 and delta 20 give columns of 130 and 170; an odd width loses one
    // pixel to the integer division.
    setColumnWidth(0, half - delta);
    setColumnWidth(1, half + delta);
    setUpdatesEnabled(false);
    for (const ReportRow& row : rows) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, texts(row.labelTextId));
        item->setText(1, texts(row.initialValueTextId));
    }
    setUpdatesEnabled(true);
    SizeToItems();
    if (x != -1 || y != -1)
        move(x, y + 3);
    // False when no rows were given, though the columns are still set up.
    return !rows.empty();
}

bool ReportList::SetReportValue(const QString& labelText, const QString& value, bool blankIfEmpty,
                                const ui::TextSource& texts) {
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // Labels match case-insensitively and in full; only the first matching row is set.
        if (item->text(0).compare(labelText, Qt::CaseInsensitive) != 0)
            continue;
        // An empty value shows the MissingValueTextId text unless blankIfEmpty, which leaves the
        // cell empty.
        item->setText(1, !value.isEmpty() || blankIfEmpty ? value : texts(MissingValueTextId));
        return true;
    }
    return false;
}

QSize ReportList::ItemsSize() const {
    int width = 0;
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    int height = header()->isVisible() ? header()->sizeHint().height() : 0;
    for (int row = 0; row < topLevelItemCount(); ++row)
        height += qMax(rowHeight(indexFromItem(topLevelItem(row))), sizeHintForRow(row));
    const int frame = 2 * frameWidth();
    // A one-column list gets 5 extra pixels of width.
    if (columnCount() == 1)
        width += 5;
    return {width + frame, height + frame};
}

void ReportList::SizeToItems() {
    resize(ItemsSize());
}

bool ReportList::OverLinkText(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() != 0 || !IsLinkRow(index.row()))
        return false;
    QFont underlined = font();
    underlined.setUnderline(true);
    const QRect cell = visualRect(index);
    const int textWidth = QFontMetrics(underlined).horizontalAdvance(index.data().toString());
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The hot zone runs from the cell's left edge across the text plus a margin on each side, the
    // margin being the focus frame margin plus 1, so blank space right of the text is not a link.
    return pos.x() >= cell.left() && pos.x() <= cell.left() + margin + textWidth + margin;
}

void ReportList::mouseMoveEvent(QMouseEvent* event) {
    if (linkMode_ != -1) {
        hovering_ = OverLinkText(event->position().toPoint());
        viewport()->setCursor(hovering_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QTreeWidget::mouseMoveEvent(event);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    // Emitted for any left press while link mode is on, before the base handling.
    if (linkMode_ != -1 && event->button() == Qt::LeftButton)
        emit linkPressed(linkMode_);
    QTreeWidget::mousePressEvent(event);
}

void ReportList::leaveEvent(QEvent* event) {
    hovering_ = false;
    // Leaving the list gives the viewport back its default cursor.
    viewport()->unsetCursor();
    QTreeWidget::leaveEvent(event);
}

void ReportList::changeEvent(QEvent* event) {
    // Re-applied on palette changes so the cells follow the desktop's colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ApplyPalette();
    QTreeWidget::changeEvent(event);
}

void ReportList::ApplyPalette() {
    // Cells in the window text colour on the window background, following the desktop's colours.
    const QPalette desktop = QApplication::palette(this);
    QPalette own = palette();
    const QColor base = desktop.color(QPalette::Base);
    const QColor text = desktop.color(QPalette::Text);
    // setPalette sends a PaletteChange back to changeEvent; returning when the colours already
    // match stops that from applying them again.
    if (own.color(QPalette::Base) == base && own.color(QPalette::Text) == text)
        return;
    own.setColor(QPalette::Base, base);
    own.setColor(QPalette::Text, text);
    setPalette(own);
}

} // namespace tavo::toolbox
