#pragma once

#include "SnmpAgent.h"
#include "StateCommands.h"

#include <QList>
#include <cstdint>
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
// The state a cartridge reports for its toner level, as the printer's own gauge does: empty 2 (replace),
// up to LowTonerPercent 3 (low), else 0 (fine).
inline constexpr int LowTonerPercent = 20;
std::uint8_t tonerStateForLevel(int percent);

// The status items that a USB status monitor reads from the device ID's "STS:" field, written into the
// 52-byte status word: status words 1..6 (bytes 4-27), error code (28-31), all big-endian; toner remaining
// and toner states (32-35, 36-39), drum remaining and drum states (40-43, 44-47), each Y M C K; covers open
// (byte 50, bit c-1 for cover c) and the waste toner box state (byte 51).
void writeUsbStatusItems(const PrinterState& state, QByteArray& statusWord);

// One line per command, for "help".
QList<QByteArray> statusCommandHelp();

} // namespace printersim
