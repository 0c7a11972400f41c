#pragma once

#include "PrinterSimulator.h"

#include <QString>
#include <QStringList>

namespace printersim {

struct CommandLine {
    SimulatorOptions options;
    QString stateFile;
    bool help = false;
    bool exitWithParent = false; // end when the program that started it is gone
    QString error;               // not empty: the arguments were wrong
};

CommandLine parseCommandLine(const QStringList& arguments);
QString usageText();

} // namespace printersim
