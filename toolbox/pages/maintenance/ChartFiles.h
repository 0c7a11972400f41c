#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The diagnostic charts the Chart Print page prints: each a pair of printer-ready files in the folder
// "CHARTFILE" beside the program, one for A4 and one for Letter paper.
namespace tavo::toolbox::charts {

struct Chart {
    int buttonId;
    int textId;
    QStringView letterFile;
    QStringView a4File;
    QStringView pattern; // handed to the worker, which puts "A4" or "LT" for the "%s"
};

const std::array<Chart, 6>& Charts();

// "CHARTFILE" in the program's folder.
QString ProgramChartFolder();

// The chart file named name in folder, its name compared without regard to case (the exact spelling wins; two
// names that differ only in case find none, as the worker would not know which to send). Only a regular file
// that can be read and is not empty counts.
std::optional<QString> FindChartFile(const QString& folder, QStringView name);

// The worker's path pattern: the folder of the file found and the chart's pattern.
QString PathPattern(const QString& foundFile, QStringView pattern);

} // namespace tavo::toolbox::charts
