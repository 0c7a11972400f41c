#include "statuswindow/window/LinkPaths.h"

#include "platform/registry/Registry.h"

#include <QDir>

namespace tavo::statuswindow {
namespace {

// A REG_SZ of at most 520 bytes: 259 UTF-16 characters and the terminator.
QString pathValue(const platform::Registry& registry, const QString& key, const char* name) {
    const auto read = registry.ReadString(key, QString::fromLatin1(name));
    if (!read.ok() || (read.value.size() + 1) * 2 > RegistryPathMaxBytes)
        return {};
    return read.value;
}

} // namespace

QString DriverKey(const QByteArray& driverName) {
    return QStringLiteral("Software\\Tavo\\Status Monitor\\Printers\\") + QString::fromLocal8Bit(driverName);
}

LinkPaths ReadLinkPaths(const platform::Registry& localMachine, const QByteArray& driverName) {
    LinkPaths paths;
    paths.reorder = ReadReorderRegistration(localMachine);
    if (driverName.isEmpty())
        return paths;
    const QString driverKey = DriverKey(driverName);
    // A relative folder would be found from wherever the host runs: as good as no help installed.
    paths.helpFolder = pathValue(localMachine, driverKey, "HELPPATH");
    if (!QDir::isAbsolutePath(paths.helpFolder))
        paths.helpFolder.clear();
    paths.printerModel = pathValue(localMachine, driverKey, "PrinterModel");
    // The model names a key: a separator in it would reach another key.
    if (!paths.printerModel.isEmpty() && !paths.printerModel.contains(u'\\') &&
        !paths.printerModel.contains(u'/'))
        paths.guidePath = pathValue(
            localMachine, QStringLiteral("Software\\Tavo\\Users Guide\\") + paths.printerModel, "GUIDE_PATH");
    if (!QDir::isAbsolutePath(paths.guidePath))
        paths.guidePath.clear();
    return paths;
}

void CompleteLinkPaths(LinkPaths& paths, const LinkPaths& fresh) {
    for (auto [have, found] :
         {std::pair{&paths.helpFolder, &fresh.helpFolder},
          std::pair{&paths.printerModel, &fresh.printerModel}, std::pair{&paths.guidePath, &fresh.guidePath}})
        if (have->isEmpty())
            *have = *found;
}

} // namespace tavo::statuswindow
