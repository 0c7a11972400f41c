/*
 * Loads libQVSNMP.so from the running program's own folder with dlopen, then looks up each entry
 * point by its exported name with dlsym and stores it in the struct's function pointers. A symbol
 * that is not found leaves its pointer null, so complete() is the check callers need before making
 * any call. The destructor closes the handle once, which is why copying is deleted.
 */
#include "QvSnmpLibrary.h"

#include <dlfcn.h>
#include <filesystem>

namespace tavo::test {
namespace {

template <typename Function> void bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
}

std::string ownFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

} // namespace

QvSnmpLibrary::QvSnmpLibrary() {
    // Test programs and the library land in the same bin folder.
    const std::string path = ownFolder() + "/libQVSNMP.so";
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : path;
        return;
    }
    bind(handle, "PSWInit", init);
    bind(handle, "PSWUnInit", unInit);
    bind(handle, "PSWFindDeviceSNMPEx", find);
    bind(handle, "PSWFindResetPosition", reset);
    bind(handle, "PSWGetDeviceNext", next);
    bind(handle, "pmc_create_get_data", createGetData);
    bind(handle, "pms_create_pdu_list", createPduList);
}

QvSnmpLibrary::~QvSnmpLibrary() {
    if (handle) {
        dlclose(handle);
    }
}

bool QvSnmpLibrary::complete() const {
    return handle && init && unInit && find && reset && next && createGetData && createPduList;
}

} // namespace tavo::test
