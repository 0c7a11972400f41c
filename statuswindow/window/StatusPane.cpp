#include "statuswindow/window/StatusPane.h"

#include "platform/messages/WindowMessages.h"

namespace tavo::statuswindow {

StatusPane::StatusPane(int paneId, PswWindowProcedure procedure, void* mainWindow, QWidget* parent)
    : QWidget(parent), paneId_(paneId), procedure_(procedure), mainWindow_(mainWindow),
      handle_(platform::RegisterWindowHandle(this)) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

StatusPane::~StatusPane() {
    platform::UnregisterWindowHandle(handle_);
}

StatusPane* paneOf(PswWindow window) {
    return qobject_cast<StatusPane*>(platform::WindowHandleTarget(window));
}

} // namespace tavo::statuswindow
