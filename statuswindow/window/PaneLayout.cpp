/*
 * Pure functions with no state. They turn the advice mode and selected tab into which panes show,
 * and turn measured pane sizes into the window's rectangles.
 */
#include "statuswindow/window/PaneLayout.h"

namespace tavo::statuswindow {

AdviceView adviceView(int adviceMode) {
    // Modes 3, 4 and 6 show error recovery with the printer picture, and mode 2 shows ordering.
    // Every other value, including unknown ones, shows the message pane with the toner group.
    switch (adviceMode) {
    case 2:
        return {LowerPane::Ordering, true};
    case 3:
    case 4:
    case 6:
        return {LowerPane::ErrorRecovery, false};
    default:
        return {LowerPane::Message, true};
    }
}

PaneVisibility paneVisibility(bool consumablesTab, int adviceMode, int connectionState) {
    PaneVisibility v;
    // This is set before the tab check, so it holds on both tabs.
    v.orderSuppliesButton = connectionState != 2;
    if (consumablesTab) {
        // The consumables tab returns early: only that pane, the button bar (true by default) and
        // the order button setting apply.
        v.consumablesPane = true;
        return v;
    }
    v.statusPane = true;
    v.viewPrintQueue = true;
    const AdviceView advice = adviceView(adviceMode);
    v.messagePane = advice.lowerPane == LowerPane::Message;
    v.orderingPane = advice.lowerPane == LowerPane::Ordering;
    v.orderingLink = v.orderingPane;
    v.errorRecoveryPane = advice.lowerPane == LowerPane::ErrorRecovery;
    v.tonerGroup = advice.tonerGroup;
    v.picture = !advice.tonerGroup;
    return v;
}

WindowLayout computeLayout(int width, int statusHeight, int lowerHeight, int buttonHeight,
                           const QMargins& tabFrame) {
    WindowLayout layout;
    // Example: width 250, heights 146, 118 and 24, and a frame of 2, 24, 2, 2 give a 254 x 314 tab
    // control. The lower pane then starts at y 170 and the button bar at y 288, and the client is
    // 254 x 371 including the 57-pixel banner.
    const int display = statusHeight + lowerHeight + buttonHeight;
    const QSize tabSize(width + tabFrame.left() + tabFrame.right(),
                        display + tabFrame.top() + tabFrame.bottom());
    layout.tabControl = QRect(QPoint(0, 0), tabSize);
    const int left = tabFrame.left();
    const int top = tabFrame.top();
    layout.statusPane = QRect(left, top, width, statusHeight);
    layout.lowerPane = QRect(left, top + statusHeight, width, lowerHeight);
    layout.buttonBar = QRect(left, top + statusHeight + lowerHeight, width, buttonHeight);
    // The consumables pane covers the status and lower panes' area together.
    layout.consumablesPane = QRect(left, top, width, statusHeight + lowerHeight);
    layout.tabHost = QRect(QPoint(0, BannerHeight), tabSize);
    layout.banner = QRect(0, 0, tabSize.width(), BannerHeight);
    layout.client = QSize(tabSize.width(), tabSize.height() + BannerHeight);
    return layout;
}

QRect followPaneWidth(const QRect& placed, int extra, bool moves) {
    if (extra <= 0)
        return placed;
    // With extra 10, a rectangle at x 100 of width 50 either moves to x 110 or grows to width 60.
    return moves ? placed.translated(extra, 0) : placed.adjusted(0, 0, extra, 0);
}

QRect pictureRect(const QRect& tonerLabel) {
    // Integer division: a 232-wide label puts the picture 3 pixels in from the label's left edge.
    const int x = tonerLabel.left() + (tonerLabel.width() - PictureSize.width()) / 2;
    return QRect(QPoint(x, tonerLabel.top()), PictureSize);
}

} // namespace tavo::statuswindow
