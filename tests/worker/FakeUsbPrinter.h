#pragma once

// A scripted USB printer for the worker's timing rules. Everything the worker does to it, and every protocol
// wait (through the timing observer), lands in one log in the order it happened, so a test can compare the
// whole sequence: "open", "open-fail", "id" (a device-ID read that answered), "id-fail", "send <first PJL
// line>" ("send" alone for an empty frame), "sleep <ms>" and whatever the test adds itself.
#include "platform/Timing.h"
#include "platform/usb/UsbDevice.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavo::toolbox::testing {

// The device ID of the supported printer reporting a status code (A4 paper in the tray).
inline QByteArray DeviceIdWithStatus(quint32 code) {
    QByteArray status(50, '\0');
    for (int i = 0; i < 4; ++i)
        status[i] = static_cast<char>((code >> (8 * (3 - i))) & 0xFF);
    status[49] = 2;
    return "MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;STS:" + status.toBase64() + ";";
}

inline constexpr quint32 StatusReady = 0x120; // ready for every row

struct FakeUsbPrinterState {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;

    // Answers of successive device-ID reads; the last one repeats. nullopt: the read fails.
    std::vector<std::optional<QByteArray>> deviceIds{DeviceIdWithStatus(StatusReady)};
    std::size_t idReads = 0;
    // Whether the n-th open (0-based) succeeds; default: always.
    std::function<bool(int n)> opens;
    int openCalls = 0;
    // The reply body for a sent PJL line; empty: no reply at all.
    std::function<QByteArray(const QByteArray& line)> answer;
    // While set, device-ID reads wait (the printer stops answering status) until it is cleared.
    bool holdIds = false;
    int heldReads = 0; // reads waiting for that now
    // Set once, by the first write of a line containing this text.
    QByteArray holdIdsAfter;
    // When set, the first read that finds a reply waits this long (real time) before it takes it, logging
    // "read" and "read-done", or until anything else uses the device meanwhile.
    std::chrono::milliseconds replyReadWindow{0};

    QByteArray pendingReply;

    void Log(std::string entry) {
        const std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    }
    std::vector<std::string> Log() {
        const std::lock_guard lock(mutex);
        return log;
    }
    void ReleaseIds() {
        {
            const std::lock_guard lock(mutex);
            holdIds = false;
        }
        changed.notify_all();
    }
};

class FakeUsbPrinterDevice final : public platform::UsbDevice {
public:
    explicit FakeUsbPrinterDevice(std::shared_ptr<FakeUsbPrinterState> state) : state_(std::move(state)) {}

    bool Write(const char* data, qint64 len, qint64* written) override {
        QByteArray bytes(data, len);
        bytes.replace("\x1b%-12345X", "");
        const QByteArray line = bytes.left(bytes.indexOf("\r\n"));
        const std::lock_guard lock(state_->mutex);
        state_->log.push_back(line.isEmpty() ? "send" : "send " + line.toStdString());
        if (!line.isEmpty() && state_->answer) {
            const QByteArray body = state_->answer(line);
            if (!body.isEmpty())
                state_->pendingReply += line + "\r\n" + body + "\r\n\f";
        }
        if (!state_->holdIdsAfter.isEmpty() && line.contains(state_->holdIdsAfter)) {
            state_->holdIds = true;
            state_->holdIdsAfter.clear();
        }
        *written = len;
        return true;
    }
    bool Read(QByteArray* out, qint64 maxLen) override {
        // Held by the read itself: a reopen meanwhile may destroy this device.
        const std::shared_ptr<FakeUsbPrinterState> state = state_;
        std::unique_lock lock(state->mutex);
        if (state->replyReadWindow.count() > 0 && !state->pendingReply.isEmpty()) {
            const std::chrono::milliseconds window = std::exchange(state->replyReadWindow, {});
            state->log.push_back("read");
            state->changed.wait_for(lock, window, [&] { return state->log.back() != "read"; });
            state->log.push_back("read-done");
        }
        *out = state->pendingReply.left(maxLen);
        state->pendingReply.remove(0, out->size());
        return true;
    }
    std::optional<QByteArray> DeviceId(int maxLen) override {
        std::unique_lock lock(state_->mutex);
        ++state_->heldReads;
        state_->changed.wait(lock, [this] { return !state_->holdIds; });
        --state_->heldReads;
        const auto& ids = state_->deviceIds;
        const std::optional<QByteArray> id = ids[std::min(state_->idReads++, ids.size() - 1)];
        state_->log.push_back(id ? "id" : "id-fail");
        state_->changed.notify_all();
        return id ? std::optional<QByteArray>(id->left(maxLen - 2)) : std::nullopt;
    }

private:
    std::shared_ptr<FakeUsbPrinterState> state_;
};

class FakeUsbPrinterProvider final : public platform::UsbDeviceProvider {
public:
    explicit FakeUsbPrinterProvider(std::shared_ptr<FakeUsbPrinterState> state) : state_(std::move(state)) {}

    QList<platform::UsbDeviceInfo> PresentDevices() const override { return {{1, QStringLiteral("fake")}}; }
    std::unique_ptr<platform::UsbDevice> Open(const QString&) const override {
        const std::lock_guard lock(state_->mutex);
        const int n = state_->openCalls++;
        if (state_->opens && !state_->opens(n)) {
            state_->log.push_back("open-fail");
            return nullptr;
        }
        state_->log.push_back("open");
        state_->changed.notify_all();
        return std::make_unique<FakeUsbPrinterDevice>(state_);
    }

private:
    std::shared_ptr<FakeUsbPrinterState> state_;
};

// A connection to the fake printer on port USB001, with the protocol's waits scaled down and logged.
class FakeUsbPrinter {
public:
    static constexpr double TimeScale = 0.01;

    FakeUsbPrinter()
        : state(std::make_shared<FakeUsbPrinterState>()),
          connection(std::make_unique<UsbPrinterPort>(std::make_shared<FakeUsbPrinterProvider>(state)),
                     std::make_unique<TcpPrinterPort>()) {
        Timing::setScale(TimeScale);
        Timing::setWaitObserver([state = state](std::chrono::milliseconds duration) {
            if (duration.count() > 0)
                state->Log("sleep " + std::to_string(duration.count()));
        });
    }
    ~FakeUsbPrinter() {
        Timing::setWaitObserver({});
        Timing::setScale(1.0);
    }
    FakeUsbPrinter(const FakeUsbPrinter&) = delete;
    FakeUsbPrinter& operator=(const FakeUsbPrinter&) = delete;

    static QString Target() { return QStringLiteral("USB001"); }

    std::shared_ptr<FakeUsbPrinterState> state;
    PrinterConnection connection;
};

// Builds expected logs: Repeat({"id", "sleep 3000"}, 15).
inline std::vector<std::string> Repeat(const std::vector<std::string>& part, int times) {
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace tavo::toolbox::testing
