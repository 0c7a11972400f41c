#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace tavo::statuswindow {

// The position a window's per-printer user key keeps; (-1, -1) means not yet placed.
struct SavedPosition {
    int x = -1;
    int y = -1;
    bool isPlaced() const { return !(x == -1 && y == -1); }
};

// "Software\Tavo\Status Monitor\<printer name with each backslash as a comma>\PSW" (under HKCU).
QString printerUserKey(const QString& printerName);
QString printerPswKey(const QString& printerName);

// PSWPosX and PSWPosY of the printer's PSW key; both must be readable, else (-1, -1).
SavedPosition loadPosition(const QString& printerName);
bool savePosition(const QString& printerName, SavedPosition position);
// A printer was renamed: everything its user key holds (the position, the toner alert's memory) moves to the
// new name's key, and the current position is written there.
void movePrinterSettings(const QString& oldName, const QString& newName, SavedPosition position);

// One monitor: its whole area and the part windows may use.
struct Monitor {
    QRect geometry;
    QRect workArea;
};

// The strip of the window's frame that the title bar takes: the frame inset by the border, shortened on
// the right by the caption buttons.
QRect captionArea(const QRect& frame, int border, int captionHeight, int captionButtonsWidth);

// Moves a window (size kept) into a work area: right edge first, then left; bottom first, then top.
QRect clampInto(const QRect& frame, const QRect& workArea);

// Where a window goes so that its caption can be reached: with several monitors it stays where it is when
// the caption lies on one of them, else it is clamped into the work area of the nearest monitor; with one
// monitor it is clamped into the work area (or the screen) when the caption misses it.
QRect keepOnScreen(const QRect& frame, const QRect& caption, const QList<Monitor>& monitors);

// The frame centred on a work area.
QRect centredIn(const QRect& frame, const QRect& workArea);
// The frame in the bottom-right corner of a work area (an automatic pop-up).
QRect bottomRightOf(const QRect& frame, const QRect& workArea);

} // namespace tavo::statuswindow
