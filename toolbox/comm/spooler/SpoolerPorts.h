#pragma once

#include "platform/spooler/Spooler.h"

#include <QString>
#include <optional>

// Translation between the spooler's printers and ports and the targets the Tool Box connects to: a USB port
// name (type 1) or a network host (type 2). Every operation asks the spooler afresh; the overloads without a
// spooler use the system's (platform::CreateSystemSpooler).
namespace tavo::toolbox {

// Addresses and hosts handed back are at most this many characters (the sockets' 260-character buffers);
// port names are the spooler's own and are handed back whole.
inline constexpr int MaxSpoolerText = 259;

inline constexpr int PortAddressNoMemory = -1;     // the port enumeration failed; empty text
inline constexpr int PortAddressOther = 0;         // any other monitor (text: the port name), or no such port
inline constexpr int PortAddressStandardTcpIp = 1; // text: the configured address
inline constexpr int PortAddressWebServices = 2;   // text: the port name

inline constexpr int QueueTypeUsb = 1;
inline constexpr int QueueTypeNetwork = 2;

struct PortAddressResult {
    int code = PortAddressOther;
    QString text;
};

struct PrinterQueueTarget {
    QString target;
    int type = 0; // QueueTypeUsb or QueueTypeNetwork
};

// The address behind a port, by its monitor; the port name is matched ignoring case.
PortAddressResult PortAddress(const QString& portName, const platform::Spooler& spooler);
PortAddressResult PortAddress(const QString& portName);

// The numeric form of a host name. When the name does not resolve and names a standard TCP/IP port, its
// configured address is tried instead (following at most 6 such steps).
std::optional<QString> ResolveHostNumeric(const QString& name, const platform::Spooler& spooler);
std::optional<QString> ResolveHostNumeric(const QString& name);

// 4 or 6 for a web-services port (by its host) or for a standard TCP/IP port named by a numeric address;
// -1 when that host cannot be resolved or the TCP/IP port is named by a host name; otherwise PortAddress's
// code.
int AddressFamilyOf(const QString& name, const platform::Spooler& spooler);
int AddressFamilyOf(const QString& name);

bool IsWsdPort(const QString& portName, const platform::Spooler& spooler);
bool IsWsdPort(const QString& portName);

// The host of the device behind a web-services port, from its location URL.
std::optional<QString> ResolveWsdPortHost(const QString& portName, const platform::Spooler& spooler);
std::optional<QString> ResolveWsdPortHost(const QString& portName);

// The target and connection type of a printer queue ("/P:" on the command line).
std::optional<PrinterQueueTarget> ResolvePrinterQueue(const QString& printerName,
                                                      const platform::Spooler& spooler);
std::optional<PrinterQueueTarget> ResolvePrinterQueue(const QString& printerName);

// The host of an http:// or https:// location URL: the text after the scheme up to the next "/", without
// brackets around an IPv6 literal, without user information and without a port number (the host is
// connected to on the printer's own port, never on the location's).
std::optional<QString> HostFromLocationUrl(const QString& url);

// 4 or 6 when the text is a numeric IPv4 or IPv6 address, else 0.
int NumericAddressFamily(const QString& text);

} // namespace tavo::toolbox
