/*
 * Lets the run stop one job's worker request from another thread: Run on the job's thread and Stop
 * on any thread meet under one mutex, so a request is either never started or is registered where
 * Stop can cancel it.
 */
#include "toolbox/cli/JobControl.h"

#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/comm/worker/CommRequest.h"

namespace tavo::toolbox::cli {

// Everything covers both kinds; Reads covers only reads, so a write under way finishes.
bool JobControl::Covers(StopLevel level, Kind kind) {
    return level == StopLevel::Everything || (level == StopLevel::Reads && kind == Kind::Read);
}

JobControl::Outcome JobControl::Run(CommRequest& request, Kind kind, int& result) {
    {
        // Start and registration under one lock, so a stop either sees the request or prevents its start.
        const std::lock_guard lock(mutex_);
        if (Covers(level_, kind))
            return Outcome::NotStarted;
        // A request that fails to start is reported as Ran with Failure and is never registered.
        if (!request.Start()) {
            result = CommResult::Failure;
            return Outcome::Ran;
        }
        running_ = &request;
        runningKind_ = kind;
    }
    result = request.Wait();
    const std::lock_guard lock(mutex_);
    running_ = nullptr;
    return Outcome::Ran;
}

bool JobControl::Stopped(Kind kind) const {
    const std::lock_guard lock(mutex_);
    return Covers(level_, kind);
}

bool JobControl::WasCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

void JobControl::Stop(StopLevel level) {
    const std::lock_guard lock(mutex_);
    // Levels only rise; a write left running by a Reads stop is cancelled by a later Everything
    // stop.
    if (level <= level_)
        return;
    level_ = level;
    if (running_ != nullptr && Covers(level_, runningKind_)) {
        running_->Cancel();
        cancelled_ = true;
    }
}

} // namespace tavo::toolbox::cli
