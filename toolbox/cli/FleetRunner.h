#pragma once

#include "toolbox/cli/JobControl.h"
#include "toolbox/cli/PrinterStatusReport.h"
#include "toolbox/cli/TargetList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavo::toolbox::cli {

// How one printer's job ended.
struct PrinterOutcome {
    enum class State { Succeeded, Failed, Interrupted };
    State state = State::Failed;
    int result = 1;     // the job's result code
    QString message;    // what went wrong, or what the interruption left behind; empty on success
    QStringList lines;  // the command's own output lines for this printer
    QByteArray payload; // a machine-readable form of the answer (a JSON document), when the job makes one
    std::optional<PrinterStatusReport> status; // status: what the printer told
};

// The work for one printer; runs on one of the run's threads.
using PrinterJob = std::function<PrinterOutcome(const FleetTarget& target, JobControl& control)>;
// Told of each printer as it finishes (or is skipped), one call at a time.
using OutcomeSink = std::function<void(const FleetTarget& target, const PrinterOutcome& outcome)>;
// How far the user has asked the run to stop so far; polled by the run.
using StopRequests = std::function<StopLevel()>;

struct FleetSummary {
    int printers = 0;
    int succeeded = 0;
    int failed = 0;
    int interrupted = 0;
};

inline constexpr int DefaultFleetJobs = 16;
inline constexpr int MaxFleetJobs = 256;

// Runs the job on every target, at most `jobs` at a time, each printer on its own; one that fails, hangs
// (within the worker's bounds) or disappears never holds the others. A target with a problem is reported
// failed without a job. After a stop no further printer starts; those are reported interrupted.
FleetSummary RunFleet(const QList<FleetTarget>& targets, int jobs, const PrinterJob& job,
                      const OutcomeSink& sink, const StopRequests& stops);

// The text for a job result code.
QString ResultMessage(int result);

} // namespace tavo::toolbox::cli
