/*
 * Runs one printer job per target on a pool of std::jthread workers while the calling thread waits
 * and relays stop requests. Each worker takes the next target index from an atomic counter, runs
 * the job with a JobControl it registers in that target's slot, and reports the outcome; the run
 * ends once every target is reported. Two mutexes split the shared state: controlsMutex_ guards
 * the registered controls and the stop level, doneMutex_ guards the counts, the sink calls and the
 * condition variable the waiter sleeps on.
 */
#include "toolbox/cli/FleetRunner.h"

#include "toolbox/comm/worker/CommFlags.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavo::toolbox::cli {
namespace {

// How often WaitUntilDone wakes to poll the stop requests when no printer finishes, so a stop
// reaches jobs in flight within about this time.
constexpr auto StopPollInterval = std::chrono::milliseconds(50);

// The state the run's threads share: which target is next, the controls of the jobs in flight, the sink.
class FleetState {
public:
    // targets, job and sink are held by reference and must outlive the state, as they do in
    // RunFleet; controls_ starts with one empty slot per target.
    FleetState(const QList<FleetTarget>& targets, const PrinterJob& job, const OutcomeSink& sink)
        : targets_(targets), job_(job), sink_(sink), controls_(static_cast<std::size_t>(targets.size())) {}

    void Work() {
        for (;;) {
            // fetch_add hands each index to exactly one thread; once the list is used up every
            // later fetch is at or past the end and the thread returns.
            const qsizetype index = next_.fetch_add(1);
            if (index >= targets_.size())
                return;
            const FleetTarget& target = targets_.at(index);
            // Every index taken is reported, skipped or not, so reported_ reaches the target count
            // exactly when all targets are done.
            Report(target, RunOne(index, target));
        }
    }

    // The stop level only rises (max over None, Reads, Everything) and is forwarded to every job
    // in flight; a JobControl ignores a level no higher than its own.
    void Stop(StopLevel level) {
        const std::lock_guard lock(controlsMutex_);
        stop_ = std::max(stop_, level);
        for (JobControl* control : controls_)
            if (control != nullptr)
                control->Stop(level);
    }

    void WaitUntilDone(const StopRequests& stops) {
        std::unique_lock lock(doneMutex_);
        // The predicate is checked under doneMutex_, so a Report between two polls is not missed;
        // each timeout asks the stop requests again.
        while (
            !doneChanged_.wait_for(lock, StopPollInterval, [this] { return reported_ == targets_.size(); })) {
            if (stops) {
                // doneMutex_ is released while Stop takes controlsMutex_ and cancels requests, so
                // workers can keep reporting meanwhile.
                lock.unlock();
                Stop(stops());
                lock.lock();
            }
        }
    }

    FleetSummary Summary() const {
        const std::lock_guard lock(doneMutex_);
        return summary_;
    }

private:
    PrinterOutcome RunOne(qsizetype index, const FleetTarget& target) {
        if (!target.problem.isEmpty()) {
            PrinterOutcome outcome;
            outcome.message = target.line > 0
                                  ? QStringLiteral("line %1: %2").arg(target.line).arg(target.problem)
                                  : target.problem;
            return outcome;
        }
        // The control lives on this worker's stack and is visible to Stop only while the job runs;
        // its slot is cleared before the control is destroyed.
        JobControl control;
        {
            const std::lock_guard lock(controlsMutex_);
            // Check and registration share one lock, so a stop either comes first and this target
            // is reported interrupted without starting, or finds the control and reaches the job,
            // which runs outside the lock.
            if (stop_ != StopLevel::None) {
                PrinterOutcome outcome;
                outcome.state = PrinterOutcome::State::Interrupted;
                outcome.result = CommResult::NotReady; // as the worker ends a job it was told to give up
                outcome.message = QStringLiteral("interrupted: not started");
                return outcome;
            }
            controls_[static_cast<std::size_t>(index)] = &control;
        }
        PrinterOutcome outcome = job_(target, control);
        const std::lock_guard lock(controlsMutex_);
        controls_[static_cast<std::size_t>(index)] = nullptr;
        return outcome;
    }

    void Report(const FleetTarget& target, const PrinterOutcome& outcome) {
        const std::lock_guard lock(doneMutex_);
        ++reported_;
        ++summary_.printers;
        switch (outcome.state) {
        case PrinterOutcome::State::Succeeded:
            ++summary_.succeeded;
            break;
        case PrinterOutcome::State::Failed:
            ++summary_.failed;
            break;
        case PrinterOutcome::State::Interrupted:
            ++summary_.interrupted;
            break;
        }
        // The sink runs under doneMutex_, so its calls never overlap and each comes after the
        // counts include that printer.
        if (sink_)
            sink_(target, outcome);
        doneChanged_.notify_all();
    }

    const QList<FleetTarget>& targets_;
    const PrinterJob& job_;
    const OutcomeSink& sink_;
    std::atomic<qsizetype> next_{0};

    std::mutex controlsMutex_;
    // Indexed like targets_; a slot is non-null only while that target's job runs.
    std::vector<JobControl*> controls_;
    StopLevel stop_ = StopLevel::None;

    mutable std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    qsizetype reported_ = 0;
    FleetSummary summary_;
};

} // namespace

// Threads are jobs limited by the target count and MaxFleetJobs: jobs 16 with 5 targets gives 5
// threads, jobs 1000 with 400 targets gives 256; an empty list starts none and WaitUntilDone
// returns at once.
FleetSummary RunFleet(const QList<FleetTarget>& targets, int jobs, const PrinterJob& job,
                      const OutcomeSink& sink, const StopRequests& stops) {
    FleetState state(targets, job, sink);
    const auto threadCount = static_cast<std::size_t>(
        std::clamp<qsizetype>(std::min<qsizetype>(jobs, targets.size()), 0, MaxFleetJobs));
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([&state] { state.Work(); });
    state.WaitUntilDone(stops);
    // Destroying the jthreads joins them; each has reported its last target, so its next fetch
    // ends its loop.
    threads.clear(); // joins
    return state.Summary();
}

// Success maps to an empty text; a code not listed gives "the job ended with result" and the
// number.
QString ResultMessage(int result) {
    switch (result) {
    case CommResult::Success:
        return {};
    case CommResult::Failure:
        return QStringLiteral(
            "Communication to printer failed (cannot connect, wrong model, send failed or no "
            "reconnect after restart)");
    case CommResult::NoReply:
        return QStringLiteral("no reply from the printer");
    case CommResult::NotReady:
        return QStringLiteral("printer not ready, or its status could not be read");
    case CommResult::NoPassword:
        return QStringLiteral("panel-lock password not given or refused");
    case CommResult::WrongPaper:
        return QStringLiteral("the tray holds neither A4 nor Letter");
    case CommResult::UsbBusy:
        return QStringLiteral("Unable to communicate as the USB-connected printer is being used.");
    default:
        return QStringLiteral("the job ended with result %1").arg(result);
    }
}

} // namespace tavo::toolbox::cli
