#pragma once

#include "ManagerSettings.h"
#include "PrinterReading.h"
#include "platform/spooler/Spooler.h"
#include "platform/usb/UsbDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvsrm {

// One status session for one spooler printer: a thread polls the printer and the spooler's job list, keeps
// every item's value, and posts each registered window the item's message when the item changed. A printer
// on a network port is read over SNMP; one on a USB port (USBnnn) through its device ID.
class ManagerSession {
public:
    // nullptr when the spooler does not know the printer. Without usb, printers on USB ports are never
    // reached.
    static std::unique_ptr<ManagerSession> open(const QString& printerName, const ManagerSettings& settings,
                                                std::unique_ptr<tavo::platform::Spooler> spooler,
                                                std::unique_ptr<tavo::platform::UsbDeviceProvider> usb = {});
    // Stops and waits for the poll thread.
    ~ManagerSession();
    ManagerSession(const ManagerSession&) = delete;
    ManagerSession& operator=(const ManagerSession&) = delete;

    // 0, or an error: unknown item, buffer too small (needed is set either way).
    std::uint32_t read(const std::u16string& item, void* buffer, std::uint32_t size,
                       std::uint32_t* needed) const;

    struct Notification {
        std::u16string item;
        std::uint32_t message;
    };
    // A registration handle, or null when an item name is unknown.
    void* addRegistration(std::vector<Notification> notifications, void* window);
    bool removeRegistration(void* registration);

    // The window gets `message` once a poll that began after this call has finished.
    void* requestRefresh(void* window, std::uint32_t message);
    bool acknowledgeRefresh(void* request);
    void pollSoon();
    // Tells the poll thread to end: no message is posted from now on and a wait for the printer ends at
    // once; a read already under way (a job list, a USB read) finishes first. Does not wait.
    void stop();

private:
    ManagerSession(QString printerName, ManagerSettings settings,
                   std::unique_ptr<tavo::platform::Spooler> spooler,
                   std::unique_ptr<tavo::platform::UsbDeviceProvider> usb);
    void run();
    SpoolerReading readSpooler() const;
    PrinterReading readUsbPrinter(int portNumber);
    void store(const PrinterReading& printer, const SpoolerReading& spooler);

    struct Registration {
        std::vector<Notification> notifications;
        void* window;
    };
    struct RefreshRequest {
        void* window;
        std::uint32_t message;
        std::uint64_t afterPoll; // done once this many polls have finished
        bool posted = false;
    };

    const QString printerName_;
    const ManagerSettings settings_;
    std::unique_ptr<tavo::platform::Spooler> spooler_; // poller thread only after open
    std::unique_ptr<tavo::platform::UsbDeviceProvider> usb_;
    PrinterReading lastUsbReading_; // poller thread: what a busy USB device said last

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> stopping_{false}; // ends a poll's wait for the printer at once
    bool pollRequested_ = false;
    std::uint64_t pollsStarted_ = 0;
    std::uint64_t pollsFinished_ = 0;
    ItemValues values_;
    std::map<std::uintptr_t, Registration> registrations_;
    std::map<std::uintptr_t, RefreshRequest> refreshes_;
    std::uintptr_t nextHandle_ = 0x100;
    std::thread thread_;
};

} // namespace qvsrm
