/*
 * Finds the running program's folder and wraps dlopen, dlsym and dlclose, so that a library stays
 * loaded exactly as long as its SharedLibrary object lives.
 */
#include "toolbox/comm/snmp/QvSnmpLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>

namespace tavo::toolbox {

QString ProgramFolder() {
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const QByteArray& pathOrName) {
    // RTLD_NOW resolves every symbol at open, so unresolved dependencies fail here.
    void* handle = dlopen(pathOrName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

} // namespace tavo::toolbox
