#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace tavo::toolbox {

class PrinterConnection;

inline constexpr int StatusOpenAttempts = 11;

// Reads the status line's text from the printer on a connection of the status line's own: USB printers are
// opened (up to 11 tries, showing "Power Off" after each failure but the last), network printers only get the
// target (their device ID comes by SNMP). The model must be ours; the status field's code gives the text.
// Stops at once with 0 when cancelled after a failed try. Runs on the status thread; touches no widget.
int ReadPrinterStatus(PrinterConnection& connection, const QString& target, int connectionType,
                      const std::atomic<bool>& cancelled, const std::function<void(int textId)>& showInterim);

} // namespace tavo::toolbox
