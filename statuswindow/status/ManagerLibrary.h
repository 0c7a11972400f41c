#pragma once

#include "QvsrmApi.h"

#include <QString>

namespace tavo::statuswindow {

// The status manager's entry points. Tests may fill one by hand.
struct ManagerEntryPoints {
    OpenManagerExW_t OpenManagerExW = nullptr;
    CloseManager_t CloseManager = nullptr;
    GetPrinterStatusW_t GetPrinterStatusW = nullptr;
    SetPrinterStatusDirectW_t SetPrinterStatusDirectW = nullptr;
    SetReqPrinterStatusMsgW_t SetReqPrinterStatusMsgW = nullptr;
    ResSetPrinterStatus_t ResSetPrinterStatus = nullptr;
    UpdatePrinterStatusW_t UpdatePrinterStatusW = nullptr;
    SetNotificationMsgW_t SetNotificationMsgW = nullptr;
    SetNotificationMsgExW_t SetNotificationMsgExW = nullptr;
    KillNotificationMsg_t KillNotificationMsg = nullptr;
    RegSetValueHKLM_t RegSetValueHKLM = nullptr; // may be missing
};

// The file name the status manager is loaded by; TAVO_QVSRM_LIBRARY names another file (tests, packaging).
QString managerLibraryFileName();

// The loaded status manager library. Unloaded on destruction.
class ManagerLibrary {
public:
    ManagerLibrary() = default;
    ~ManagerLibrary();
    ManagerLibrary(const ManagerLibrary&) = delete;
    ManagerLibrary& operator=(const ManagerLibrary&) = delete;

    // Loads the library and takes the entry points in their fixed order. 0 when bound; 1 when the library
    // cannot be loaded; 2..11 for the first missing entry point (OpenManagerExW 2 ... KillNotificationMsg
    // 11).
    int bind(const QString& fileName);

    const ManagerEntryPoints& entryPoints() const { return entryPoints_; }
    bool isBound() const { return bound_; }

private:
    void* handle_ = nullptr;
    bool bound_ = false;
    ManagerEntryPoints entryPoints_;
};

} // namespace tavo::statuswindow
