#include "toolbox/ui/main/StatusRefresher.h"

#include "platform/Timing.h"
#include "toolbox/comm/worker/ThreadBridge.h"

#include <QElapsedTimer>
#include <QPointer>
#include <mutex>

namespace tavo::toolbox {

// What the status thread shares with the window: the stop flag, whether a refresh runs, and whether the
// window may still be told anything. Owned by both, so a thread left running cannot reach a dead window.
struct StatusRefresher::Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> running{false};
    std::mutex mutex;
    QPointer<StatusRefresher> receiver;

    void Deliver(int textId) {
        const std::lock_guard lock(mutex);
        if (receiver.isNull() || textId == 0)
            return;
        PostTo(receiver.data(), [target = receiver, textId] {
            if (target)
                emit target->textReady(textId);
        });
    }
    void Forget() {
        const std::lock_guard lock(mutex);
        receiver = nullptr;
    }
};

StatusRefresher::StatusRefresher(Probe probe, QObject* parent)
    : QObject(parent), probe_(std::move(probe)), shared_(std::make_shared<Shared>()) {
    shared_->receiver = this;
    connect(&timer_, &QTimer::timeout, this, [this] { Refresh(); });
}

StatusRefresher::~StatusRefresher() {
    Stop();
}

void StatusRefresher::Start() {
    SetPeriod(IdlePeriodMs);
}

bool StatusRefresher::Running() const {
    return shared_->running.load();
}

bool StatusRefresher::Refresh() {
    if (stopped_ || shared_->running.load())
        return false;
    if (thread_.joinable())
        thread_.join(); // it has delivered its text and is ending
    emit aboutToRefresh();
    shared_->running = true;
    ++started_;
    thread_ = std::thread([shared = shared_, probe = probe_] {
        const int text = probe(shared->cancelled, [&shared](int interim) { shared->Deliver(interim); });
        if (!shared->cancelled.load())
            shared->Deliver(text);
        shared->running = false;
    });
    return true;
}

void StatusRefresher::SetPeriod(int periodMs) {
    if (stopped_ || periodMs <= 0)
        return;
    periodMs_ = periodMs;
    timer_.start(static_cast<int>(Timing::scaled(std::chrono::milliseconds(periodMs)).count()));
}

void StatusRefresher::Stop(std::chrono::milliseconds limit) {
    if (stopped_)
        return;
    stopped_ = true;
    timer_.stop();
    shared_->cancelled = true;
    shared_->Forget();
    if (!thread_.joinable())
        return;
    QElapsedTimer waited;
    waited.start();
    // The thread never waits for the GUI, so no events need serving here.
    while (shared_->running.load() && waited.elapsed() < limit.count())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (shared_->running.load())
        thread_.detach(); // it holds its own share of the state and ends by itself
    else
        thread_.join();
}

} // namespace tavo::toolbox
