#pragma once

// Where the window's help, troubleshooting pages, user's guide and ordering program are: registry values
// under the driver key, the user's guide key and the reorder registration. Read when the window is made and
// again on first use while something is missing.

#include "statuswindow/links/SuppliesOrdering.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavo::platform {
class Registry;
}

namespace tavo::statuswindow {

struct LinkPaths {
    QString helpFolder;                         // HELPPATH of the driver key; file names go inside it
    QString printerModel;                       // PrinterModel of the driver key
    QString guidePath;                          // GUIDE_PATH under "Software\Tavo\Users Guide\<model>"
    std::optional<ReorderRegistration> reorder; // read once, when the window is made
};

// The machine key of the driver: "Software\Tavo\Status Monitor\Printers\<driver>".
QString DriverKey(const QByteArray& driverName);

// Reads every location; a value longer than a registry path may be counts as missing. Without a driver
// name only the reorder registration can be found.
LinkPaths ReadLinkPaths(const platform::Registry& localMachine, const QByteArray& driverName);

// Fills the help folder, model and guide that are still missing from a fresh read.
void CompleteLinkPaths(LinkPaths& paths, const LinkPaths& fresh);

} // namespace tavo::statuswindow
