#pragma once

#include "platform/usb/UsbDevice.h"

#include <QMap>
#include <algorithm>
#include <memory>

namespace tavo::testing_support {

// USB printing devices in memory, by port number (path "fake:N"). What one fake USB device answers, and what
// was done to it.
struct FakeUsbScript {
    std::optional<QByteArray> deviceId;
    QList<std::optional<QByteArray>> reads; // nullopt: the read fails; empty: an empty read
    QByteArray endless;                     // returned by every read after the list, when not empty
    qint64 maxWrite = 1 << 30;              // bytes the device takes per write
    bool writeFails = false;
    bool openFails = false;

    bool open = false;
    int opens = 0;
    int readCalls = 0;
    QByteArray written;
    QList<qint64> writeRequests;
};

class FakeUsbDevice final : public platform::UsbDevice {
public:
    explicit FakeUsbDevice(std::shared_ptr<FakeUsbScript> script) : script_(std::move(script)) {
        script_->open = true;
        ++script_->opens;
    }
    ~FakeUsbDevice() override { script_->open = false; }
    FakeUsbDevice(const FakeUsbDevice&) = delete;
    FakeUsbDevice& operator=(const FakeUsbDevice&) = delete;

    bool Write(const char* data, qint64 len, qint64* written) override {
        script_->writeRequests.append(len);
        if (script_->writeFails)
            return false;
        *written = std::min(len, script_->maxWrite);
        script_->written.append(data, *written);
        return true;
    }
    bool Read(QByteArray* out, qint64 maxLen) override {
        const int call = script_->readCalls++;
        std::optional<QByteArray> next = QByteArray();
        if (call < script_->reads.size())
            next = script_->reads[call];
        else if (!script_->endless.isEmpty())
            next = script_->endless;
        if (!next)
            return false;
        *out = next->left(maxLen);
        return true;
    }
    std::optional<QByteArray> DeviceId(int maxLen) override {
        if (!script_->deviceId)
            return std::nullopt;
        return script_->deviceId->left(maxLen - 2);
    }

private:
    std::shared_ptr<FakeUsbScript> script_;
};

// Devices by port number; each path is "fake:N".
class FakeUsbProvider final : public platform::UsbDeviceProvider {
public:
    std::shared_ptr<FakeUsbScript> Add(int portNumber) {
        auto script = std::make_shared<FakeUsbScript>();
        scripts_.insert(portNumber, script);
        return script;
    }
    QList<platform::UsbDeviceInfo> PresentDevices() const override {
        QList<platform::UsbDeviceInfo> devices;
        for (auto it = scripts_.cbegin(); it != scripts_.cend(); ++it)
            devices.append({it.key(), QStringLiteral("fake:%1").arg(it.key())});
        return devices;
    }
    std::unique_ptr<platform::UsbDevice> Open(const QString& path) const override {
        const auto script = scripts_.value(path.sliced(5).toInt());
        if (!script || script->openFails || script->open)
            return nullptr;
        return std::make_unique<FakeUsbDevice>(script);
    }

private:
    QMap<int, std::shared_ptr<FakeUsbScript>> scripts_;
};

} // namespace tavo::testing_support
