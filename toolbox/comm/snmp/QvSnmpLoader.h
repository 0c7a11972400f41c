#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavo::toolbox {

inline constexpr char QvSnmpLibraryName[] = "libQVSNMP.so";

// The folder of the running program: QCoreApplication::applicationDirPath() when an application object
// exists, else the folder of /proc/self/exe.
QString ProgramFolder();

// A library opened with dlopen, closed when the object goes.
class SharedLibrary {
public:
    // Null when dlopen fails. pathOrName is a full path or a bare name for the loader's search.
    static std::unique_ptr<SharedLibrary> Open(const QByteArray& pathOrName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    template <typename Function> Function Bind(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* Symbol(const char* name) const;
    void* handle_ = nullptr;
};

} // namespace tavo::toolbox
