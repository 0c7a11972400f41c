#include "toolbox/app/SystemStartupServices.h"

#include "toolbox/app/InstanceGuard.h"
#include "toolbox/app/MessageBoxes.h"
#include "toolbox/app/StartupLog.h"

#include <QCoreApplication>

namespace tavo::toolbox {

ResourceLanguage SystemStartupServices::Language() const {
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
    Q_UNUSED(printerName);
    return std::nullopt;
}

std::unique_ptr<platform::Spooler> SystemStartupServices::CreateSpooler() const {
    return nullptr;
}

NetworkPortLookup SystemStartupServices::PortLookup(const platform::Spooler& spooler) const {
    Q_UNUSED(spooler);
    return {};
}

void SystemStartupServices::ShowMessage(const ResourceLanguage& language, int textId) {
    ShowToolBoxMessage(language, textId);
}

void SystemStartupServices::Trace(const QString& line) {
    TraceStartup(line);
}

} // namespace tavo::toolbox
