#pragma once

#include "PrinterState.h"

#include <QByteArray>
#include <QString>

namespace printersim {

// Reads a printer state file (format in README.md) over the given state. Returns an empty text on success,
// else a message naming the file and line.
QString loadStateFile(const QString& path, PrinterState& state);
QString applyStateText(const QByteArray& text, PrinterState& state);

} // namespace printersim
