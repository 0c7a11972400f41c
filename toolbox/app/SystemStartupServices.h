/*
 * Binds StartupServices to the real system; the window hooks go to an owned DesktopWindows built
 * from the optional main-window runner.
 */
#pragma once

#include "toolbox/app/DesktopWindows.h"
#include "toolbox/app/StartupServices.h"

namespace tavo::toolbox {

// The start-up on this machine: its registry, string tables, print spooler and desktop.
class SystemStartupServices : public StartupServices {
public:
    // The runner is moved into DesktopWindows; by default it is an empty one.
    explicit SystemStartupServices(MainWindowRunner runMainWindow = {})
        : windows_(std::move(runMainWindow)) {}

    ResourceLanguage Language() const override;
    QString ProgramFolder() const override;
    QString InstanceFolder() const override;
    bool PlatformSupported() const override;
    std::optional<PrinterChoice> ResolvePrinterQueue(const QString& printerName) const override;
    std::unique_ptr<platform::Spooler> CreateSpooler() const override;
    NetworkPortLookup PortLookup(const platform::Spooler& spooler) const override;
    void ShowMessage(const ResourceLanguage& language, int textId) override;
    void Trace(const QString& line) override;
    // Returns the owned member, so the reference is valid only while this object lives.
    ToolBoxWindows& Windows() override { return windows_; }

private:
    DesktopWindows windows_;
};

} // namespace tavo::toolbox
