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

PasswordDialog::PasswordDialog(const PanelLockSession& session, TextLookup texts, MessageSink messages,
                               QWidget* parent)
    : QDialog(parent), session_(session), texts_(std::move(texts)), messages_(std::move(messages)),
      password_(new QLineEdit(this)), ok_(new QPushButton(this)), workerSide_(this, *this) {
    setWindowTitle(texts_(TextId::PasswordTitle));
    auto* prompt = new QLabel(texts_(TextId::PasswordPrompt), this);
    auto* label = new QLabel(texts_(TextId::PasswordLabel), this);
    label->setBuddy(password_);
    password_->setEchoMode(QLineEdit::Password);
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
    // The request's worker may still be finishing; it sends nothing more once busy has cleared.
    request_.reset();
}

PasswordOutcome PasswordDialog::Outcome() const {
    return PasswordOutcome{accepted_, accepted_ ? encoded_ : QString()};
}

void PasswordDialog::OnOk() {
    if (busy_)
        return;
    encoded_.clear();
    const QString typed = password_->text();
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
    if (const std::optional<QString> encoded = PanelPassword::Encode(typed))
        Present(*encoded);
}

void PasswordDialog::Present(const QString& encoded) {
    const std::optional<QString> command = PanelPassword::PresentCommand(encoded);
    if (!command)
        return;
    encoded_ = encoded;
    busy_ = true;
    setCursor(Qt::WaitCursor);
    ok_->setFocus();
    setEnabled(false);

    request_.reset();
    request_ = std::make_unique<CommRequest>();
    request_->notify = &workerSide_;
    request_->SetConnection(session_.connection, QString(), 0);
    request_->sharedSendLock = session_.sendLock;
    request_->SetCommand(*command, StatusOption::None,
                         CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0, QString());
    request_->onFinished = [this](int) { PostTo(this, [this] { AfterWorker(); }); };
    if (!request_->Start()) {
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
    for (const PjlReplyItem& item : items) {
        if (item.value.compare(QLatin1String(PanelPassword::AcceptedValue), Qt::CaseInsensitive) == 0) {
            accepted_ = true;
        } else if (item.value.compare(QLatin1String(PanelPassword::RejectedValue), Qt::CaseInsensitive) ==
                   0) {
            encoded_.clear();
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
    if (items.isEmpty())
        messages_(this, TextId::CommunicationFailed);
    busy_ = false;
    return ReplyAnswer::Done;
}

void PasswordDialog::OnRepeat(CommRequest&) {}

void PasswordDialog::OnFailure(int code) {
    if (busy_)
        EndBusy();
    messages_(this, code == CommResult::UsbBusy ? TextId::UsbPrinterInUse : TextId::CommunicationFailed);
}

void PasswordDialog::AfterWorker() {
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
    return SendTo(guiContext_, [this, &session]() -> std::optional<PasswordOutcome> {
        PasswordDialog dialog(session, texts_, messages_, parent_.data());
        dialog.exec();
        return dialog.Outcome();
    });
}

} // namespace tavo::toolbox
