#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavo::toolbox {

// The longest printer name taken from the command line.
inline constexpr int MaxPrinterNameLength = 259;

// The command line as one text: the arguments after the program's name joined with spaces.
QString JoinCommandLine(const QStringList& argumentsAfterProgram);

// The spooler printer name given with "/P:" (found ignoring case): the text after it, at most 259 characters,
// with its case kept, because print queue names are case-sensitive. nullopt without "/P:".
std::optional<QString> PrinterNameFromCommandLine(const QString& commandLine);

// Whether the program was asked for its usage.
bool WantsUsage(const QStringList& argumentsAfterProgram);

QString UsageText();

} // namespace tavo::toolbox
