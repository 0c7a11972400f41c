#pragma once

#include "toolbox/comm/dialogs/DialogSupport.h"
#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/ThreadBridge.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QDialog>
#include <QPointer>
#include <list>
#include <memory>
#include <mutex>

class QLineEdit;
class QPushButton;

namespace tavo::toolbox {

class PasswordDialog;

// The dialog's requests that are given up while their worker may still run (a closing readiness wait can
// take minutes). They are cancelled at once and joined on a worker thread, never on the GUI thread: each new
// request of the dialog waits for them before it starts, and the job that asked for the password waits for
// all of them before it uses the connection again.
class PasswordRequests {
public:
    // One request and the notify target that brings its replies to the dialog while it is current.
    struct Job;

    PasswordRequests();
    ~PasswordRequests(); // joins what is left: the last owner must not be the GUI thread
    PasswordRequests(const PasswordRequests&) = delete;
    PasswordRequests& operator=(const PasswordRequests&) = delete;

    // GUI thread: cancels the job and keeps it until it is joined.
    void Retire(std::unique_ptr<Job> job);
    // Any thread but the GUI thread: waits for every retired job's worker and frees them.
    void JoinAll();

private:
    std::mutex mutex_;
    std::list<std::unique_ptr<Job>> retired_;
};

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

    // The requests this dialog gave up; whoever holds them after the dialog joins them (JoinAll).
    std::shared_ptr<PasswordRequests> Requests() const { return requests_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnOk();
    void Present(const QString& encoded);
    void EndBusy();
    void AfterWorker();
    void RetireCurrent();
    friend struct PasswordRequests::Job;

    PanelLockSession session_;
    TextLookup texts_;
    MessageSink messages_;
    ControlIdMap controls_;
    QLineEdit* password_;
    QPushButton* ok_;
    std::shared_ptr<PasswordRequests> requests_;
    std::unique_ptr<PasswordRequests::Job> job_;
    quint64 jobSerial_ = 0; // only the current job's messages reach the dialog
    int attempts_ = 0;
    bool busy_ = false;
    bool accepted_ = false;
    QString encoded_;
};

// The worker's password prompt for a GUI program: runs PasswordDialog modally on the GUI thread while the
// worker waits, then (on the worker) joins the dialog's requests before the worker touches the connection
// again.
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
