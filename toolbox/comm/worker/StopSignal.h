#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavo::toolbox {

// A manual-reset event: once signalled, every wait on it ends at once until it is reset. Waits are protocol
// durations, scaled like every other (platform/Timing.h).
class StopSignal {
public:
    void Signal();
    void Reset();
    bool IsSet() const;
    // Waits the duration unless the signal comes first; true when it was signalled.
    bool WaitFor(std::chrono::milliseconds duration) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool signalled_ = false;
};

} // namespace tavo::toolbox
