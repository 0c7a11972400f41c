/*
 * A pane widget that registers itself under a window handle for its whole lifetime and, on each
 * resize, reflows its width-following controls by how much wider the pane is than its template.
 * The grow controls are handled before the move controls. Each follower's first geometry is
 * captured once, so repeated resizes always start from that place and never add up.
 */
#include "statuswindow/window/StatusPane.h"

#include "platform/messages/WindowMessages.h"
#include "platform/ui/DialogUnits.h"
#include "statuswindow/window/PaneLayout.h"
#include "statuswindow/window/PaneTemplates.h"

#include <QResizeEvent>

namespace tavo::statuswindow {

StatusPane::StatusPane(int paneId, PswWindowProcedure procedure, void* mainWindow, QWidget* parent)
    : QWidget(parent), paneId_(paneId), procedure_(procedure), mainWindow_(mainWindow),
      handle_(platform::RegisterWindowHandle(this)) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

// Unregisters the handle so that paneOf no longer resolves it to this pane once the pane is
// destroyed.
StatusPane::~StatusPane() {
    platform::UnregisterWindowHandle(handle_);
}

void StatusPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWidth();
}

void StatusPane::followWidth() {
    const ui::DialogTemplate& dialog = paneTemplate(paneId_);
    const WidthFollowers& followers = widthFollowers(paneId_);
    if (dialog.cx <= 0)
        return;
    // The builder sized the pane and placed its controls with the pane's font.
    const int templateWidth = ui::DialogUnits(font()).ToPixels(QSize(dialog.cx, dialog.cy)).width();
    // extra is how many pixels the pane is wider than its template: a pane laid out at 260 pixels
    // on a 200-pixel template gives 60. That number goes to followPaneWidth together with each
    // control's first geometry.
    const int extra = width() - templateWidth;
    const auto place = [this, extra](int id, bool moves) {
        QWidget* control = controls_.Find(id);
        if (!control)
            return;
        if (!placed_.contains(id))
            placed_.insert(id, control->geometry());
        control->setGeometry(followPaneWidth(placed_.value(id), extra, moves));
    };
    for (const int id : followers.grow)
        place(id, false);
    for (const int id : followers.move)
        place(id, true);
}

StatusPane* paneOf(PswWindow window) {
    return qobject_cast<StatusPane*>(platform::WindowHandleTarget(window));
}

} // namespace tavo::statuswindow
