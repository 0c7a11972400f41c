/*
 * Builds a MainWindowSetup from the application's language, help path, instance title and
 * switched-queue count, creates the main window for the chosen printer and runs it modally.
 */
#include "toolbox/app/MainWindowRun.h"

#include "toolbox/app/ToolBoxApp.h"
#include "toolbox/ui/main/MainWindow.h"
#include "toolbox/ui/shell/KeyScript.h"
#include "toolbox/ui/shell/ModalRun.h"
#include "toolbox/ui/shell/StartupLog.h"

namespace tavo::toolbox {

void RunToolBoxMainWindow(ToolBoxApp& app, const PrinterChoice& choice, PageFactory pages) {
    MainWindowSetup setup;
    setup.pages = std::move(pages);
    setup.resources = PageResources::ForLanguage(app.Language().Language());
    if (!qEnvironmentVariableIsEmpty("TAVO_MESSAGE_LOG")) {
        // Messages are logged as the start-up logs its own; questions (exit, leave page) are answered OK.
        setup.resources.messageBox = [](QWidget*, int textId, int, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons) {
            if (icon != QMessageBox::Question)
                AppendLogLine("TAVO_MESSAGE_LOG", QString::number(textId));
            return QMessageBox::Ok;
        };
    }
    setup.helpFilePath = app.HelpFilePath();
    setup.instanceTitle = app.InstanceTitle();
    // The window learns only whether any queue was switched off, not how many.
    setup.queuesSwitched = app.QueuesSwitched() > 0;
    // Captures app by reference, which holds because the window lives only within this call.
    setup.setKeyboardTarget = [&app](QWidget* window) { app.SetKeyboardTarget(window); };
    MainWindow window(std::move(setup), choice.target, choice.type);
    // A window that failed to build is dropped without starting a key script or a modal loop.
    if (!window.Valid())
        return;
    StartKeyScript(window);
    RunModal(window);
}

} // namespace tavo::toolbox
