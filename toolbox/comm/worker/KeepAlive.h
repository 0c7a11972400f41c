#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo::toolbox {

// The companion that keeps a network printer's connection busy while a job runs: every 3 s without the
// stop event it calls beat(). The event is manual-reset; Stop() signals it and joins the thread, so the
// companion never outlives the connection it uses.
class KeepAlive {
public:
    explicit KeepAlive(std::function<void()> beat);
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

    std::function<void()> beat_;
    std::mutex mutex_;
    std::condition_variable event_;
    bool signalled_ = false;
    std::thread thread_;
};

} // namespace tavo::toolbox
