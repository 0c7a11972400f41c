#pragma once

#include <mutex>

namespace tavo::toolbox {
class CommRequest;
}

namespace tavo::toolbox::cli {

// How far the user has asked a run to stop (Ctrl-C once, twice).
enum class StopLevel { None = 0, Reads = 1, Everything = 2 };

// What one printer's job shares with the run: the worker request in flight, so that a stop can cancel it.
// A stop at level Reads cancels requests that only read and lets a write that is under way finish; level
// Everything cancels writes too. A request never starts once the stop covers it.
class JobControl {
public:
    enum class Kind { Read, Write };
    enum class Outcome { Ran, NotStarted };

    // Starts the request (the worker thread) unless a stop already covers it, waits for it and gives its
    // result through result. The request may be cancelled while it runs.
    Outcome Run(CommRequest& request, Kind kind, int& result);

    // Whether a stop covers work of this kind; a job checks it between its steps.
    bool Stopped(Kind kind) const;
    // Whether a stop cancelled a request of this job while it ran.
    bool WasCancelled() const;

    // Called by the run (any thread).
    void Stop(StopLevel level);

private:
    static bool Covers(StopLevel level, Kind kind);

    mutable std::mutex mutex_;
    StopLevel level_ = StopLevel::None;
    CommRequest* running_ = nullptr;
    Kind runningKind_ = Kind::Read;
    bool cancelled_ = false;
};

} // namespace tavo::toolbox::cli
