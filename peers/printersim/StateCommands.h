#pragma once

#include "PrinterState.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace printersim {

// The result of one command that reads or changes the printer's state.
struct CommandResult {
    bool ok = true;
    QByteArray error;        // when not ok
    QList<QByteArray> lines; // data lines of the answer (may be empty)

    static CommandResult failure(QByteArray text) { return {false, std::move(text), {}}; }
    static CommandResult success(QList<QByteArray> lines = {}) { return {true, {}, std::move(lines)}; }
};

// The state commands shared by the control channel and the state file, e.g. "status 0x120",
// "set POWERSAVETIME 30", "info IWADEVICE SERVICETAG ABC1234". Unknown names give no result.
std::optional<CommandResult> applyStateCommand(PrinterState& state, const QByteArray& name,
                                               const QByteArray& arguments);

// The device ID as USB and SNMP serve it, with the status word in Base64 after "STS:".
QByteArray deviceIdOf(const PrinterState& state);
// The status word: status code (bytes 0-3, big-endian), tray paper code (bytes 48-49) and the status items
// a USB status monitor reads (writeUsbStatusItems in StatusObjects.h), 56 bytes in all.
QByteArray statusWordOf(const PrinterState& state);

// Texts of the enums, for answers and the state file.
QByteArray snmpAccessName(SnmpAccess access);
std::optional<SnmpAccess> snmpAccessFromName(const QByteArray& name);

// "\n" in a one-line text stands for a line break (the only escape).
QByteArray unescapeLineBreaks(const QByteArray& text);

} // namespace printersim
