#pragma once

#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/KeepAlive.h"

#include <QString>
#include <chrono>
#include <mutex>
#include <optional>

namespace tavo::toolbox {

// One run of the communication worker for a request, on the request's worker thread.
class CommWorker {
public:
    explicit CommWorker(CommRequest& request);
    void Run();

    // Answers of the panel-lock check besides 0 (go on) and the readiness results.
    static constexpr int PanelLockUnanswered = -1;
    static constexpr int PanelLockNoPassword = -2;

private:
    int Job();
    bool WaitForProgressWindow();
    bool CheckModel();
    int PanelLockCheck();
    std::optional<int> PresentRememberedPassword();
    int AskForPassword();

    int RunExchange();
    int Restart();
    int SendFileJob();
    // The worker's own calls give up when the request is cancelled; the keep-alive's when it is stopped.
    int SendWhenReady(const QString& command, quint32 statusOption) {
        return SendWhenReady(command, statusOption, request_.cancel_);
    }
    int SendWhenReady(const QString& command, quint32 statusOption, const StopSignal& stop);
    int WaitReady(quint32 statusOption) { return WaitReady(statusOption, request_.cancel_); }
    int WaitReady(quint32 statusOption, const StopSignal& stop);
    std::optional<QString> ReadStatus();
    // A readiness pause; false when stop came first.
    static bool Pause(std::chrono::milliseconds duration, const StopSignal& stop);
    void ResolveWebServicesTarget();
    enum class ReplyRead { Parsed, GivenUp, Lost, Again };
    ReplyRead ReadReplies(bool clear);
    ReplyRead ReadReplyOnce(bool clear);
    const PjlReplyItems& ReplyItems();
    bool SendUnderLock(const QString& command);

    bool IsUsb() const;
    bool OwnsConnection() const;
    bool Flag(quint32 flag) const { return (request_.flags & flag) != 0; }
    std::mutex& SendLock() { return request_.sharedSendLock ? *request_.sharedSendLock : ownSendLock_; }
    void Advance();
    void StartKeepAlive();

    CommRequest& request_;
    PrinterConnection& connection_;
    std::mutex ownSendLock_;
    KeepAlive keepAlive_;
};

} // namespace tavo::toolbox
