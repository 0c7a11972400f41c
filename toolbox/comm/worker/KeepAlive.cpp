/*
 * Runs the caller's beat on a thread of its own every 3 s, a wait that StopSignal scales, until
 * the stop signal is set. Start stops any earlier thread and resets the signal before it launches.
 * Stop signals and then joins, and the destructor calls Stop.
 */
#include "toolbox/comm/worker/KeepAlive.h"

#include <chrono>
#include <system_error>

namespace tavo::toolbox {

using namespace std::chrono_literals;

KeepAlive::KeepAlive(std::function<void(const StopSignal&)> beat) : beat_(std::move(beat)) {}

KeepAlive::~KeepAlive() {
    Stop();
}

bool KeepAlive::Start() {
    Stop();
    stop_.Reset();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void KeepAlive::Stop() {
    stop_.Signal();
    if (thread_.joinable())
        thread_.join();
}

void KeepAlive::Run() {
    // WaitFor returns true as soon as the signal is set, so a Stop during the wait ends the loop
    // without one more beat.
    while (!stop_.WaitFor(3000ms))
        beat_(stop_);
}

} // namespace tavo::toolbox
