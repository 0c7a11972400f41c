/*
 * Binds the status-window library at run time with dlopen and dlsym, then creates one window per
 * printer through its initialize export and tears them down through destroy. load must succeed
 * before createWindows or destroyWindows run, because they call the pointers without checking
 * them.
 */
#include "StatusHost.h"

#include "platform/AnsiCodec.h"

#include <dlfcn.h>

namespace statushost {

QString StatusWindowLibrary::load(const QString& programFolder) {
    // The library is first looked up beside the program, then by name through the loader's search
    // path. RTLD_NOW resolves every symbol at load, so missing dependencies fail here.
    void* handle =
        dlopen((programFolder + QStringLiteral("/libWKP8RSZ.so")).toLocal8Bit().constData(), RTLD_NOW);
    if (!handle)
        handle = dlopen("libWKP8RSZ.so", RTLD_NOW);
    if (!handle)
        return QStringLiteral("cannot load libWKP8RSZ.so: %1").arg(QString::fromLocal8Bit(dlerror()));
    initialize = reinterpret_cast<decltype(initialize)>(dlsym(handle, "InitializeStatusWindowEx"));
    display = reinterpret_cast<decltype(display)>(dlsym(handle, "DisplayStatusWindow"));
    close = reinterpret_cast<decltype(close)>(dlsym(handle, "CloseStatusWindow"));
    destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "DestroyStatusWindow"));
    // All four exports are required, and any one missing makes load fail.
    if (!initialize || !display || !close || !destroy)
        return QStringLiteral("libWKP8RSZ.so lacks an entry point");
    return {};
}

QList<HostedWindow> createWindows(const StatusWindowLibrary& library, const QStringList& printers,
                                  QStringList& errors) {
    QList<HostedWindow> windows;
    for (const QString& printer : printers) {
        PswWindow window = nullptr;
        PswWindowHandles handles{};
        PswAccelerators accelerators = nullptr;
        int32_t error = 0;
        const QByteArray name = tavo::toAnsi(printer);
        const int result =
            library.initialize(name.constData(), 0, 1, &window, &handles, &accelerators, &error);
        // Any result other than PSW_OK records an error such as "Office: the status window could
        // not start (3)". A window handed back despite the failure is destroyed.
        if (result != PSW_OK) {
            errors.append(
                QStringLiteral("%1: the status window could not start (%2)").arg(printer).arg(result));
            if (window)
                library.destroy(window);
            continue;
        }
        // Only started windows are kept, in the order the printers were given.
        windows.append({printer, window});
    }
    return windows;
}

void destroyWindows(const StatusWindowLibrary& library, const QList<HostedWindow>& windows) {
    for (const HostedWindow& hosted : windows)
        library.destroy(hosted.window);
}

} // namespace statushost
