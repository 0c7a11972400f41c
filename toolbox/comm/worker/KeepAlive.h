#pragma once

#include "toolbox/comm/worker/StopSignal.h"

#include <functional>
#include <thread>

namespace tavo::toolbox {

// The companion that keeps a network printer's connection busy while a job runs: every 3 s without the
// stop event it calls beat(). The event is manual-reset; Stop() signals it and joins the thread, so the
// companion never outlives the connection it uses. The beat is handed the event so that a beat still
// waiting for the printer gives up as soon as it is signalled.
class KeepAlive {
public:
    explicit KeepAlive(std::function<void(const StopSignal& stop)> beat);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

    // Resets the event and starts the thread (a previous one is stopped first). false if no thread starts.
    bool Start();
    // Signals the event and waits until the thread has ended.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run();

    std::function<void(const StopSignal&)> beat_;
    StopSignal stop_;
    std::thread thread_;
};

} // namespace tavo::toolbox
