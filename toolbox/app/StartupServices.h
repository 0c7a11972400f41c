#pragma once

#include "platform/spooler/Spooler.h"
#include "toolbox/app/ResourceLanguage.h"
#include "toolbox/app/SpoolerBidiGuard.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QString>
#include <memory>
#include <optional>

namespace tavo::toolbox {

class ToolBoxApp;

// The windows the start-up runs. The real ones live with the widgets; tests put their own here.
class ToolBoxWindows {
public:
    virtual ~ToolBoxWindows() = default;

    // The printer selection window, modally; nullopt when it ends with Cancel.
    virtual std::optional<PrinterChoice> RunSelectPrinter(ToolBoxApp& app) = 0;
    // The main window for the chosen printer, modally.
    virtual void RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) = 0;
    // Brings forward this process's top-level window of that class and title; false when there is none.
    virtual bool BringWindowForward(const QString& windowClass, const QString& title) = 0;
    // Asks this process's main windows whether they serve that instance title; the one that does comes
    // forward.
    virtual bool AskMainWindows(const QString& instanceTitle) = 0;
};

// Everything the start-up takes from the system, so that the sequence itself can be run by tests.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    virtual ResourceLanguage Language() const = 0;
    virtual QString ProgramFolder() const = 0;
    virtual QString InstanceFolder() const = 0;
    virtual bool PlatformSupported() const = 0;
    virtual std::optional<PrinterChoice> ResolvePrinterQueue(const QString& printerName) const = 0;
    // nullptr when there is no print spooler to talk to.
    virtual std::unique_ptr<platform::Spooler> CreateSpooler() const = 0;
    virtual NetworkPortLookup PortLookup(const platform::Spooler& spooler) const = 0;
    // A start-up message box: caption 7824, warning icon, OK, no owner.
    virtual void ShowMessage(const ResourceLanguage& language, int textId) = 0;
    // One line of the start-up trace (see StartupLog).
    virtual void Trace(const QString& line) = 0;
    virtual ToolBoxWindows& Windows() = 0;
};

} // namespace tavo::toolbox
