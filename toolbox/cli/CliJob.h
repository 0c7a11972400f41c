#pragma once

#include "toolbox/cli/CliArguments.h"

#include <QTextStream>
#include <functional>
#include <optional>

namespace tavo::toolbox::cli {

// Where the panel-lock password comes from: one typed password per call, nullopt when there is none.
using PasswordSource = std::function<std::optional<QString>()>;

// TAVO_PANEL_PASSWORD once if it is set, otherwise lines of standard input (echo off on a terminal).
PasswordSource StandardPasswordSource();

// Runs one action with the communication worker, writes its fixed-format lines to out and diagnostics to err,
// and returns the job's result code.
int RunJob(const CliOptions& options, QTextStream& out, QTextStream& err, PasswordSource passwords);

} // namespace tavo::toolbox::cli
