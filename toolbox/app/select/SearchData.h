#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"
#include "toolbox/comm/snmp/NetworkPrinterEntry.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The selection window's plain data and the rules that build it, kept apart from the widgets so that the
// search thread can fill it and tests can check it without a screen.
namespace tavo::toolbox {

// Bits of one search run.
namespace SearchKind {
inline constexpr int Usb = 1;
inline constexpr int Network = 2;
inline constexpr int TypedAddress = 4;
inline constexpr int Both = Usb | Network;
} // namespace SearchKind

// The printer model whose USB devices are offered.
inline constexpr char SelectableUsbModel[] = "P7315ex Color Laser";
// The identity query sent to each USB printer; its reply carries the serial number.
inline constexpr char IdentityQuery[] = "@PJL INFO IWADEVICE\r\n";
inline constexpr char DisplayNamePrefix[] = "TavoP7315-";

struct UsbPrinterEntry {
    QString portName;
    QString modelName;
    QString serialNumber;

    friend bool operator==(const UsbPrinterEntry&, const UsbPrinterEntry&) = default;
};
using UsbPrinterList = QList<UsbPrinterEntry>;

// A spooler port that points at a network address (numeric, as the search delivers addresses).
struct SpoolerPortTarget {
    QString portName;
    QString address;
};

// One row of the network list view: printer name, port names, address text.
struct NetworkRow {
    QString name;
    QString ports;
    QString address;
    friend bool operator==(const NetworkRow&, const NetworkRow&) = default;
};

// One row of the USB list view: serial number, model.
struct UsbRow {
    QString serialNumber;
    QString model;
    friend bool operator==(const UsbRow&, const UsbRow&) = default;
};

// Everything one run of the search thread hands back to the window.
struct SearchOutcome {
    int kind = 0;
    NetworkPrinterList network; // replaces the window's list when kind has Network
    UsbPrinterList usb;         // replaces the window's list when kind has Usb
    int usbBusyCount = 0;       // devices held by another program during this run
    bool switchToUsb = false;   // both searches ran, no network printer and at least one USB printer
    std::optional<PrinterChoice> typedChoice; // the accepted typed address (kind TypedAddress)
    bool cancelled = false;                   // the window went away while the run was going
};

// The MAC suffix from the octets of ifPhysAddress: bytes 4 to 6 as upper-case hexadecimal (missing bytes
// count as zero).
QString MacSuffix(const QByteArray& octets);
// "TavoP7315-" and the suffix, or the prefix alone for "000000".
QString DisplayNameFor(const QString& macSuffix);

// Appends to each entry the ports whose address equals the entry's address exactly, "/"-joined.
void AttachSpoolerPorts(NetworkPrinterList& list, const QList<SpoolerPortTarget>& ports);

// Folds later entries with the same MAC suffix (ignoring case, not "000000") into the first one: an IPv6
// later entry goes after the first entry's address and ports, an IPv4 one before them.
void MergeSamePrinters(NetworkPrinterList& list);

QList<NetworkRow> NetworkRows(const NetworkPrinterList& list);
// Only printers whose serial number is known.
QList<UsbRow> UsbRows(const UsbPrinterList& list);

// The address to connect to from the address column: the text before its first "/".
QString TargetFromAddressColumn(const QString& addressColumn);
// The port of the first entry with that serial number (ignoring case).
std::optional<QString> UsbPortOfSerial(const UsbPrinterList& list, const QString& serialNumber);

// The serial number in an identity reply: for the IWADEVICE item, the text after "SERIALNUM=" up to the next
// CR LF. nullopt when the reply has no item or an IWADEVICE value lacks "SERIALNUM=".
std::optional<QString> SerialFromIdentityReply(const PjlReplyItems& items);

} // namespace tavo::toolbox
