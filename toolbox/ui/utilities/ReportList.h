#pragma once

#include "platform/ui/ControlMap.h"

#include <QColor>
#include <QSet>
#include <QTreeWidget>
#include <span>

namespace tavo::toolbox {

// The text id of a missing value in report lists ("--").
inline constexpr int MissingValueTextId = 7793;

// A row of a two-column report list: its label text id and the text id of the value shown until one is read.
struct ReportRow {
    int labelTextId;
    int initialValueTextId;
};

// The report list of the Tool Box: rows of label and value cells with no tree, optional link rows, colours
// that follow the desktop palette, sizing to its items. Qt's item view gives it keyboard use and accessible
// rows and cells (a table with a row per item and a cell per column).
class ReportList : public QTreeWidget {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // Link mode: -1 = plain list. Anything else turns on link rows: their column-0 text is drawn blue
    // (0, 0, 255) and underlined, the pointer over it becomes a hand, and every left-button press in the list
    // emits linkPressed(mode) before it is handled as usual.
    void SetLinkMode(int mode);
    int LinkMode() const { return linkMode_; }
    void SetLinkRow(int row, bool link);
    bool IsLinkRow(int row) const;
    bool Hovering() const { return hovering_; }

    // Two columns, (client width / 2 - delta) and (client width / 2 + delta), no header; one row per entry
    // with the label and the initial value; then the list takes the size of all its rows and, unless x and y
    // are both -1, moves to (x, y + 3). False when texts is empty-handed (no rows).
    bool FillReportList(std::span<const ReportRow> rows, int x, int y, int delta,
                        const ui::TextSource& texts);
    // Sets column 1 of the row whose label equals labelText (whole text, ignoring case). An empty value shows
    // the "--" text unless blankIfEmpty. False when the row is missing.
    bool SetReportValue(const QString& labelText, const QString& value, bool blankIfEmpty,
                        const ui::TextSource& texts);

    // Resizes the list to show all its rows and columns without scrolling (plus 5 pixels of width for a
    // one-column list), keeping its position.
    void SizeToItems();
    QSize ItemsSize() const;

signals:
    void linkPressed(int linkMode);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool OverLinkText(const QPoint& pos) const;
    void ApplyPalette();

    int linkMode_ = -1;
    QSet<int> linkRows_;
    bool hovering_ = false;
};

} // namespace tavo::toolbox
