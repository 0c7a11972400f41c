#pragma once

#include "toolbox/comm/dialogs/DialogSupport.h"
#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/ThreadBridge.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace tavo::toolbox {

// Dialog 130: asks for the panel-lock password and presents it on the job's already open connection with a
// request of its own. Lives on the GUI thread; the reply of that request comes back through OnReply.
class PasswordDialog final : public QDialog, public NotifyTarget {
    Q_OBJECT
public:
    static constexpr int DialogId = 130;
    static constexpr int PromptControl = 4202;
    static constexpr int LabelControl = 4200;
    static constexpr int PasswordControl = 4201;
    static constexpr int OkButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int MaxAttempts = 3;

    PasswordDialog(const PanelLockSession& session, TextLookup texts, MessageSink messages,
                   QWidget* parent = nullptr);
    ~PasswordDialog() override;

    // Accepted flag and the encoded password (empty unless accepted).
    PasswordOutcome Outcome() const;
    bool IsBusy() const { return busy_; }
    int Attempts() const { return attempts_; }
    const ControlIdMap& Controls() const { return controls_; }

    int OnReply(const PjlReplyItems& items, quint32 lParam) override;
    void OnRepeat(CommRequest& request) override;
    void OnFailure(int code) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnOk();
    void Present(const QString& encoded);
    void EndBusy();
    void AfterWorker();

    PanelLockSession session_;
    TextLookup texts_;
    MessageSink messages_;
    ControlIdMap controls_;
    QLineEdit* password_;
    QPushButton* ok_;
    QueuedNotifyTarget workerSide_;
    std::unique_ptr<CommRequest> request_;
    int attempts_ = 0;
    bool busy_ = false;
    bool accepted_ = false;
    QString encoded_;
};

// The worker's password prompt for a GUI program: runs PasswordDialog modally on the GUI thread while the
// worker waits, and destroys it (joining its request) before the worker touches the connection again.
class DialogPasswordPrompt final : public PasswordPrompt {
public:
    DialogPasswordPrompt(QWidget* parent, TextLookup texts, MessageSink messages);
    std::optional<PasswordOutcome> Ask(const PanelLockSession& session) override;

private:
    QPointer<QWidget> parent_;
    QObject* guiContext_;
    TextLookup texts_;
    MessageSink messages_;
};

} // namespace tavo::toolbox
