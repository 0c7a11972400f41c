#pragma once

#include "toolbox/comm/worker/WorkerTargets.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <type_traits>
#include <utility>

namespace tavo::toolbox {

// Runs f on the receiver's thread and waits for its result ("sent" message). Called directly when already on
// that thread: a blocking queued call to one's own thread would deadlock. The receiver's thread must be
// running an event loop (a modal dialog's nested loop serves too).
template <typename F> std::invoke_result_t<F> SendTo(QObject* receiver, F f) {
    using Result = std::invoke_result_t<F>;
    if (QThread::currentThread() == receiver->thread())
        return f();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(receiver, std::move(f), Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(receiver, std::move(f), Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

// Queues f for the receiver's thread and returns at once ("posted" message). Dropped if the receiver is
// destroyed before it runs.
template <typename F> void PostTo(QObject* receiver, F f) {
    QMetaObject::invokeMethod(receiver, std::move(f), Qt::QueuedConnection);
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
