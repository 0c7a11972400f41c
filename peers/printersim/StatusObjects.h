#pragma once

#include "SnmpAgent.h"
#include "StateCommands.h"

#include <QList>
#include <cstdint>
#include <optional>

namespace printersim {

// The printer's private status subtree: what a status monitor polls that the standard MIBs cannot say
// (README.md lists them; PrinterMib.h serves the standard ones).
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
// The same for a drum: worn out 2 (replace), up to LowDrumPercent 3 (life almost reached), else 0.
inline constexpr int LowDrumPercent = 5;
std::uint8_t drumStateForLevel(int percent);

// The status items that a USB status monitor reads from the device ID's "STS:" field, written into the
// status word (which grows to 56 bytes; bytes 0-3 and 48-49 stay the Tool Box's): status words 1..6 (bytes
// 4-27), error code (28-31), both big-endian; toner remaining and toner states (32-35, 36-39), drum remaining
// and drum states (40-43, 44-47), each Y M C K; covers open (byte 50, bit c-1 for cover c), the waste toner
// box state (51), the level of tray 1, tray 2 and the MPF (52-54: percent, 0xFD open, 0xFE paper of unknown
// amount, 0xFF unknown) and the installed trays (55, bit t-1).
void writeUsbStatusItems(const PrinterState& state, QByteArray& statusWord);

// One line per command, for "help".
QList<QByteArray> statusCommandHelp();

} // namespace printersim
