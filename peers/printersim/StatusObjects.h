#pragma once

#include "SnmpAgent.h"
#include "StateCommands.h"

#include <QList>
#include <optional>

namespace printersim {

// The objects a status monitor polls: standard Printer-MIB objects where one carries the value (supply
// levels, covers, input trays) and the printer's private status subtree for the rest (README.md lists them).
inline constexpr char PrivateStatusRoot[] = "1.3.6.1.4.1.58877.8.64.4.2.3";
QList<SnmpAgent::ServedObject> statusObjects();

// The scenario commands that change them ("status-word 3 0x8000", "cover 1 open", ...). Unknown names give
// no result.
std::optional<CommandResult> applyStatusCommand(PrinterState& state, const QByteArray& name,
                                                const QByteArray& arguments);
// One line per command, for "help".
QList<QByteArray> statusCommandHelp();

} // namespace printersim
