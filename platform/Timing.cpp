/*
 * Shortens protocol waits by one process-wide factor, read once from TAVO_TIME_SCALE on first use
 * and replaceable at any time through setScale. sleep first reports the unscaled duration to the
 * wait observer, then sleeps for the scaled time.
 */
#include "platform/Timing.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace tavo {
namespace {

double scaleFromEnvironment() {
    bool ok = false;
    // An unset or unparsable variable leaves ok false, so the factor is 1.0. So does "2" or "0",
    // since only (0, 1] is accepted.
    const double value = qEnvironmentVariable("TAVO_TIME_SCALE").toDouble(&ok);
    return ok && value > 0.0 && value <= 1.0 ? value : 1.0;
}

std::atomic<double>& scaleSetting() {
    static std::atomic<double> factor{scaleFromEnvironment()};
    return factor;
}

struct ObserverSlot {
    std::mutex mutex;
    Timing::WaitObserver observer;
};

ObserverSlot& observerSlot() {
    static ObserverSlot slot;
    return slot;
}

} // namespace

void Timing::setWaitObserver(WaitObserver observer) {
    ObserverSlot& slot = observerSlot();
    const std::lock_guard lock(slot.mutex);
    slot.observer = std::move(observer);
}

void Timing::observeWait(std::chrono::milliseconds duration) {
    ObserverSlot& slot = observerSlot();
    WaitObserver observer;
    {
        const std::lock_guard lock(slot.mutex);
        // The observer is copied under the lock and called outside it, so an observer may itself
        // call setWaitObserver without deadlocking.
        observer = slot.observer;
    }
    if (observer)
        observer(duration);
}

double Timing::scale() {
    return scaleSetting().load();
}

void Timing::setScale(double factor) {
    scaleSetting().store(factor > 0.0 && factor <= 1.0 ? factor : 1.0);
}

std::chrono::milliseconds Timing::scaled(std::chrono::milliseconds duration) {
    if (duration.count() <= 0)
        return std::chrono::milliseconds{0};
    // With a factor of 0.01, 3000 ms becomes 30 ms, while 10 ms becomes 0.1 and rounds to 0, which
    // the max raises to 1 ms.
    const auto ms = static_cast<long long>(std::llround(static_cast<double>(duration.count()) * scale()));
    return std::chrono::milliseconds{std::max(1LL, ms)};
}

void Timing::sleep(std::chrono::milliseconds duration) {
    observeWait(duration);
    std::this_thread::sleep_for(scaled(duration));
}

} // namespace tavo
