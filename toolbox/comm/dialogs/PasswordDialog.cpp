/*
 * Runs the panel-lock password dialog on the GUI thread and presents each typed password over the
 * session's open connection through a request of its own. Each request sits in a Job. The Job's
 * notify callbacks move to the GUI thread and reach the dialog only while the Job's serial still
 * matches jobSerial_. A replaced or abandoned job is cancelled and handed to PasswordRequests,
 * which joins it later on a worker thread. Ask runs the dialog modally from a worker, then joins
 * the leftover requests there before returning the outcome.
 */
#include "toolbox/comm/dialogs/PasswordDialog.h"

#include "toolbox/comm/worker/PanelPassword.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavo::toolbox {

struct PasswordRequests::Job final : public NotifyTarget {
    Job(PasswordDialog* owner, quint64 jobSerial) : dialog(owner), serial(jobSerial) {}

    // GUI thread only: the dialog while this job is its current one.
    PasswordDialog* Current() const {
        // Both checks are needed: the dialog may be gone, or a live dialog may have moved on to a
        // newer job with a higher serial.
        return dialog && dialog->jobSerial_ == serial ? dialog.data() : nullptr;
    }
    int OnReply(const PjlReplyItems& items, quint32 lParam) override {
        // The lambda's answer is what the worker gets, so a stale job answers Done instead of
        // reaching a dialog that no longer expects it.
        return SendTo(QCoreApplication::instance(), [this, &items, lParam] {
            PasswordDialog* current = Current();
            return current != nullptr ? current->OnReply(items, lParam) : int{ReplyAnswer::Done};
        });
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int code) override {
        SendTo(QCoreApplication::instance(), [this, code] {
            if (PasswordDialog* current = Current())
                current->OnFailure(code);
        });
    }

    QPointer<PasswordDialog> dialog; // read on the GUI thread only
    quint64 serial;
    CommRequest request; // last, so it is joined before the rest goes
};

PasswordRequests::PasswordRequests() = default;

PasswordRequests::~PasswordRequests() {
    JoinAll();
}

// Cancel comes before the lock, so the worker is told to stop at once. The job is only kept here,
// not joined, because the GUI thread must not wait.
void PasswordRequests::Retire(std::unique_ptr<Job> job) {
    job->request.Cancel();
    const std::lock_guard lock(mutex_);
    retired_.push_back(std::move(job));
}

void PasswordRequests::JoinAll() {
    std::list<std::unique_ptr<Job>> joining;
    {
        const std::lock_guard lock(mutex_);
        // Swapping under the lock and clearing outside it lets Retire keep adding jobs while the
        // possibly long joins run unlocked.
        joining.swap(retired_);
    }
    joining.clear(); // each request joins its worker as it goes
}

PasswordDialog::PasswordDialog(const PanelLockSession& session, TextLookup texts, MessageSink messages,
                               QWidget* parent)
    : QDialog(parent), session_(session), texts_(std::move(texts)), messages_(std::move(messages)),
      password_(new QLineEdit(this)), ok_(new QPushButton(this)),
      requests_(std::make_shared<PasswordRequests>()) {
    setWindowTitle(texts_(TextId::PasswordTitle));
    auto* prompt = new QLabel(texts_(TextId::PasswordPrompt), this);
    auto* label = new QLabel(texts_(TextId::PasswordLabel), this);
    label->setBuddy(password_);
    password_->setEchoMode(QLineEdit::Password);
    // The field takes at most PanelPassword::Length digits, but fewer still pass the validator,
    // which is why OnOk checks the length again.
    password_->setMaxLength(PanelPassword::Length);
    password_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    password_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    ok_->setText(texts_(TextId::Ok));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(texts_(TextId::Cancel), this);

    controls_.Add(PromptControl, prompt);
    controls_.Add(LabelControl, label);
    controls_.Add(PasswordControl, password_);
    controls_.Add(OkButton, ok_);
    controls_.Add(CancelButton, cancel);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* fields = new QFormLayout;
    fields->addRow(label, password_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    connect(ok_, &QPushButton::clicked, this, &PasswordDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &PasswordDialog::reject);
    password_->setFocus();
}

PasswordDialog::~PasswordDialog() {
    // The request's worker may still be in its closing readiness wait: it is cancelled and joined elsewhere.
    RetireCurrent();
}

void PasswordDialog::RetireCurrent() {
    if (!job_)
        return;
    // Raising the serial first makes this job's pending GUI-thread callbacks and its onFinished
    // post see a mismatch and do nothing.
    ++jobSerial_; // nothing more of it reaches this dialog
    requests_->Retire(std::move(job_));
}

PasswordOutcome PasswordDialog::Outcome() const {
    // A rejected or cancelled dialog gives an empty password even if one was encoded.
    return PasswordOutcome{accepted_, accepted_ ? encoded_ : QString()};
}

void PasswordDialog::OnOk() {
    if (busy_)
        return;
    encoded_.clear();
    const QString typed = password_->text();
    // A wrong length counts as a failed attempt without sending anything. With MaxAttempts 3, the
    // third such attempt shows the authentication failure and closes the dialog rejected.
    if (typed.size() != PanelPassword::Length) {
        ++attempts_;
        if (attempts_ >= MaxAttempts) {
            messages_(this, TextId::AuthenticationFailed);
            accepted_ = false;
            done(QDialog::Rejected);
        } else {
            messages_(this, TextId::InvalidPassword);
        }
        return;
    }
    // If encoding fails, nothing is sent and the dialog stays as it is.
    if (const std::optional<QString> encoded = PanelPassword::Encode(typed))
        Present(*encoded);
}

void PasswordDialog::Present(const QString& encoded) {
    const std::optional<QString> command = PanelPassword::PresentCommand(encoded);
    if (!command)
        return;
    encoded_ = encoded;
    // While busy_ is set, OnOk, closeEvent and reject do nothing; a reply, a failure or a failed
    // start clears it.
    busy_ = true;
    setCursor(Qt::WaitCursor);
    ok_->setFocus();
    setEnabled(false);

    // Any earlier job is retired before the new one takes the next serial, so only the new job's
    // messages get through.
    RetireCurrent();
    job_ = std::make_unique<PasswordRequests::Job>(this, ++jobSerial_);
    CommRequest& request = job_->request;
    request.notify = job_.get();
    request.SetConnection(session_.connection, QString(), 0);
    request.sharedSendLock = session_.sendLock;
    request.SetCommand(*command, StatusOption::None,
                       CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0, QString());
    // An earlier request on the same connection ends before this one starts; the GUI thread never waits.
    request.onStarting = [requests = std::weak_ptr<PasswordRequests>(requests_)] {
        if (const std::shared_ptr<PasswordRequests> earlier = requests.lock())
            earlier->JoinAll();
    };
    // AfterWorker runs only once the worker has finished, and only for the current serial; that is
    // where the dialog may close.
    request.onFinished = [dialog = QPointer<PasswordDialog>(this), serial = jobSerial_](int) {
        PostTo(QCoreApplication::instance(), [dialog, serial] {
            if (dialog && dialog->jobSerial_ == serial)
                dialog->AfterWorker();
        });
    };
    // A request that never starts gets no reply or failure, so the busy state ends here.
    if (!request.Start()) {
        EndBusy();
        messages_(this, TextId::CommunicationFailed);
    }
}

void PasswordDialog::EndBusy() {
    unsetCursor();
    setEnabled(true);
    busy_ = false;
}

int PasswordDialog::OnReply(const PjlReplyItems& items, quint32) {
    if (busy_)
        EndBusy();
    // An accepted value sets accepted_. A rejected value clears the encoded password and counts an
    // attempt. The dialog itself closes later, in AfterWorker.
    for (const PjlReplyItem& item : items) {
        if (item.value.compare(QLatin1String(PanelPassword::AcceptedValue), Qt::CaseInsensitive) == 0) {
            accepted_ = true;
        } else if (item.value.compare(QLatin1String(PanelPassword::RejectedValue), Qt::CaseInsensitive) ==
                   0) {
            encoded_.clear();
            // Checked before the increment: with attempts_ at 2 this is the third rejection, so it
            // shows the authentication failure, and AfterWorker then sees 3 and closes rejected.
            const bool lastAttempt = attempts_ >= MaxAttempts - 1;
            ++attempts_;
            if (lastAttempt) {
                accepted_ = false;
                messages_(this, TextId::AuthenticationFailed);
            } else {
                messages_(this, TextId::InvalidPassword);
            }
        }
    }
    // An empty reply is reported as a communication failure; accepted_ stays as it was.
    if (items.isEmpty())
        messages_(this, TextId::CommunicationFailed);
    busy_ = false;
    return ReplyAnswer::Done;
}

void PasswordDialog::OnRepeat(CommRequest&) {}

void PasswordDialog::OnFailure(int code) {
    if (busy_)
        EndBusy();
    // Only a busy USB printer gets its own text; every other code shows the communication failure.
    messages_(this, code == CommResult::UsbBusy ? TextId::UsbPrinterInUse : TextId::CommunicationFailed);
}

void PasswordDialog::AfterWorker() {
    // Closes after an acceptance or once the attempts are used up; otherwise the dialog stays open
    // for another try.
    if (attempts_ >= MaxAttempts || accepted_)
        done(accepted_ ? QDialog::Accepted : QDialog::Rejected);
}

void PasswordDialog::closeEvent(QCloseEvent* event) {
    if (busy_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void PasswordDialog::reject() {
    if (!busy_)
        QDialog::reject();
}

DialogPasswordPrompt::DialogPasswordPrompt(QWidget* parent, TextLookup texts, MessageSink messages)
    : parent_(parent),
      guiContext_(parent != nullptr ? static_cast<QObject*>(parent) : QCoreApplication::instance()),
      texts_(std::move(texts)), messages_(std::move(messages)) {}

std::optional<PasswordOutcome> DialogPasswordPrompt::Ask(const PanelLockSession& session) {
    if (guiContext_ == nullptr)
        return std::nullopt;
    std::shared_ptr<PasswordRequests> requests;
    const std::optional<PasswordOutcome> outcome =
        SendTo(guiContext_, [this, &session, &requests]() -> std::optional<PasswordOutcome> {
            // Built and destroyed inside the call, so the dialog lives only on the GUI thread.
            PasswordDialog dialog(session, texts_, messages_, parent_.data());
            dialog.exec();
            // Copying the shared requests keeps them alive past the dialog; the job that the
            // destructor retires lands in the same object and is joined below.
            requests = dialog.Requests();
            return dialog.Outcome();
        });
    // Here, on the job's worker: the dialog's requests end before the job uses the connection again.
    if (requests)
        requests->JoinAll();
    return outcome;
}

} // namespace tavo::toolbox
