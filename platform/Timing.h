#pragma once

#include <chrono>
#include <functional>

namespace tavo {

// The protocol's long waits (3 s of silence, 3 s between readiness tries, 10 s after a restart) are real in
// the product. Tests shorten all of them at once through one scale factor, never by changing the algorithm.
// The factor comes from the environment variable TAVO_TIME_SCALE (e.g. "0.01") or from setScale().
class Timing {
public:
    static double scale();
    static void setScale(double factor);

    // A protocol duration after scaling; never below 1 ms so that loops still yield.
    static std::chrono::milliseconds scaled(std::chrono::milliseconds duration);
    static void sleep(std::chrono::milliseconds duration);

    // Tests watch the protocol's waits: the observer hears of each sleep, and of each wait that announces
    // itself with observeWait, before it starts, with the duration before scaling, on the waiting thread.
    using WaitObserver = std::function<void(std::chrono::milliseconds)>;
    static void setWaitObserver(WaitObserver observer);
    static void observeWait(std::chrono::milliseconds duration);
};

} // namespace tavo
