#include "toolbox/app/MainWindowShell.h"

#include "toolbox/app/ToolBoxApp.h"
#include "toolbox/app/WindowMessage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavo::toolbox {

MainWindowShell::MainWindowShell(ToolBoxApp& app, const PrinterChoice& choice, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(MainWindowClass);
    setWindowTitle(JoinTitle(PrinterTitle, choice.target));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("%1 (type %2)").arg(choice.target, QString::number(choice.type)), this));
    app_.SetKeyboardTarget(this);
}

MainWindowShell::~MainWindowShell() {
    // Clears the target only if it is still this window, so a window registered after this one
    // stays set.
    if (app_.KeyboardTarget() == this) {
        app_.SetKeyboardTarget(nullptr);
    }
}

bool MainWindowShell::event(QEvent* event) {
    if (event->type() == WindowMessageEvent::EventType()) {
        auto* message = static_cast<WindowMessageEvent*>(event);
        // The result is 1 when the probed title equals this application's instance title ignoring
        // case, else 0; every other window message is consumed without a result.
        if (message->Message() == WmInstanceProbe) {
            message->SetResult(message->Text().compare(app_.InstanceTitle(), Qt::CaseInsensitive) == 0 ? 1
                                                                                                       : 0);
        }
        return true;
    }
    return QDialog::event(event);
}

} // namespace tavo::toolbox
