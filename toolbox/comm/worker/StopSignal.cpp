/*
 * Implements the manual-reset event as a flag guarded by a mutex plus a condition variable. Signal
 * sets the flag and wakes every waiter, and Reset clears it.
 */
#include "toolbox/comm/worker/StopSignal.h"

#include "platform/Timing.h"

namespace tavo::toolbox {

void StopSignal::Signal() {
    {
        const std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void StopSignal::Reset() {
    const std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool StopSignal::IsSet() const {
    const std::lock_guard lock(mutex_);
    return signalled_;
}

bool StopSignal::WaitFor(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex_);
    // The predicate also ends the wait at once when the flag was already set, and it ignores
    // spurious wake-ups.
    return changed_.wait_for(lock, Timing::scaled(duration), [this] { return signalled_; });
}

} // namespace tavo::toolbox
