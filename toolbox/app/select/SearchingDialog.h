#pragma once

#include "platform/ui/ControlMap.h"

#include <QDialog>
#include <functional>

namespace tavo::toolbox {

// Shows a message box over a window: caption 7824 "Tool Box", warning icon, OK (the text by id).
using SelectMessage = std::function<void(QWidget* owner, int textId)>;

// "Searching for printer. Please wait." while the selection window's search runs. It has no buttons, ignores
// Enter, Escape and the close button, and ends only when the search tells it to.
class SearchingDialog : public QDialog {
    Q_OBJECT
public:
    SearchingDialog(const ui::TextSource& texts, SelectMessage message, QWidget* parent);

    // The search is over: accepted ends the dialog with OK, otherwise with Cancel.
    void Finish(bool accepted);
    // A USB printer was in use by another program during the search (8039).
    void ShowUsbBusy();

    const ui::ControlMap& Controls() const { return controls_; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ui::ControlMap controls_;
    SelectMessage message_;
    bool finishing_ = false;
};

} // namespace tavo::toolbox
