#pragma once

// The job-end and error beeps, on a thread of their own so the window never waits for a sound. A new series
// ends the one still playing; the error series stops as soon as it is told to.

#include <chrono>
#include <condition_variable>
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
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Ends the series still playing, then plays count beeps.
    void Play(int count);
    // Ends the series still playing; returns once its thread has ended.
    void Stop();

    // The desktop's event sound through libcanberra where it is available, else the terminal bell.
    static Beep DesktopBeep();

private:
    void run(std::stop_token stop, int count);

    Beep beep_;
    std::chrono::milliseconds gap_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

} // namespace tavo::statuswindow
