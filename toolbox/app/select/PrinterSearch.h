#pragma once

#include "toolbox/app/select/SearchData.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tavo::platform {
class Spooler;
class UsbDeviceProvider;
} // namespace tavo::platform

namespace tavo::toolbox {

// A stop request shared between the window and its search thread; waits end early when it is raised.
class SearchStop {
public:
    void Raise();
    bool Raised() const { return raised_.load(); }
    // Sleeps for the duration or until the stop is raised; false when it was raised.
    bool Sleep(std::chrono::milliseconds duration);

private:
    std::atomic<bool> raised_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

// One run of the selection window's search, done on the calling thread with no widget in sight: the network
// search with the spooler's ports and the MAC read, the USB search with each printer's identity query, or the
// check of a typed address. Blocking; the stop makes it give up between steps.
class PrinterSearch {
public:
    explicit PrinterSearch(SearchStop& stop);
    ~PrinterSearch();
    PrinterSearch(const PrinterSearch&) = delete;
    PrinterSearch& operator=(const PrinterSearch&) = delete;

    // kind is a set of SearchKind bits; typedAddress is used with SearchKind::TypedAddress.
    SearchOutcome Run(int kind, const QString& typedAddress);

    NetworkPrinterList SearchNetwork();
    UsbPrinterList SearchUsb(int& busyCount);
    std::optional<PrinterChoice> CheckTypedAddress(const QString& text);

private:
    QList<SpoolerPortTarget> SpoolerPortAddresses() const;
    bool QueryIdentity(const QString& portName, QString& serialNumber, int& busyCount);
    std::optional<QString> PresentDevicePath(const QString& portName) const;
    bool IsHeldElsewhere(const QString& portName) const;

    SearchStop& stop_;
    std::shared_ptr<platform::Spooler> spooler_;
    std::shared_ptr<platform::UsbDeviceProvider> usbDevices_;
};

} // namespace tavo::toolbox
