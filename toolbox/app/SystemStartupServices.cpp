/*
 * Implements each StartupServices hook with this machine's facilities: a registry-backed language,
 * the application folder, the instance guard folder, queue resolution, the system spooler, port
 * lookups, message boxes and the start-up trace.
 */
#include "toolbox/app/SystemStartupServices.h"

#include "toolbox/app/InstanceGuard.h"
#include "toolbox/app/MessageBoxes.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/ui/shell/StartupLog.h"

#include <QCoreApplication>

namespace tavo::toolbox {

ResourceLanguage SystemStartupServices::Language() const {
    // Builds a fresh ResourceLanguage on each call, so the system locale and registry are read
    // again every time.
    return ResourceLanguage();
}

QString SystemStartupServices::ProgramFolder() const {
    return QCoreApplication::applicationDirPath();
}

QString SystemStartupServices::InstanceFolder() const {
    return InstanceGuard::DefaultFolder();
}

bool SystemStartupServices::PlatformSupported() const {
    // Every Linux this builds on is supported; the check stays for the platforms where it is not.
    return true;
}

std::optional<PrinterChoice> SystemStartupServices::ResolvePrinterQueue(const QString& printerName) const {
    // Only the target and type of the resolved queue are kept.
    const std::optional<PrinterQueueTarget> queue = tavo::toolbox::ResolvePrinterQueue(printerName);
    if (!queue) {
        return std::nullopt;
    }
    return PrinterChoice{queue->target, queue->type};
}

std::unique_ptr<platform::Spooler> SystemStartupServices::CreateSpooler() const {
    return platform::CreateSystemSpooler();
}

NetworkPortLookup SystemStartupServices::PortLookup(const platform::Spooler& spooler) const {
    // Both lookups keep a reference to spooler, so they must not be used after that spooler is
    // destroyed.
    return {
        [&spooler](const QString& name) { return ResolveHostNumeric(name, spooler); },
        [&spooler](const QString& portName) { return ResolveWsdPortHost(portName, spooler); },
    };
}

void SystemStartupServices::ShowMessage(const ResourceLanguage& language, int textId) {
    ShowToolBoxMessage(language, textId);
}

void SystemStartupServices::Trace(const QString& line) {
    TraceStartup(line);
}

} // namespace tavo::toolbox
