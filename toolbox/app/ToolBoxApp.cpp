/*
 * Drives one start of the Tool Box: it checks the platform and start files, takes a printer from
 * the command line or the selection window, claims a per-printer instance guard, switches off
 * spooler bidi for that printer and runs the main window. All system access goes through
 * StartupServices. ExitCleanup, called by Run and again by the destructor, releases the guards and
 * restores bidi.
 */
#include "toolbox/app/ToolBoxApp.h"

#include "toolbox/app/CommandLine.h"
#include "toolbox/ui/shell/HelpPath.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tavo::toolbox {

ToolBoxApp::ToolBoxApp(StartupServices& services)
    : services_(services), driverName_(tavo::toolbox::DriverName),
      language_(std::make_unique<ResourceLanguage>(services.Language())) {
    // A keyboard filter is installed only when the running application is a ToolBoxApplication.
    if (auto* application = qobject_cast<ToolBoxApplication*>(QCoreApplication::instance())) {
        application->SetKeyboardFilter(&keyboardFilter_);
    }
}

ToolBoxApp::~ToolBoxApp() {
    // Does nothing when Run has already cleaned up.
    ExitCleanup();
    if (auto* application = qobject_cast<ToolBoxApplication*>(QCoreApplication::instance())) {
        application->SetKeyboardFilter(nullptr);
    }
}

int ToolBoxApp::Run(const QStringList& argumentsAfterProgram) {
    Start(argumentsAfterProgram);
    ExitCleanup();
    services_.Trace(QStringLiteral("exit"));
    // The exit code is 0 whatever happened during the start.
    return 0;
}

void ToolBoxApp::Start(const QStringList& argumentsAfterProgram) {
    // Each failed check shows its message and stops; a cancelled selection, a quit request or an
    // instance held elsewhere stops the start silently.
    if (!services_.PlatformSupported()) {
        ShowMessage(TextId::UnsupportedPlatform);
        return;
    }
    if (!CheckStartFiles()) {
        ShowMessage(TextId::MissingStartFile);
        return;
    }
    helpFilePath_ = tavo::toolbox::HelpFilePath(services_.ProgramFolder(), language_->Language());

    const std::optional<PrinterChoice> choice = ChoosePrinter(argumentsAfterProgram);
    // quitRequested_ is checked after each modal step because RequestQuit may arrive during one.
    if (!choice || quitRequested_) {
        return;
    }
    selectedType_ = choice->type;
    // The guard name is the printer title joined with the target, so each printer allows one
    // instance.
    if (!ClaimPrinterInstance(JoinTitle(PrinterTitle, choice->target))) {
        return;
    }
    RegisterDialogClass(MainWindowClass);
    if (!language_->LoadDialogTemplate(DialogId::MainWindow)) {
        ShowMessage(TextId::CannotStart);
        return;
    }
    RunMainWindow(*choice);
}

bool ToolBoxApp::CheckStartFiles() {
    const QFileInfo library(services_.ProgramFolder() + u'/' + NetworkSearchLibraryName);
    // A directory with the library's name does not count.
    return library.exists() && library.isFile();
}

std::optional<PrinterChoice> ToolBoxApp::ChoosePrinter(const QStringList& argumentsAfterProgram) {
    const std::optional<QString> printerName =
        PrinterNameFromCommandLine(JoinCommandLine(argumentsAfterProgram));
    if (!printerName) {
        return RunSelection();
    }
    std::optional<PrinterChoice> choice = services_.ResolvePrinterQueue(*printerName);
    // A printer named on the command line that resolves to no queue ends the start with
    // CannotStart.
    if (!choice) {
        ShowMessage(TextId::CannotStart);
    }
    return choice;
}

std::optional<PrinterChoice> ToolBoxApp::RunSelection() {
    selectionGuard_ = std::make_unique<InstanceGuard>(InstanceGuardPrefix + SelectPrinterWindowClass,
                                                      services_.InstanceFolder());
    const InstanceGuard::Claim claim = selectionGuard_->TryClaim();
    // Another process holds the selection: it is probed with our title so that it can come
    // forward, and this start ends.
    if (claim == InstanceGuard::Claim::HeldElsewhere) {
        const std::optional<bool> answer = selectionGuard_->Probe(SelectPrinterTitle());
        services_.Trace(
            QStringLiteral("already-running selection answered=%1").arg(answer.value_or(false) ? 1 : 0));
        selectionGuard_.reset();
        return std::nullopt;
    }
    // From here on, later starts that probe this guard are answered by AnswerSelectionProbe.
    selectionGuard_->SetProbeHandler([this](const QString& title) { return AnswerSelectionProbe(title); });

    RegisterDialogClass(SelectPrinterWindowClass);
    if (!language_->LoadDialogTemplate(DialogId::SelectPrinter)) {
        ShowMessage(TextId::CannotStart);
        return std::nullopt;
    }
    if (quitRequested_) {
        return std::nullopt;
    }
    services_.Trace(QStringLiteral("select-printer"));
    std::optional<PrinterChoice> choice = services_.Windows().RunSelectPrinter(*this);
    // The selection guard is released as soon as the window closes, before the printer guard is
    // claimed.
    selectionGuard_.reset();
    if (quitRequested_) {
        return std::nullopt;
    }
    return choice;
}

void ToolBoxApp::RunMainWindow(const PrinterChoice& choice) {
    spooler_ = services_.CreateSpooler();
    // Without a spooler no queue is switched and queuesSwitched_ keeps its earlier value.
    if (spooler_) {
        bidiGuard_ = std::make_unique<SpoolerBidiGuard>(*spooler_, services_.PortLookup(*spooler_));
        queuesSwitched_ = bidiGuard_->Suspend(choice.target, choice.type);
    }
    services_.Trace(QStringLiteral("bidi-suspended %1").arg(queuesSwitched_));
    // Queues already switched off are restored by ExitCleanup even when the start quits here.
    if (quitRequested_) {
        return;
    }
    services_.Trace(QStringLiteral("main-window %1 %2").arg(choice.target, QString::number(choice.type)));
    services_.Windows().RunMainWindow(*this, choice);
}

// Only tests the name for emptiness, and callers ignore the result.
bool ToolBoxApp::RegisterDialogClass(const QString& className) const {
    return !className.isEmpty();
}

bool ToolBoxApp::ClaimPrinterInstance(const QString& title) {
    instanceTitle_ = title;
    // Drops any earlier claim before trying the new title; instanceTitle_ is set even when the
    // claim is refused.
    printerGuard_.reset();
    auto guard = std::make_unique<InstanceGuard>(InstanceGuardPrefix + title, services_.InstanceFolder());
    switch (guard->TryClaim()) {
    case InstanceGuard::Claim::Claimed:
        guard->SetProbeHandler([this](const QString& asked) { return AnswerPrinterProbe(asked); });
        printerGuard_ = std::move(guard);
        return true;
    case InstanceGuard::Claim::Unavailable:
        // As with a guard that cannot be created at all, the program runs unguarded.
        return true;
    case InstanceGuard::Claim::HeldElsewhere:
        break;
    }
    // Held elsewhere: the holder is probed with the title, the answer is traced, and this start is
    // refused.
    const std::optional<bool> answer = guard->Probe(title);
    services_.Trace(QStringLiteral("already-running %1 answered=%2")
                        .arg(title, QString::number(answer.value_or(false) ? 1 : 0)));
    return false;
}

void ToolBoxApp::SetKeyboardTarget(QWidget* window) {
    keyboardFilter_.SetTarget(window);
}

QWidget* ToolBoxApp::KeyboardTarget() const {
    return keyboardFilter_.Target();
}

void ToolBoxApp::RequestQuit() {
    quitRequested_ = true;
    // Leaves every running modal loop; later ones return at once.
    QCoreApplication::exit(0);
}

void ToolBoxApp::ExitCleanup() {
    if (exited_) {
        return;
    }
    // exited_ makes cleanup run once; the bidi guard stays alive, so the Restore in its destructor
    // does nothing.
    exited_ = true;
    keyboardFilter_.SetTarget(nullptr);
    selectionGuard_.reset();
    printerGuard_.reset();
    if (bidiGuard_) {
        bidiGuard_->Restore();
        services_.Trace(QStringLiteral("bidi-restored %1").arg(bidiGuard_->SwitchedPrinters().size()));
    }
}

QString ToolBoxApp::SelectPrinterTitle() const {
    return JoinTitle(language_->LoadText(TextId::ToolBox), PrinterTitle);
}

void ToolBoxApp::ShowMessage(int textId) {
    services_.Trace(QStringLiteral("message %1").arg(textId));
    services_.ShowMessage(*language_, textId);
}

bool ToolBoxApp::AnswerSelectionProbe(const QString& title) {
    // The window is brought forward only when the title matches, ignoring case, and the answer is
    // true only if both succeed.
    const bool ours = title.compare(SelectPrinterTitle(), Qt::CaseInsensitive) == 0 &&
                      services_.Windows().BringWindowForward(SelectPrinterWindowClass, SelectPrinterTitle());
    services_.Trace(QStringLiteral("probe selection answered=%1").arg(ours ? 1 : 0));
    return ours;
}

bool ToolBoxApp::AnswerPrinterProbe(const QString& title) {
    const bool ours = services_.Windows().AskMainWindows(title);
    services_.Trace(QStringLiteral("probe %1 answered=%2").arg(title, QString::number(ours ? 1 : 0)));
    return ours;
}

} // namespace tavo::toolbox
