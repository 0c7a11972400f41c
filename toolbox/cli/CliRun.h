#pragma once

#include "toolbox/cli/CliArguments.h"
#include "toolbox/cli/FleetRunner.h"

#include <QTextStream>

namespace tavo::toolbox::cli {

// Exit codes beyond the job results (BSD sysexits and the shell's convention for SIGINT).
inline constexpr int DataErrorExitCode = 65; // a settings document or targets file that cannot be used
inline constexpr int InterruptedExitCode = 130;
inline constexpr int FleetFailedExitCode = 1; // --targets: at least one printer failed

// Runs the command on the one --target or on every printer of --targets, writing the command's output to out
// and diagnostics to err (see docs/toolbox-cli.md for the formats), and returns the exit code.
int RunCommandLine(const CliOptions& options, QTextStream& out, QTextStream& err, const StopRequests& stops);

} // namespace tavo::toolbox::cli
