#pragma once

#include "statuswindow/status/ManagerLibrary.h"
#include "statuswindow/status/PollingMutex.h"
#include "statuswindow/status/StatusItemTable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavo::statuswindow {

inline constexpr std::uint32_t RefreshDoneMessage = WmUser + 101;
inline constexpr std::uint32_t SessionNotOpened = 16;
inline constexpr std::uint32_t ItemAllocationFailed = 2;
// A variable item larger than this is refused rather than allocated.
inline constexpr std::uint32_t MaxVariableItemSize = 16u * 1024u * 1024u;

// One window's conversation with the status manager: the session, the group registrations, the items it
// read and the forced-refresh protocol. Runs on the window's thread only.
class StatusManagerClient {
public:
    // window: the handle the manager posts the items' messages to.
    StatusManagerClient(const ManagerEntryPoints& entryPoints, void* window);
    ~StatusManagerClient();
    StatusManagerClient(const StatusManagerClient&) = delete;
    StatusManagerClient& operator=(const StatusManagerClient&) = delete;

    // 0 when the session is open, else SessionNotOpened.
    std::uint32_t open(std::u16string_view printerName);
    bool isOpen() const { return session_ != nullptr; }

    // Registers the items of a group, ending its earlier registration first. 1 for a group without items,
    // else the manager's result.
    std::uint32_t registerGroup(std::uint16_t group);
    // Ends every group registration and every item's own one, then the session.
    void close();

    // Up to two attempts; after two failures the old value stays. Returns the last attempt's result, or
    // ItemAllocationFailed.
    std::uint32_t readItem(Item item);
    // Gives the item a zero-filled buffer of at least this size when it has none.
    bool ensureBuffer(Item item, std::uint32_t size);

    // The forced refresh: 0 when the lock cannot be made or another window holds it, 1 when no item has a
    // bit of mask, else the manager's answer to the request.
    std::uint32_t requestRefresh(std::uint16_t mask);
    // On RefreshDoneMessage: acknowledge, release the lock. false when no refresh was outstanding.
    bool completeRefresh();
    bool refreshInProgress() const { return refreshInProgress_; }
    PollingMutex& pollingMutex() { return pollingMutex_; }
    // The lock's file (tests); before the first refresh.
    void setPollingMutexPath(const QString& path) { pollingMutexPath_ = path; }

    StatusItemTable& items() { return items_; }
    const StatusItemTable& items() const { return items_; }
    void* window() const { return window_; }

private:
    std::uint32_t readOnce(StatusItemRecord& record);

    ManagerEntryPoints api_;
    void* window_;
    void* session_ = nullptr;
    std::array<void*, 3> groupRegistrations_{};
    void* refreshRequest_ = nullptr;
    bool refreshInProgress_ = false;
    PollingMutex pollingMutex_;
    QString pollingMutexPath_ = PollingMutex::defaultPath();
    StatusItemTable items_;
};

} // namespace tavo::statuswindow
