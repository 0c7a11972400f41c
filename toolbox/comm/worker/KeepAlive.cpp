#include "toolbox/comm/worker/KeepAlive.h"

#include "platform/Timing.h"

#include <chrono>
#include <system_error>

namespace tavo::toolbox {

using namespace std::chrono_literals;

KeepAlive::KeepAlive(std::function<void()> beat) : beat_(std::move(beat)) {}

KeepAlive::~KeepAlive() {
    Stop();
}

bool KeepAlive::Start() {
    Stop();
    {
        const std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void KeepAlive::Stop() {
    {
        const std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    event_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void KeepAlive::Run() {
    std::unique_lock lock(mutex_);
    while (!signalled_) {
        if (event_.wait_for(lock, Timing::scaled(3000ms), [this] { return signalled_; }))
            break;
        lock.unlock();
        beat_();
        lock.lock();
    }
}

} // namespace tavo::toolbox
