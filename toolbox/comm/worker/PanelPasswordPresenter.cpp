/*
 * Presents an encoded panel-lock password on an already open connection. It runs a one-off
 * CommRequest that shares the session's send lock, waits for it to finish and reports the
 * printer's verdict. A stack-local collector receives the request's notifications. Reply items set
 * Accepted or Rejected, and a failure sets UsbBusy or NoAnswer.
 */
#include "toolbox/comm/worker/PanelPasswordPresenter.h"

#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/PanelPassword.h"

namespace tavo::toolbox {
namespace {

// Collects the verdict on the presenting request's own thread.
class VerdictCollector final : public NotifyTarget {
public:
    int OnReply(const PjlReplyItems& items, quint32) override {
        for (const PjlReplyItem& item : items) {
            // Accepted wins over Rejected whatever the order of items; a reply with neither value
            // leaves NoAnswer.
            if (item.value.compare(QLatin1String(PanelPassword::AcceptedValue), Qt::CaseInsensitive) == 0)
                outcome = PresentOutcome::Accepted;
            else if (item.value.compare(QLatin1String(PanelPassword::RejectedValue), Qt::CaseInsensitive) ==
                         0 &&
                     outcome != PresentOutcome::Accepted)
                outcome = PresentOutcome::Rejected;
        }
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int code) override {
        outcome = code == CommResult::UsbBusy ? PresentOutcome::UsbBusy : PresentOutcome::NoAnswer;
    }

    PresentOutcome outcome = PresentOutcome::NoAnswer;
};

} // namespace

PresentOutcome PresentPanelPassword(const PanelLockSession& session, const QString& encodedPassword) {
    const std::optional<QString> command = PanelPassword::PresentCommand(encodedPassword);
    if (!command || session.connection == nullptr)
        return PresentOutcome::NoAnswer;
    VerdictCollector collector;
    CommRequest request;
    request.notify = &collector;
    request.SetConnection(session.connection, QString(), 0);
    // Holding the session's send lock keeps this request's sends from interleaving with others on
    // the same connection.
    request.sharedSendLock = session.sendLock;
    // SkipPanelLock makes the request skip the panel-lock check, since this request is itself part
    // of unlocking the panel.
    request.SetCommand(*command, StatusOption::None,
                       CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0, QString());
    if (!request.Start())
        return PresentOutcome::NoAnswer;
    // The collector lives in this frame, so the request must have ended before its outcome is read
    // and the collector goes.
    request.Wait();
    return collector.outcome;
}

} // namespace tavo::toolbox
