/*
 * Chooses the spooler backend from the environment and supplies the base class's Jobs.
 */
#include "platform/spooler/CupsSpooler.h"
#include "platform/spooler/FileSpooler.h"
#include "platform/spooler/Spooler.h"

namespace tavo::platform {

std::unique_ptr<Spooler> CreateSystemSpooler() {
    const QString file = qEnvironmentVariable("TAVO_SPOOLER_FILE");
    // An unset or empty TAVO_SPOOLER_FILE selects CUPS.
    if (!file.isEmpty()) {
        return std::make_unique<FileSpooler>(file);
    }
    return std::make_unique<CupsSpooler>(CreateSystemUsbProvider());
}

std::optional<QList<SpoolerJob>> Spooler::Jobs(const QString& printerName) const {
    (void)printerName;
    // The default for backends that cannot list jobs: reported as not listable.
    return std::nullopt;
}

} // namespace tavo::platform
