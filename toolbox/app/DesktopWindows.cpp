/*
 * Runs the program's desktop windows and finds its windows already on screen. The printer choice
 * comes from TAVO_SELECT_TARGET or from a modal select-printer dialog, and the main window is left
 * to the runner given at construction. A window that is found is brought forward through
 * BringToForeground, which prefers the modal popup active above it.
 */
#include "toolbox/app/DesktopWindows.h"

#include "toolbox/app/MessageBoxes.h"
#include "toolbox/app/ToolBoxApp.h"
#include "toolbox/app/select/PrinterChoicePreset.h"
#include "toolbox/app/select/SelectPrinterDialog.h"
#include "toolbox/ui/shell/ModalRun.h"
#include "toolbox/ui/shell/WindowMessage.h"

#include <QApplication>
#include <QWidget>

namespace tavo::toolbox {

namespace {

QWidget* LastActivePopup(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    // Walks up from the active modal widget; when the window is that modal or one of its
    // ancestors, the modal is raised instead, otherwise (no modal, or one owned elsewhere) the
    // window itself.
    for (QWidget* owner = modal; owner != nullptr; owner = owner->parentWidget()) {
        if (owner == window) {
            return modal;
        }
    }
    return window;
}

} // namespace

void BringToForeground(QWidget* window) {
    QWidget* popup = LastActivePopup(window);
    if (popup->isMinimized()) {
        popup->showNormal();
    }
    popup->raise();
    popup->activateWindow();
}

std::optional<PrinterChoice> DesktopWindows::RunSelectPrinter(ToolBoxApp& app) {
    // Runs without a person name their printer instead of choosing it.
    if (const auto preset = ParsePrinterChoice(qEnvironmentVariable("TAVO_SELECT_TARGET"))) {
        return preset;
    }
    const ResourceLanguage& language = app.Language();
    SelectPrinterSetup setup;
    // The lambdas hold the language by reference; the dialog runs modally and is destroyed before
    // this call returns, so they never outlive it.
    setup.texts = [&language](int textId) { return language.LoadText(textId); };
    setup.title = app.SelectPrinterTitle();
    setup.helpFilePath = app.HelpFilePath();
    setup.message = [&language](QWidget* owner, int textId) { ShowToolBoxMessage(language, textId, owner); };
    setup.searchingTemplatePresent = language.LoadDialogTemplate(DialogId::Searching);
    SelectPrinterDialog window(std::move(setup));
    if (RunModal(window) != QDialog::Accepted) {
        return std::nullopt;
    }
    return window.Choice();
}

void DesktopWindows::RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) {
    // Without a runner the call does nothing.
    if (runMainWindow_)
        runMainWindow_(app, choice);
}

bool DesktopWindows::BringWindowForward(const QString& windowClass, const QString& title) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The first visible top-level window whose object name equals the class and whose title
        // matches ignoring case is brought forward.
        if (window->isVisible() && window->objectName() == windowClass &&
            window->windowTitle().compare(title, Qt::CaseInsensitive) == 0) {
            BringToForeground(window);
            return true;
        }
    }
    return false;
}

bool DesktopWindows::AskMainWindows(const QString& instanceTitle) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->objectName().startsWith(MainWindowClass)) {
            continue;
        }
        WindowMessageEvent probe(WmInstanceProbe, 0, 0, instanceTitle);
        // sendEvent delivers synchronously, so the probe's result is set when it returns; the
        // first main window answering nonzero is brought forward and the search stops.
        QApplication::sendEvent(window, &probe);
        if (probe.Result() != 0) {
            BringToForeground(window);
            return true;
        }
    }
    return false;
}

} // namespace tavo::toolbox
