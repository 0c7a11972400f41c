#pragma once

#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

namespace tavo::toolbox {

class PageBase;
class ProgressDialog;
class PasswordPrompt;

// One job of a page, from RequestExchange until its worker thread has been joined. It stands between the
// worker and the page: the worker's calls reach the page on the GUI thread (sent calls through guiSide), and
// once the page is gone they are refused at once, so the job ends by itself and nothing waits for a dead
// window. It outlives the page when it must: the worker's last step posts its join to the application object.
class PageExchange final : public std::enable_shared_from_this<PageExchange>,
                           public NotifyTarget,
                           public ProgressTarget,
                           public PasswordPrompt {
public:
    PageExchange(PageBase& page, std::unique_ptr<PasswordPrompt> prompt);
    ~PageExchange() override;
    PageExchange(const PageExchange&) = delete;
    PageExchange& operator=(const PageExchange&) = delete;

    CommRequest request;

    // GUI thread. Arms the join after the worker's end and starts the worker.
    bool Start();
    // GUI thread: the progress window the worker's progress calls go to, and that it is up.
    void SetProgress(ProgressDialog* dialog);
    void ProgressShown() { progressReady_.store(true); }
    // GUI thread: the page is gone or no longer wants the job; the job is cancelled, the worker's further
    // calls are refused and the exchange keeps itself alive until its worker is joined.
    void Orphan();
    bool Orphaned() const { return orphaned_.load(); }
    // GUI thread: the page handled the end itself (a modal run); the posted join only joins.
    void MarkEnded() { ended_ = true; }
    // GUI thread: waits for a worker that is at its end anyway (after its End or its last call).
    int Join() {
        joined_ = true;
        return request.Wait();
    }
    // GUI thread: the worker has been joined (or never ran); the connection is free of this job.
    bool Joined() const { return joined_; }

    // Worker thread.
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;
    void OnRepeat(CommRequest& repeated) override;
    void OnFailure(int code) override;
    bool IsReady() const override;
    void Start(int total, int textId) override;
    void Advance(int steps, int textId) override;
    void End(int result, int textId) override;
    std::optional<PasswordOutcome> Ask(const PanelLockSession& session) override;

private:
    void Finished(); // GUI thread, posted by the worker's last step

    QPointer<PageBase> page_;
    QPointer<ProgressDialog> progress_;
    std::unique_ptr<QObject> guiSide_;
    std::unique_ptr<PasswordPrompt> prompt_;
    std::atomic<bool> orphaned_{false};
    std::atomic<bool> progressReady_{false};
    std::shared_ptr<PageExchange> keepAlive_; // set while orphaned and running
    bool ended_ = false;
    bool joined_ = false;
};

} // namespace tavo::toolbox
