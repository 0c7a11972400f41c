#pragma once

#include "toolbox/cli/PrinterStatusReport.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavo::toolbox::cli {

// The printers' status in the Prometheus text exposition format (version 0.0.4): every metric family once,
// with its HELP and TYPE, holding one sample per printer (label printer="TARGET") and label value. Metrics a
// printer did not report are left out for it; tavo_printer_up is always there.
struct PrinterSample {
    QString target;
    PrinterStatusReport report;
};
QByteArray PrometheusExposition(const QList<PrinterSample>& printers);

// A label value escaped as the format asks: backslash, double quote and line feed.
QString EscapeLabelValue(const QString& value);

} // namespace tavo::toolbox::cli
