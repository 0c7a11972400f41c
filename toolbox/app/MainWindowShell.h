#pragma once

#include "toolbox/app/AppConstants.h"

#include <QDialog>

namespace tavo::toolbox {

class ToolBoxApp;

// Placeholder for the main window: shows the chosen printer, answers the instance probe and is the keyboard
// target while it lives.
class MainWindowShell : public QDialog {
    Q_OBJECT
public:
    MainWindowShell(ToolBoxApp& app, const PrinterChoice& choice, QWidget* parent = nullptr);
    ~MainWindowShell() override;

protected:
    bool event(QEvent* event) override;

private:
    ToolBoxApp& app_;
};

} // namespace tavo::toolbox
