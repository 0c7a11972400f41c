#pragma once

// The job-end and error beeps, on a thread of their own so the window never waits for a sound. A new series
// ends the one still playing; the error series stops as soon as it is told to.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo::statuswindow {

class Beeper {
public:
    using Beep = std::function<void()>;

    // beep plays one sound; it is called on the beeper's thread. gap is the pause between the beeps of a
    // series.
    explicit Beeper(Beep beep = DesktopBeep(),
                    std::chrono::milliseconds gap = std::chrono::milliseconds(200));
    // Ends the series; waits only for a beep being played at that moment.
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Ends the series still playing (before its next beep), then plays count beeps. Never waits.
    void Play(int count);
    // Ends the series still playing before its next beep. Never waits.
    void Stop();
    // The beeps handed over so far, counted when Play is called.
    int BeepsRequested() const { return requested_.load(); }

    // The desktop's event sound through libcanberra where it is available, else the terminal bell.
    static Beep DesktopBeep();

private:
    void run(std::stop_token stop);

    Beep beep_;
    std::chrono::milliseconds gap_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    int pending_ = 0;          // beeps of the current series still to play; guarded by mutex_
    std::uint64_t series_ = 0; // bumped by each Play and Stop; guarded by mutex_
    std::atomic<int> requested_{0};
    std::jthread thread_; // one for the beeper's life, made on the first series; last, so it ends first
};

} // namespace tavo::statuswindow
