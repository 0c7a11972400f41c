#pragma once

#include "toolbox/cli/CliArguments.h"
#include "toolbox/cli/FleetRunner.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

namespace tavo::toolbox::cli {

// Where the panel-lock password comes from: one typed password per call, nullopt when there is none.
using PasswordSource = std::function<std::optional<QString>()>;

// TAVO_PANEL_PASSWORD once if it is set, otherwise lines of standard input (echo off on a terminal).
PasswordSource StandardPasswordSource();
// TAVO_PANEL_PASSWORD once if it is set, otherwise none: many printers at once cannot share a terminal.
PasswordSource EnvironmentPasswordSource();

// Runs one of the worker commands (exchange, send-file, model, status) on one printer: its fixed-format
// lines (without the result line) and, for status, what the printer told. Diagnostics go to err.
PrinterOutcome RunPrinterJob(const CliOptions& options, const FleetTarget& target, JobControl& control,
                             QTextStream& err, const PasswordSource& passwords);

// One job for the worker as the command line or a settings transfer gives it.
struct WorkerCommand {
    QString command;
    QString second;
    quint32 flags = 0;
    quint32 statusOption = 0;
    int delayMs = 0;
};

// Runs a worker job on one printer, delivering each reply to notify. The window-only flags are dropped and
// KeepAlive is added for network printers, as the Tool Box's pages do. started tells whether a stop kept the
// job from starting.
int RunWorkerCommand(const FleetTarget& target, JobControl& control, JobControl::Kind kind,
                     const WorkerCommand& command, NotifyTarget* notify, PasswordPrompt* prompt,
                     bool& started);

// A password prompt over a password source, three attempts like the dialog.
std::unique_ptr<PasswordPrompt> MakePasswordPrompt(PasswordSource source, QTextStream& err);

} // namespace tavo::toolbox::cli
