#include "statuswindow/status/ManagerLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace tavo::statuswindow {
namespace {

template <typename Function> bool take(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

// The folder of the library this code is in.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&managerLibraryFileName), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

// The status manager installed beside this library, else whatever the loader finds by name (the loader's
// own search cannot be relied on to use this library's run path: an interposed dlopen changes the caller).
QString managerLibraryFileName() {
    const QString configured = qEnvironmentVariable("TAVO_QVSRM_LIBRARY");
    if (!configured.isEmpty())
        return configured;
    const QString besideUs = ownFolder() + QStringLiteral("/libQVSRM.so");
    return QFileInfo::exists(besideUs) ? besideUs : QStringLiteral("libQVSRM.so");
}

ManagerLibrary::~ManagerLibrary() {
    if (handle_)
        dlclose(handle_);
}

int ManagerLibrary::bind(const QString& fileName) {
    if (handle_)
        return bound_ ? 0 : 1;
    handle_ = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return 1;
    ManagerEntryPoints& e = entryPoints_;
    if (!take(handle_, "OpenManagerExW", e.OpenManagerExW))
        return 2;
    if (!take(handle_, "CloseManager", e.CloseManager))
        return 3;
    if (!take(handle_, "GetPrinterStatusW", e.GetPrinterStatusW))
        return 4;
    if (!take(handle_, "SetPrinterStatusDirectW", e.SetPrinterStatusDirectW))
        return 5;
    if (!take(handle_, "SetReqPrinterStatusMsgW", e.SetReqPrinterStatusMsgW))
        return 6;
    if (!take(handle_, "ResSetPrinterStatus", e.ResSetPrinterStatus))
        return 7;
    if (!take(handle_, "UpdatePrinterStatusW", e.UpdatePrinterStatusW))
        return 8;
    if (!take(handle_, "SetNotificationMsgW", e.SetNotificationMsgW))
        return 9;
    if (!take(handle_, "SetNotificationMsgExW", e.SetNotificationMsgExW))
        return 10;
    if (!take(handle_, "KillNotificationMsg", e.KillNotificationMsg))
        return 11;
    take(handle_, "RegSetValueHKLM", e.RegSetValueHKLM); // optional
    bound_ = true;
    return 0;
}

} // namespace tavo::statuswindow
