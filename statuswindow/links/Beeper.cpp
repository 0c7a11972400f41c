#include "statuswindow/links/Beeper.h"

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
    Stop();
}

void Beeper::Play(int count) {
    Stop();
    if (count <= 0)
        return;
    thread_ = std::jthread([this, count](std::stop_token stop) { run(stop, count); });
}

void Beeper::Stop() {
    if (!thread_.joinable())
        return;
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
}

void Beeper::run(std::stop_token stop, int count) {
    for (int i = 0; i < count && !stop.stop_requested(); ++i) {
        beep_();
        if (i + 1 < count) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, gap_, [] { return false; });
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
