/*
 * Runs one PrinterSearch at a time on its own thread, after a start pause that the stop can cut
 * short, and hands the outcome to the callback on that thread.
 */
#include "toolbox/app/select/SearchThread.h"

#include "platform/Timing.h"

namespace tavo::toolbox {

SearchThread::~SearchThread() {
    Stop();
}

bool SearchThread::Start(int kind, const QString& typedAddress, Finished finished) {
    if (IsRunning())
        return false;
    // A finished earlier run is joined before its thread is replaced; each run gets its own stop
    // and running flag, shared with its thread.
    Join();
    stop_ = std::make_shared<SearchStop>();
    running_ = std::make_shared<std::atomic<bool>>(true);
    thread_ =
        std::thread([stop = stop_, running = running_, kind, typedAddress, finished = std::move(finished)] {
            SearchOutcome outcome;
            outcome.kind = kind;
            if (stop->Sleep(Timing::scaled(StartPause))) {
                PrinterSearch search(*stop);
                outcome = search.Run(kind, typedAddress);
            }
            outcome.cancelled = stop->Raised();
            running->store(false);
            finished(std::move(outcome));
        });
    return true;
}

bool SearchThread::IsRunning() const {
    return running_ && running_->load();
}

void SearchThread::Stop() {
    if (stop_)
        stop_->Raise();
    Join();
}

void SearchThread::Join() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavo::toolbox
