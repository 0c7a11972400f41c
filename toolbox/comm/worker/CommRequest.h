#pragma once

#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/comm/worker/StopSignal.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo::toolbox {

class PrinterConnection;

// One job for the communication worker. The caller owns it, fills it, starts it and either runs the progress
// display until End arrives or waits; the worker thread is always joined before the request goes away.
class CommRequest {
public:
    CommRequest() = default;
    ~CommRequest();
    CommRequest(const CommRequest&) = delete;
    CommRequest& operator=(const CommRequest&) = delete;

    // Targets of the worker's messages; all optional, none owned. They must outlive the run.
    ProgressTarget* progress = nullptr;
    NotifyTarget* notify = nullptr;
    PasswordPrompt* passwordPrompt = nullptr;

    PrinterConnection* connection = nullptr;
    // Set when the connection is held by another job that is waiting for this one (the panel-lock password):
    // sends are then serialised with that job's keep-alive companion.
    std::mutex* sharedSendLock = nullptr;

    quint32 flags = 0;
    QString command; // PJL text, or with SendFile the path of the file
    QString secondCommand;
    quint32 statusOption = 0;
    QString panelPassword; // encoded form only; read and updated by the worker
    int delayAfterSendMs = 0;
    QString target;         // empty: use the connection as it is, neither open nor close it
    int connectionType = 0; // 1 USB, 2 network, 0: do not open

    // Runs on the worker thread before anything else (e.g. to wait for an earlier request on the same
    // connection to end, so that the caller's thread never has to).
    std::function<void()> onStarting;
    // Runs on the worker thread as its very last step, with the result (e.g. to post "thread ended").
    std::function<void(int result)> onFinished;

    // Stores the connection; a non-empty target and a non-zero type are stored. A web-services spooler port
    // is replaced by its printer's host on the worker thread, before it opens the connection: finding that
    // host may take seconds, and the caller is usually the GUI thread.
    void SetConnection(PrinterConnection* printerConnection, const QString& newTarget, int type);
    void SetCommand(const QString& newCommand, quint32 newStatusOption, quint32 newFlags, int delayMs,
                    const QString& second);

    // Starts the worker thread; false when there is no connection, a run is still going or no thread starts.
    bool Start();
    // Waits for the worker thread to end and returns the job's result. Never call it on a thread that the
    // worker sends messages to.
    int Wait();
    bool IsFinished() const { return finished_.load(); }
    int Result() const { return result_.load(); }
    // Asks the worker to give up: its waits for the printer end at once (the job then ends as not ready),
    // and it sends nothing more. Any thread; does not wait.
    void Cancel() { cancel_.Signal(); }

private:
    friend class CommWorker;
    StopSignal cancel_;
    std::atomic<bool> finished_{true};
    std::atomic<int> result_{CommResult::Failure};
    std::thread thread_;
};

} // namespace tavo::toolbox
