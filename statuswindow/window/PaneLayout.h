#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace tavo::statuswindow {

inline constexpr int BannerHeight = 57;
inline constexpr QSize PictureSize{225, 160};

// Which lower pane and which part of the status pane an advice mode shows.
enum class LowerPane { Message, Ordering, ErrorRecovery };

struct AdviceView {
    LowerPane lowerPane = LowerPane::Message;
    bool tonerGroup = true; // else the printer picture
};

// 0 nothing to advise, 1 toner change noted, 2 a toner still empty, 3 error, 4 error and toner change,
// 5 network printer without error, 6 network printer with error.
AdviceView adviceView(int adviceMode);

// What each part of the window shows on the selected tab.
struct PaneVisibility {
    bool statusPane = false;
    bool messagePane = false;
    bool orderingPane = false;
    bool orderingLink = false;
    bool errorRecoveryPane = false;
    bool consumablesPane = false;
    bool buttonBar = true;
    bool tonerGroup = false;
    bool picture = false;
    bool viewPrintQueue = false;      // shown and enabled
    bool orderSuppliesButton = false; // 135 on the consumables pane: shown and enabled
};

// connectionState 2 (a network port) hides the consumables pane's ordering button.
PaneVisibility paneVisibility(bool consumablesTab, int adviceMode, int connectionState);

// The window's parts in client coordinates.
struct WindowLayout {
    QRect tabControl; // in the tab host
    QRect statusPane; // in the tab host
    QRect lowerPane;
    QRect buttonBar;
    QRect consumablesPane;
    QRect tabHost; // in the main window
    QRect banner;
    QSize client; // the main window's client size
};

// W, H1 (status pane), H2 (lower pane of the advice mode), HB (button bar); tabFrame: what the tab control
// adds around its display area (left, top for the tab row, right, bottom).
WindowLayout computeLayout(int width, int statusHeight, int lowerHeight, int buttonHeight,
                           const QMargins& tabFrame);

// A control's rectangle when its pane is `extra` pixels wider than the template it was placed for: a growing
// control keeps its left edge and its right margin, a moving one its width and its right margin. A pane
// narrower than its template changes nothing.
QRect followPaneWidth(const QRect& placed, int extra, bool moves);

// The picture, 225 x 160, centred on the label's horizontal middle with its top on the label's top.
QRect pictureRect(const QRect& tonerLabel);

} // namespace tavo::statuswindow
