#pragma once

// The warning shown when the user's guide or the troubleshooting pages are missing. One at a time: a second
// request while it is open brings the open one to the front.

#include "platform/ui/ControlMap.h"
#include "statuswindow/links/HelpLocations.h"

#include <QDialog>
#include <QPointer>

class QLabel;

namespace tavo::statuswindow {

class HelpWarningDialog : public QDialog {
    Q_OBJECT

public:
    HelpWarningDialog(HelpWarning reason, ui::TextSource texts, QWidget* parent);

    const ui::ControlMap& Controls() const { return controls_; }

private:
    ui::ControlMap controls_;
};

// Opens the warning for the reason, or raises the one already open. Returns the dialog shown.
class HelpWarnings {
public:
    explicit HelpWarnings(ui::TextSource texts) : texts_(std::move(texts)) {}
    HelpWarningDialog* Show(HelpWarning reason, QWidget* parent);
    // Ends the open warning, if any (the window's tear-down).
    void Close();
    HelpWarningDialog* Open() const { return open_; }

private:
    ui::TextSource texts_;
    QPointer<HelpWarningDialog> open_;
};

} // namespace tavo::statuswindow
