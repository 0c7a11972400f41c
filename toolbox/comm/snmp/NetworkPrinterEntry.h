#pragma once

#include <QList>
#include <QString>

namespace tavo::toolbox {

// One printer of the selection window's network list.
struct NetworkPrinterEntry {
    QString macSuffix;   // six upper-case hexadecimal digits, or empty
    QString address;     // one address, or an IPv4 and an IPv6 address joined by "/"
    int addressKind = 0; // 1 when the address found by the search contains ".", otherwise 2
    QString portNames;   // the spooler ports that point at the printer, joined by "/"
    QString displayName;
    QString sysObjectId; // as the device answered
};

using NetworkPrinterList = QList<NetworkPrinterEntry>;

} // namespace tavo::toolbox
