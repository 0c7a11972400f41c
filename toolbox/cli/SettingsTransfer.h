#pragma once

#include "toolbox/cli/CliJob.h"
#include "toolbox/cli/FleetRunner.h"
#include "toolbox/cli/SettingsDocument.h"

#include <QTextStream>
#include <variant>

namespace tavo::toolbox::cli {

// Reads a settings document from a file (at most MaxDocumentBytes) and checks it against the settings pages'
// declarations: every name one of their rows, every value one of the row's values.
std::variant<SettingsDocument, DocumentError> LoadSettingsDocument(const QString& path);

// Reads every setting the settings and maintenance pages read, with their queries, into a document (the
// outcome's payload).
PrinterOutcome ExportSettings(const FleetTarget& target, JobControl& control, QTextStream& err,
                              const PasswordSource& passwords);

// Reads the printer's settings, then writes the document's values that differ, with the pages' rules;
// with dryRun prints the lines instead. The printer restarts only where a page would and only with restart.
PrinterOutcome ImportSettings(const FleetTarget& target, JobControl& control, QTextStream& err,
                              const PasswordSource& passwords, const SettingsDocument& document, bool dryRun,
                              bool restart);

} // namespace tavo::toolbox::cli
