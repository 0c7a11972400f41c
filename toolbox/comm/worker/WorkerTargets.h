#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"

#include <QString>
#include <mutex>
#include <optional>

namespace tavo::toolbox {

class CommRequest;
class PrinterConnection;

// What the worker asks of a progress display. The worker calls these on its own thread; an implementation
// that lives on another thread is reached through QueuedProgressTarget (ThreadBridge.h).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    // Whether the display exists yet; must be safe to call from any thread.
    virtual bool IsReady() const = 0;
    // Total steps (text id 0: the default text). Stands for a sent ProgressStart.
    virtual void Start(int total, int textId) = 0;
    // Advance by steps (text id 0: text unchanged). Stands for a sent ProgressStep.
    virtual void Advance(int steps, int textId) = 0;
    // The job's result; stands for the posted ProgressEnd, so it must not wait for anything.
    virtual void End(int result, int textId) = 0;
};

// What the worker asks of the window that receives the replies.
class NotifyTarget {
public:
    virtual ~NotifyTarget() = default;
    // One reply; items are valid during the call only. Answer 0 done, 2 read more, 3 send again, other:
    // the job's result.
    virtual int OnReply(const PjlReplyItems& items, quint32 lParam) = 0;
    // The command is about to be sent again.
    virtual void OnRepeat(CommRequest& request) = 0;
    // The job failed with this code and had no progress display.
    virtual void OnFailure(int code) = 0;
};

// The open connection of a job while its panel lock is being unlocked, and the lock that serialises sends
// on it (shared with the job's keep-alive companion).
struct PanelLockSession {
    PrinterConnection* connection = nullptr;
    std::mutex* sendLock = nullptr;
};

struct PasswordOutcome {
    bool accepted = false;
    QString encodedPassword; // the accepted password's encoded form; never the typed digits
};

// Asks the user for the panel-lock password and presents it on the session's connection. nullopt when no
// prompt can be shown at all.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    virtual std::optional<PasswordOutcome> Ask(const PanelLockSession& session) = 0;
};

} // namespace tavo::toolbox
