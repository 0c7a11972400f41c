#pragma once

#include "toolbox/app/StartupServices.h"

class QWidget;

namespace tavo::toolbox {

// The real windows of the program, run on the desktop.
class DesktopWindows : public ToolBoxWindows {
public:
    std::optional<PrinterChoice> RunSelectPrinter(ToolBoxApp& app) override;
    void RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) override;
    bool BringWindowForward(const QString& windowClass, const QString& title) override;
    bool AskMainWindows(const QString& instanceTitle) override;
};

// Raises a window's last active modal child (or the window itself) and gives it the focus.
void BringToForeground(QWidget* window);

} // namespace tavo::toolbox
