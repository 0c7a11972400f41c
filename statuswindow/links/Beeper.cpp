/*
 * Plays beeps on a worker thread that sleeps on a condition variable until Play hands it a count.
 * Play and Stop only set the pending count and bump a series number under the mutex. The thread
 * takes a copy of the series number and stops as soon as it changes, waiting the gap between
 * beeps.
 */
#include "statuswindow/links/Beeper.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#ifdef TAVO_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace tavo::statuswindow {
namespace {

void terminalBell() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

#ifdef TAVO_HAVE_CANBERRA
struct CanberraContext {
    ca_context* context = nullptr;
    // A failed creation leaves the context null, and the beep then falls back to the terminal
    // bell.
    CanberraContext() {
        if (ca_context_create(&context) != CA_SUCCESS)
            context = nullptr;
    }
    ~CanberraContext() {
        if (context)
            ca_context_destroy(context);
    }
    CanberraContext(const CanberraContext&) = delete;
    CanberraContext& operator=(const CanberraContext&) = delete;
};
#endif

} // namespace

Beeper::Beeper(Beep beep, std::chrono::milliseconds gap) : beep_(std::move(beep)), gap_(gap) {}

Beeper::~Beeper() {
    Stop(); // the thread's stop request (its destructor) wakes it; it ends after a beep in progress
}

void Beeper::Play(int count) {
    const std::lock_guard lock(mutex_);
    ++series_;
    // A count of zero or less still ends the series in progress, just like Stop.
    pending_ = std::max(count, 0);
    if (pending_ == 0)
        return;
    requested_ += pending_;
    // The thread is created once and stays joinable until the beeper is destroyed, so no second
    // one is ever started.
    if (!thread_.joinable())
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    wake_.notify_all();
}

void Beeper::Stop() {
    const std::lock_guard lock(mutex_);
    ++series_;
    pending_ = 0;
    wake_.notify_all();
}

void Beeper::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return pending_ > 0; }) && !stop.stop_requested()) {
        const std::uint64_t series = series_;
        while (pending_ > 0 && series == series_ && !stop.stop_requested()) {
            --pending_;
            const bool more = pending_ > 0;
            // The mutex is released while the sound plays, so Play and Stop never wait for it.
            lock.unlock();
            beep_();
            lock.lock();
            // No pause follows the last beep; the pause ends early on a new series or a stop
            // request.
            if (more)
                wake_.wait_for(lock, stop, gap_, [this, series] { return series != series_; });
        }
    }
}

Beeper::Beep Beeper::DesktopBeep() {
#ifdef TAVO_HAVE_CANBERRA
    auto context = std::make_shared<CanberraContext>();
    return [context] {
        if (!context->context ||
            ca_context_play(context->context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                            "Printer status", nullptr) != CA_SUCCESS)
            terminalBell();
    };
#else
    return terminalBell;
#endif
}

} // namespace tavo::statuswindow
