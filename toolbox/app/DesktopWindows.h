#pragma once

#include "toolbox/app/StartupServices.h"

#include <functional>

class QWidget;

namespace tavo::toolbox {

// Runs the main window for the chosen printer (it lives with the pages, above this library).
using MainWindowRunner = std::function<void(ToolBoxApp& app, const PrinterChoice& choice)>;

// The real windows of the program, run on the desktop.
class DesktopWindows : public ToolBoxWindows {
public:
    explicit DesktopWindows(MainWindowRunner runMainWindow = {}) : runMainWindow_(std::move(runMainWindow)) {}

    std::optional<PrinterChoice> RunSelectPrinter(ToolBoxApp& app) override;
    void RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) override;
    bool BringWindowForward(const QString& windowClass, const QString& title) override;
    bool AskMainWindows(const QString& instanceTitle) override;

private:
    MainWindowRunner runMainWindow_;
};

// Raises a window's last active modal child (or the window itself) and gives it the focus.
void BringToForeground(QWidget* window);

} // namespace tavo::toolbox
