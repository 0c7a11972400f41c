/*
 * Turns parsed options into a run over one printer or a targets file and then into an exit code.
 * Targets, the import document and the export folder are all checked before any printer is
 * contacted. A per-printer job closure picks the export, import or worker path, runs the same way
 * on every fleet thread, and appends its buffered diagnostics to failure messages. OutcomePrinter
 * prints each outcome under a lock as RunFleet reports it. Finish adds the Prometheus exposition
 * and the fleet summary. The exit code comes from the fleet counts, or for one printer from its
 * last result.
 */
#include "toolbox/cli/CliRun.h"

#include "toolbox/cli/CEscapes.h"
#include "toolbox/cli/CliJob.h"
#include "toolbox/cli/PrometheusText.h"
#include "toolbox/cli/SettingsCatalogue.h"
#include "toolbox/cli/SettingsTransfer.h"
#include "toolbox/comm/worker/CommFlags.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <mutex>
#include <netdb.h>

namespace tavo::toolbox::cli {
namespace {

// JSON and Prometheus apply only to status. Other actions print text whatever the format.
bool MachineFormat(const CliOptions& options) {
    return options.action == Action::Status && options.format != OutputFormat::Text;
}

// The escaped message is appended only when the job did not succeed, for example
// "result<TAB>1<TAB>host not found: x".
QString ResultLine(const PrinterOutcome& outcome) {
    QString line = QStringLiteral("result\t%1").arg(outcome.result);
    if (outcome.state != PrinterOutcome::State::Succeeded && !outcome.message.isEmpty())
        line += u'\t' + Escape(outcome.message);
    return line;
}

QString SummaryLine(const FleetSummary& summary) {
    return QStringLiteral("summary\tprinters=%1\tsucceeded=%2\tfailed=%3\tinterrupted=%4")
        .arg(summary.printers)
        .arg(summary.succeeded)
        .arg(summary.failed)
        .arg(summary.interrupted);
}

// Writes an exported document to the file the user asked for or (many printers) a file per printer in a
// folder, replaced whole or not at all. Called on the printer's own thread: a file's sync to disk then holds
// no other printer.
std::optional<QString> SaveExport(const CliOptions& options, const FleetTarget& target,
                                  const QByteArray& document) {
    // A single printer writes to outputPath itself. A fleet writes to one file per target in that
    // folder, so outputPath "out" and target "printer1" give "out/printer1.json".
    const QString path = options.targetsFile.isEmpty()
                             ? options.outputPath
                             : QDir(options.outputPath).filePath(target.target + QLatin1String(".json"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or failed commit leaves any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

// Prints each printer's outcome as it finishes, and what belongs at the end.
class OutcomePrinter {
public:
    OutcomePrinter(const CliOptions& options, QTextStream& out, QTextStream& err)
        : options_(options), fleet_(!options.targetsFile.isEmpty()), out_(out), err_(err) {}

    // A successful export with no output path sends the raw document to standard output.
    // lastResult_ and lastState_ record whichever printer printed last, which is the only one for
    // a single target.
    void Print(const FleetTarget& target, PrinterOutcome outcome) {
        const std::lock_guard lock(mutex_);
        if (options_.action == Action::SettingsExport && outcome.state == PrinterOutcome::State::Succeeded &&
            options_.outputPath.isEmpty())
            out_ << QString::fromUtf8(outcome.payload);
        lastResult_ = outcome.result;
        lastState_ = outcome.state;
        if (MachineFormat(options_))
            PrintMachine(target, outcome);
        else
            PrintText(target, outcome);
        out_.flush();
        err_.flush();
    }

    void Finish(const FleetSummary& summary) {
        // Samples are ordered by their line in the targets file. stable_sort keeps entries with
        // equal lines in arrival order.
        if (options_.action == Action::Status && options_.format == OutputFormat::Prometheus) {
            // In the order of the targets file, whatever order the printers finished in.
            std::stable_sort(samples_.begin(), samples_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            QList<PrinterSample> samples;
            for (const auto& [line, sample] : samples_)
                samples.append(sample);
            out_ << QString::fromUtf8(PrometheusExposition(samples));
        }
        if (fleet_)
            (MachineFormat(options_) ? err_ : out_) << SummaryLine(summary) << '\n';
        out_.flush();
        err_.flush();
    }

    int LastResult() const { return lastResult_; }
    PrinterOutcome::State LastState() const { return lastState_; }

private:
    void PrintText(const FleetTarget& target, const PrinterOutcome& outcome) {
        // In a fleet, every line is prefixed with the escaped target and a tab, and a result line
        // always follows. A single printer's failure message goes to standard error instead.
        const QString prefix = fleet_ ? Escape(target.target) + u'\t' : QString();
        for (const QString& line : outcome.lines)
            out_ << prefix << line << '\n';
        if (fleet_) {
            out_ << prefix << ResultLine(outcome) << '\n';
        } else {
            // An exported document alone on standard output stays a JSON document.
            if (options_.action != Action::SettingsExport)
                out_ << QStringLiteral("result\t%1").arg(outcome.result) << '\n';
            if (outcome.state != PrinterOutcome::State::Succeeded && !outcome.message.isEmpty())
                err_ << "toolbox-cli: " << outcome.message << '\n';
        }
    }

    void PrintMachine(const FleetTarget& target, const PrinterOutcome& outcome) {
        // An outcome without a status, such as an unresolved host, is reported with a
        // default-constructed report.
        const PrinterStatusReport report = outcome.status.value_or(PrinterStatusReport{});
        if (options_.format == OutputFormat::Json)
            out_ << QString::fromUtf8(StatusJson(target.target, report, outcome.result)) << '\n';
        else
            samples_.append({target.line, PrinterSample{target.target, report}});
        if (fleet_)
            err_ << Escape(target.target) << '\t' << ResultLine(outcome) << '\n';
        else if (outcome.state != PrinterOutcome::State::Succeeded)
            err_ << "toolbox-cli: " << outcome.message << '\n';
    }

    const CliOptions& options_;
    const bool fleet_;
    QTextStream& out_;
    QTextStream& err_;
    std::mutex mutex_;
    // Pairs each target's line number in the targets file with its sample, for ordering in Finish.
    QList<std::pair<int, PrinterSample>> samples_;
    // These defaults are what the exit code uses if no outcome was ever printed.
    int lastResult_ = CommResult::Failure;
    PrinterOutcome::State lastState_ = PrinterOutcome::State::Failed;
};

// Whether a network target's name resolves; a failed job then tells which of its causes it was.
bool Resolves(const QString& target) {
    // Removes the brackets from a bracketed literal, so "[::1]" becomes "::1", before getaddrinfo.
    // Any returned list is freed, and only a zero error counts as resolving.
    QString host = target;
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (found != nullptr)
        ::freeaddrinfo(found);
    return error == 0;
}

// One manual address into several printers would give them all the same address: refused unless asked for
// (printers on separate networks may share an address).
std::optional<QString> SharedAddressProblem(const SettingsDocument& document,
                                            const QList<FleetTarget>& targets, const CliOptions& options) {
    // Counts only targets without a problem. For example, three targets with one invalid give two
    // printers, so a manual address is refused without --same-address.
    const std::optional<QString> key = SharedAddressKey(document.settings);
    const auto printers = std::count_if(targets.begin(), targets.end(),
                                        [](const FleetTarget& target) { return target.problem.isEmpty(); });
    if (!key || printers <= 1 || options.sameAddress)
        return std::nullopt;
    return QStringLiteral("settings.%1: the manual IP address %2 would go to all %3 printers, and printers "
                          "on one network must not share an address; import it into one printer (--target), "
                          "leave %1 out, or give --same-address for printers on separate networks")
        .arg(*key, document.settings.value(*key))
        .arg(printers);
}

// A single target is built from the options and carries TargetProblem's complaint, if any, in
// problem.
std::variant<QList<FleetTarget>, TargetListError> Targets(const CliOptions& options) {
    if (!options.targetsFile.isEmpty())
        return ReadTargetsFile(options.targetsFile);
    FleetTarget single;
    single.target = options.target;
    single.connectionType = options.connectionType;
    if (const std::optional<QString> problem = TargetProblem(options.target))
        single.problem = *problem;
    return QList<FleetTarget>{single};
}

} // namespace

int RunCommandLine(const CliOptions& options, QTextStream& out, QTextStream& err, const StopRequests& stops) {
    const auto targets = Targets(options);
    if (const auto* error = std::get_if<TargetListError>(&targets)) {
        err << "toolbox-cli: " << error->message << '\n';
        return DataErrorExitCode;
    }
    const bool fleet = !options.targetsFile.isEmpty();

    // A document to import is read and checked whole before any printer is asked anything.
    std::optional<SettingsDocument> document;
    // The whole document is loaded and checked, including the shared-address rule, before any job
    // runs, so a bad document touches no printer.
    if (options.action == Action::SettingsImport) {
        auto loaded = LoadSettingsDocument(options.settingsFile);
        if (const auto* error = std::get_if<DocumentError>(&loaded)) {
            err << "toolbox-cli: " << options.settingsFile << ": " << error->message << '\n';
            return DataErrorExitCode;
        }
        document = std::get<SettingsDocument>(std::move(loaded));
        if (const std::optional<QString> problem =
                SharedAddressProblem(*document, std::get<QList<FleetTarget>>(targets), options)) {
            err << "toolbox-cli: " << options.settingsFile << ": " << *problem << '\n';
            return DataErrorExitCode;
        }
    }
    // The folder is created only for fleet exports. A single export writes to outputPath as a
    // file.
    if (options.action == Action::SettingsExport && fleet && !QDir().mkpath(options.outputPath)) {
        err << "toolbox-cli: cannot make the folder " << options.outputPath << '\n';
        return DataErrorExitCode;
    }

    // Fleet jobs run at the same time and cannot share a terminal prompt, so only a single printer
    // may read standard input.
    const PasswordSource passwords = fleet ? EnvironmentPasswordSource() : StandardPasswordSource();
    // Runs on fleet threads. Everything it captures by reference lives until RunFleet returns.
    const PrinterJob job = [&](const FleetTarget& target, JobControl& control) {
        // Each printer's diagnostics are its own; a single printer's go straight to the terminal.
        QString diagnostics;
        QTextStream buffered(&diagnostics);
        QTextStream& jobErr = fleet ? buffered : err;
        PrinterOutcome outcome;
        // A name that does not resolve fails at once, before the worker spends its time-outs on it.
        if (target.connectionType == 2 && !Resolves(target.target)) {
            outcome.result = CommResult::Failure;
            outcome.message = QStringLiteral("host not found: %1").arg(target.target);
            return outcome;
        }
        switch (options.action) {
        case Action::SettingsExport:
            outcome = ExportSettings(target, control, jobErr, passwords);
            // A document that came back but could not be saved turns the success into a failure
            // carrying the write error.
            if (outcome.state == PrinterOutcome::State::Succeeded && !options.outputPath.isEmpty()) {
                if (const std::optional<QString> problem = SaveExport(options, target, outcome.payload)) {
                    outcome.state = PrinterOutcome::State::Failed;
                    outcome.result = CommResult::Failure;
                    outcome.message = *problem;
                }
            }
            break;
        case Action::SettingsImport:
            outcome = ImportSettings(target, control, jobErr, passwords, *document, options.dryRun,
                                     options.restart);
            break;
        default:
            outcome = RunPrinterJob(options, target, control, jobErr, passwords);
            break;
        }
        buffered.flush();
        // Buffered diagnostics join a failure's message on one line, so "a\nb\n" adds " (a; b)". A
        // single printer writes straight to err, so nothing is buffered.
        if (!diagnostics.isEmpty() && outcome.state != PrinterOutcome::State::Succeeded)
            outcome.message +=
                QStringLiteral(" (%1)").arg(diagnostics.trimmed().replace(u'\n', QLatin1String("; ")));
        return outcome;
    };

    OutcomePrinter printer(options, out, err);
    // --jobs matters only for a fleet. A single target always runs with one job.
    const int jobs = options.jobs > 0 ? options.jobs : DefaultFleetJobs;
    const FleetSummary summary = RunFleet(
        std::get<QList<FleetTarget>>(targets), fleet ? jobs : 1, job,
        [&printer](const FleetTarget& target, const PrinterOutcome& outcome) {
            printer.Print(target, outcome);
        },
        stops);
    printer.Finish(summary);

    // Any interruption takes precedence, then a fleet exits 0 only when no printer failed.
    if (summary.interrupted > 0)
        return InterruptedExitCode;
    if (fleet)
        return summary.failed == 0 ? 0 : FleetFailedExitCode;
    // One printer: the job's result is the exit code; the status byte holds 8 bits, keep others non-zero.
    const int result = printer.LastResult();
    // A failed state with a Success result still exits non-zero. Results outside 0..255, such as
    // 300 or -1, exit 1.
    if (printer.LastState() == PrinterOutcome::State::Failed && result == CommResult::Success)
        return CommResult::Failure;
    return (result >= 0 && result <= 255) ? result : 1;
}

} // namespace tavo::toolbox::cli
