#include "toolbox/comm/dialogs/PasswordDialog.h"
#include "toolbox/comm/dialogs/ProgressDialog.h"
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/page/PageExchange.h"

// The page's exchanges: one job at a time through the communication worker, and the worker's calls back.
namespace tavo::toolbox {

int PageBase::RequestExchange(const QString& command, quint32 statusOption, quint32 flags,
                              int delayAfterSendMs, const QString& secondCommand) {
    if (exchange_ || context_ == nullptr || context_->ExchangeUnfinished())
        return 0;
    command_ = command;
    statusOption_ = statusOption;
    flags_ = flags;
    delayAfterSendMs_ = delayAfterSendMs;
    secondCommand_ = secondCommand;
    const bool modal = (flags & CommFlag::ModalProgress) != 0;
    const PageResources& resources = context_->resources;
    const MessageSink sink = [resources](QWidget* owner, int textId) {
        resources.ShowMessage(owner, textId, PageTextId::ToolBox, QMessageBox::Warning, QMessageBox::Ok);
    };

    quint32 effective = flags;
    if (context_->connectionType == PrinterConnection::TypeNetwork)
        effective |= CommFlag::KeepAlive;
    if (context_->startDelay) {
        effective |= CommFlag::DelayStart;
        context_->startDelay = false;
    }
    // The password dialog belongs to no window of the page: the job may outlive the page.
    auto exchange = std::make_shared<PageExchange>(
        *this, std::make_unique<DialogPasswordPrompt>(nullptr, resources.texts, sink));
    CommRequest& request = exchange->request;
    request.SetConnection(&context_->connection, context_->target, context_->connectionType);
    request.SetCommand(command, statusOption, effective, delayAfterSendMs, secondCommand);
    request.panelPassword = context_->panelPassword;

    QPointer<ProgressDialog> progress;
    if (modal) {
        if (!resources.HasTemplate(ProgressDialog::DialogId)) {
            ShowMessage(PageTextId::CommunicationFailed, PageTextId::ToolBox, QMessageBox::Warning);
            return 0;
        }
        progress = new ProgressDialog(resources.texts, sink, this);
        progress->SetOwnerFailure([this](int code) { OnFailure(code); });
        exchange->SetProgress(progress);
    }

    PostPageMessage(parentWidget(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodDuringExchangeMs);
    exchange_ = exchange;
    context_->RegisterExchange(exchange);
    if (progress) {
        exchange->MarkEnded(); // a modal run ends here, not in the posted join
        // Up before the worker starts, which waits only a short while for it. exec() below cannot make an
        // already visible window modal, so it blocks its owner from the start.
        progress->setWindowModality(Qt::WindowModal);
        progress->show();
        exchange->ProgressShown();
    }
    if (!exchange->Start()) {
        exchange_.reset();
        delete progress.data();
        ShowMessage(PageTextId::CommunicationFailed, PageTextId::ToolBox, QMessageBox::Warning);
        exchange->MarkEnded();
        ExchangeEnded(*exchange, 0, false);
        return 0;
    }
    if (!modal)
        return 0;

    QPointer<PageBase> self(this);
    const QPointer<QWidget> pane(parentWidget());
    const int verdict = progress->exec();
    if (!self) {
        exchange->Orphan(); // the page went while its window ran; the job ends by itself
        PostPageMessage(pane.data(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
        return 0;
    }
    delete progress.data();
    exchange->Join(); // the worker posted its end: it is leaving
    const int result = verdict == QDialog::Accepted ? 1 : 0;
    ExchangeEnded(*exchange, result);
    return result;
}

void PageBase::ExchangeEnded(PageExchange& exchange, int result, bool workerRan) {
    Q_UNUSED(result);
    if (exchange_.get() == &exchange)
        exchange_.reset();
    // The worker may have asked the user for the panel password: the next job presents it without asking.
    if (context_ != nullptr && workerRan)
        context_->panelPassword = exchange.request.panelPassword;
    if ((flags_ & CommFlag::NotifyDone) != 0)
        PostPageMessage(this, PageMessage::Done);
    PostPageMessage(parentWidget(), PageMessage::StatusRefresh);
    PostPageMessage(parentWidget(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
}

int PageBase::ReplyFromWorker(const PjlReplyItems& items, quint32 lParam) {
    // A page without its window has nothing to show the reply in: the job ends, the page stays as it is.
    if (!HasWindow())
        return CommResult::Failure;
    return OnReply(items, lParam);
}

void PageBase::FailureFromWorker(int code) {
    OnFailure(code);
}

void PageBase::RepeatFromWorker(CommRequest& request) {
    OnRepeat(request);
}

int PageBase::OnReply(const PjlReplyItems&, quint32) {
    return CommResult::Failure;
}

void PageBase::OnRepeat(CommRequest&) {}

void PageBase::OnFailure(int) {}
} // namespace tavo::toolbox
