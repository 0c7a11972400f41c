/*
 * Reads the program's command line: the arguments are joined into one text, a printer name is cut
 * from it after "/P:", and a leading "--help" asks for the usage text.
 */
#include "toolbox/app/CommandLine.h"

namespace tavo::toolbox {

namespace {

const QString PrinterSwitch = QStringLiteral("/P:");

} // namespace

QString JoinCommandLine(const QStringList& argumentsAfterProgram) {
    return argumentsAfterProgram.join(u' ');
}

std::optional<QString> PrinterNameFromCommandLine(const QString& commandLine) {
    const qsizetype at = commandLine.indexOf(PrinterSwitch, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return std::nullopt;
    }
    // Everything after the first "/P:" is the name, later arguments included, so "x /p:Office
    // Laser" gives "Office Laser"; a shorter rest is taken whole.
    return commandLine.mid(at + PrinterSwitch.size(), MaxPrinterNameLength);
}

bool WantsUsage(const QStringList& argumentsAfterProgram) {
    // Only the first argument counts, and it must match exactly, case included.
    return !argumentsAfterProgram.isEmpty() && argumentsAfterProgram.front() == QStringLiteral("--help");
}

QString UsageText() {
    return QStringLiteral("Usage: WKB8RSZ [/P:printer]\n"
                          "  /P:printer  work with that print queue instead of choosing a printer\n"
                          "  --help      show this text\n");
}

} // namespace tavo::toolbox
