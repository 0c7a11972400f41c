#pragma once

#include "platform/messages/QueueOrder.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavo::toolbox {

namespace detail {

// Queued calls are marked for the thread checker (platform/messages/QueueOrder.h): their run and their
// destruction come after their posting.
using ::tavo::platform::QueueArrived;
using ::tavo::platform::QueuePosting;

// A queued call's function wrapped so that its run and its destruction come after its posting.
template <typename F> class QueuedCall {
public:
    explicit QueuedCall(F f) : f_(std::move(f)) {}
    QueuedCall(QueuedCall&&) = default;
    QueuedCall& operator=(QueuedCall&&) = delete;
    ~QueuedCall() { QueueArrived(); }
    decltype(auto) operator()() {
        QueueArrived();
        return f_();
    }

private:
    F f_;
};

// Posts f to the receiver's thread.
template <typename F> void Queue(QObject* receiver, F f) {
    [[maybe_unused]] const auto posting = QueuePosting(receiver);
    QMetaObject::invokeMethod(receiver, QueuedCall<F>(std::move(f)), Qt::QueuedConnection);
}

// Where a sent call's caller waits. The std primitives make the hand-over visible to thread checkers, which
// cannot see into Qt's own blocking connection.
class Handoff {
public:
    void Done() {
        const std::lock_guard lock(mutex_);
        done_ = true;
        ready_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool done_ = false;
};

// Shared by every copy of a queued call; the last copy to go, after the call ran or when the event was
// dropped with its receiver, releases the caller.
class HandoffRelease {
public:
    explicit HandoffRelease(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
    ~HandoffRelease() { handoff_->Done(); }
    HandoffRelease(const HandoffRelease&) = delete;
    HandoffRelease& operator=(const HandoffRelease&) = delete;

private:
    std::shared_ptr<Handoff> handoff_;
};

} // namespace detail

// Runs f on the receiver's thread and waits for its result ("sent" message). Called directly when already on
// that thread: waiting for one's own thread would deadlock. The receiver's thread must be running an event
// loop (a modal dialog's nested loop serves too). When the receiver is destroyed before the call runs, the
// caller gets a default-constructed result.
template <typename F> std::invoke_result_t<F> SendTo(QObject* receiver, F f) {
    using Result = std::invoke_result_t<F>;
    if (QThread::currentThread() == receiver->thread())
        return f();
    auto handoff = std::make_shared<detail::Handoff>();
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    {
        auto release = std::make_shared<detail::HandoffRelease>(handoff);
        detail::Queue(receiver, [f = std::move(f), release, handoff, &result]() mutable {
            if constexpr (std::is_void_v<Result>) {
                f();
                result = true;
            } else {
                result.emplace(f());
            }
            handoff->Done();
        });
    }
    handoff->Wait();
    if constexpr (!std::is_void_v<Result>)
        return result ? std::move(*result) : Result{};
}

// Queues f for the receiver's thread and returns at once ("posted" message). Dropped if the receiver is
// destroyed before it runs.
template <typename F> void PostTo(QObject* receiver, F f) {
    detail::Queue(receiver, std::move(f));
}

// A progress display living on the receiver's thread, reached from the worker: Start and Advance are sent,
// End is posted.
class QueuedProgressTarget final : public ProgressTarget {
public:
    QueuedProgressTarget(QObject* receiver, ProgressTarget& onReceiverThread)
        : receiver_(receiver), target_(onReceiverThread) {}

    bool IsReady() const override { return target_.IsReady(); }
    void Start(int total, int textId) override {
        SendTo(receiver_, [this, total, textId] { target_.Start(total, textId); });
    }
    void Advance(int steps, int textId) override {
        SendTo(receiver_, [this, steps, textId] { target_.Advance(steps, textId); });
    }
    void End(int result, int textId) override {
        ProgressTarget* target = &target_;
        PostTo(receiver_, [target, result, textId] { target->End(result, textId); });
    }

private:
    QObject* receiver_;
    ProgressTarget& target_;
};

// A notify window living on the receiver's thread; every call is sent.
class QueuedNotifyTarget final : public NotifyTarget {
public:
    QueuedNotifyTarget(QObject* receiver, NotifyTarget& onReceiverThread)
        : receiver_(receiver), target_(onReceiverThread) {}

    int OnReply(const PjlReplyItems& items, quint32 lParam) override {
        return SendTo(receiver_, [this, &items, lParam] { return target_.OnReply(items, lParam); });
    }
    void OnRepeat(CommRequest& request) override {
        SendTo(receiver_, [this, &request] { target_.OnRepeat(request); });
    }
    void OnFailure(int code) override {
        SendTo(receiver_, [this, code] { target_.OnFailure(code); });
    }

private:
    QObject* receiver_;
    NotifyTarget& target_;
};

} // namespace tavo::toolbox
