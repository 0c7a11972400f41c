/*
 * Carries one page job between the communication worker and the page. The exchange registers
 * itself as the request's notify and password targets. Start arms onFinished so that the worker's
 * last step posts Finished to the application object, which joins the worker and reports to the
 * page through ExchangeEnded. Each worker-side call checks orphaned_, is sent to the GUI thread
 * through guiSide_, and checks orphaned_ again there. Orphan cancels the request and holds a
 * self-reference until Finished drops it.
 */
#include "toolbox/ui/page/PageExchange.h"

#include "toolbox/comm/dialogs/ProgressDialog.h"
#include "toolbox/comm/worker/ThreadBridge.h"
#include "toolbox/ui/page/PageBase.h"

#include <QCoreApplication>

namespace tavo::toolbox {

PageExchange::PageExchange(PageBase& page, std::unique_ptr<PasswordPrompt> prompt)
    : page_(&page), guiSide_(std::make_unique<QObject>()), prompt_(std::move(prompt)) {
    // The exchange answers the worker's notify and password calls itself and forwards them to the
    // page and to the prompt.
    request.notify = this;
    request.passwordPrompt = this;
}

PageExchange::~PageExchange() {
    // Only reached once the worker has been joined or never ran; CommRequest joins in any case.
    request.Wait();
}

bool PageExchange::Start() {
    // The callback holds only a weak reference; if no owner remains when the posted call runs,
    // lock gives null and Finished is skipped.
    std::weak_ptr<PageExchange> weak = weak_from_this();
    // The worker keeps no reference of its own after posting, so the exchange always ends on the GUI thread.
    request.onFinished = [weak](int) {
        // The application object is the receiver, so the posted join does not depend on the page
        // or its windows still existing.
        PostTo(QCoreApplication::instance(), [self = weak.lock()] {
            if (self)
                self->Finished();
        });
    };
    if (request.Start())
        return true;
    // A worker that never started needs no join, so a later Orphan does not keep the exchange
    // alive waiting for a Finished that will never come.
    joined_ = true;
    return false;
}

void PageExchange::SetProgress(ProgressDialog* dialog) {
    progress_ = dialog;
    // Without a dialog, the request gets no progress target at all, so the worker makes no
    // progress calls.
    request.progress = dialog != nullptr ? this : nullptr;
}

void PageExchange::Orphan() {
    // exchange makes any second Orphan a no-op, so the cancel and the self-reference happen once.
    if (orphaned_.exchange(true))
        return;
    // IsReady reports true from now on, so a worker waiting for the progress window is not held
    // back.
    progressReady_.store(true);
    // Nobody waits for this job any more: its waits for the printer end now and it sends nothing more.
    request.Cancel();
    // Only a worker still to be joined needs the self-reference, and Finished releases it.
    if (!joined_)
        keepAlive_ = shared_from_this();
}

void PageExchange::Finished() {
    // Held locally because resetting keepAlive_ below may drop the last owner while this method is
    // still running.
    const std::shared_ptr<PageExchange> self = shared_from_this();
    keepAlive_.reset();
    const int result = Join();
    // For a modal run (MarkEnded), a repeated call or an orphaned job, the join above still
    // happens, but the page hears nothing.
    if (ended_ || orphaned_.load())
        return;
    ended_ = true;
    if (PageBase* page = page_.data())
        page->ExchangeEnded(*this, result);
}

int PageExchange::OnReply(const PjlReplyItems& items, quint32 lParam) {
    if (orphaned_.load())
        return CommResult::Failure;
    return SendTo(guiSide_.get(), [this, &items, lParam] {
        PageBase* page = page_.data();
        // Checked again on the GUI thread because Orphan may run between the worker's check and
        // the delivery of this call.
        return page != nullptr && !orphaned_.load() ? page->ReplyFromWorker(items, lParam)
                                                    : CommResult::Failure;
    });
}

void PageExchange::OnRepeat(CommRequest& repeated) {
    if (orphaned_.load())
        return;
    SendTo(guiSide_.get(), [this, &repeated] {
        if (PageBase* page = page_.data(); page != nullptr && !orphaned_.load())
            page->RepeatFromWorker(repeated);
    });
}

void PageExchange::OnFailure(int code) {
    if (orphaned_.load())
        return;
    SendTo(guiSide_.get(), [this, code] {
        if (PageBase* page = page_.data(); page != nullptr && !orphaned_.load())
            page->FailureFromWorker(code);
    });
}

bool PageExchange::IsReady() const {
    return progressReady_.load();
}

void PageExchange::Start(int total, int textId) {
    if (orphaned_.load())
        return;
    SendTo(guiSide_.get(), [this, total, textId] {
        // A progress window that has already been deleted turns the call into a no-op.
        if (ProgressDialog* dialog = progress_.data())
            dialog->Start(total, textId);
    });
}

void PageExchange::Advance(int steps, int textId) {
    if (orphaned_.load())
        return;
    SendTo(guiSide_.get(), [this, steps, textId] {
        if (ProgressDialog* dialog = progress_.data())
            dialog->Advance(steps, textId);
    });
}

void PageExchange::End(int result, int textId) {
    // Posted: the worker does not wait for the window to close.
    PostTo(guiSide_.get(), [this, result, textId] {
        if (ProgressDialog* dialog = progress_.data())
            dialog->End(result, textId);
    });
}

std::optional<PasswordOutcome> PageExchange::Ask(const PanelLockSession& session) {
    // With no prompt, or with an orphaned job, the answer is nullopt and the user is not asked.
    if (orphaned_.load() || !prompt_)
        return std::nullopt;
    return prompt_->Ask(session);
}

} // namespace tavo::toolbox
