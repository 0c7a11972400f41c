#pragma once

#include "toolbox/app/InstanceGuard.h"
#include "toolbox/app/KeyboardFilter.h"
#include "toolbox/app/ResourceLanguage.h"
#include "toolbox/app/SpoolerBidiGuard.h"
#include "toolbox/app/StartupServices.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tavo::toolbox {

// The application object: one straight pass from the start-up checks through the printer choice and the main
// window to the shutdown, after which the process ends. The windows reach the application's state through it.
class ToolBoxApp {
public:
    explicit ToolBoxApp(StartupServices& services);
    ~ToolBoxApp();
    ToolBoxApp(const ToolBoxApp&) = delete;
    ToolBoxApp& operator=(const ToolBoxApp&) = delete;

    // Runs the whole program; answers the process exit code.
    int Run(const QStringList& argumentsAfterProgram);

    const QString& DriverName() const { return driverName_; }
    const ResourceLanguage& Language() const { return *language_; }
    const QString& HelpFilePath() const { return helpFilePath_; }
    const QString& InstanceTitle() const { return instanceTitle_; }
    int SelectedType() const { return selectedType_; }
    int QueuesSwitched() const { return queuesSwitched_; }

    // Window classes need no registration on Qt: a window is found by its object name.
    bool RegisterDialogClass(const QString& className) const;
    // Takes the per-printer guard for the title; false when another process serves that printer (it has been
    // asked to come forward).
    bool ClaimPrinterInstance(const QString& title);

    // The main window sets itself as keyboard target once it is initialised and clears it when it closes.
    void SetKeyboardTarget(QWidget* window);
    QWidget* KeyboardTarget() const;

    // Ends the running windows and goes to the shutdown (termination signals, end of the session).
    void RequestQuit();
    // The exit-time clean-up: guards released, spooler queues restored. Runs at most once.
    void ExitCleanup();

    // The title of the selection window, which a second start looks for.
    QString SelectPrinterTitle() const;

private:
    void Start(const QStringList& argumentsAfterProgram);
    bool CheckStartFiles();
    std::optional<PrinterChoice> ChoosePrinter(const QStringList& argumentsAfterProgram);
    std::optional<PrinterChoice> RunSelection();
    void RunMainWindow(const PrinterChoice& choice);
    void ShowMessage(int textId);
    bool AnswerSelectionProbe(const QString& title);
    bool AnswerPrinterProbe(const QString& title);

    StartupServices& services_;
    QString driverName_;
    std::unique_ptr<ResourceLanguage> language_;
    QString helpFilePath_;
    QString instanceTitle_;
    int selectedType_ = 0;
    int queuesSwitched_ = 0;
    std::unique_ptr<InstanceGuard> selectionGuard_;
    std::unique_ptr<InstanceGuard> printerGuard_;
    std::unique_ptr<platform::Spooler> spooler_;
    std::unique_ptr<SpoolerBidiGuard> bidiGuard_;
    KeyboardFilter keyboardFilter_;
    bool quitRequested_ = false;
    bool exited_ = false;
};

} // namespace tavo::toolbox
