/*
 * Answers questions about spooler ports and printer queues, asking the given Spooler afresh each
 * time. PortAddress sorts a port by its monitor into standard TCP/IP, web services or other.
 * ResolveHostNumeric, AddressFamilyOf and ResolvePrinterQueue are built on it. Resolution goes
 * through getaddrinfo with zeroed hints. Resolved addresses and hosts pass the MaxSpoolerText
 * bound, while port names are returned whole.
 */
#include "toolbox/comm/spooler/SpoolerPorts.h"

#include <memory>
#include <netdb.h>
#include <sys/socket.h>

namespace tavo::toolbox {

namespace {

using platform::Spooler;
using platform::SpoolerPort;

constexpr int MaxConfiguredAddressSteps = 6;

bool IsTcpMonitor(const QString& monitor) {
    // Matches the whole name, ignoring case. IsWsdMonitor below instead accepts any monitor name
    // containing WSD in any case.
    return monitor.compare(QStringLiteral("TCPMON.DLL"), Qt::CaseInsensitive) == 0;
}

bool IsWsdMonitor(const QString& monitor) {
    return monitor.contains(QStringLiteral("WSD"), Qt::CaseInsensitive);
}

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// A name fit for the resolver: not empty, bounded, no NUL inside.
std::optional<QByteArray> ResolverName(const QString& name) {
    // size() counts UTF-16 units, so the bound is on characters, not on the UTF-8 bytes handed on.
    if (name.isEmpty() || name.size() > MaxSpoolerText || name.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    return name.toUtf8();
}

AddrInfoPtr Resolve(const QString& name, int flags) {
    const std::optional<QByteArray> host = ResolverName(name);
    if (!host) {
        return nullptr;
    }
    // Zeroed hints, never none: glibc adds AI_ADDRCONFIG to missing hints, and an IPv6 literal would then
    // not resolve on a host without a global IPv6 address.
    addrinfo hints{};
    hints.ai_flags = flags;
    addrinfo* result = nullptr;
    if (getaddrinfo(host->constData(), nullptr, &hints, &result) != 0) {
        return nullptr;
    }
    return AddrInfoPtr(result);
}

std::optional<SpoolerPort> FindPort(const QList<SpoolerPort>& ports, const QString& name,
                                    Qt::CaseSensitivity cs) {
    for (const SpoolerPort& port : ports) {
        if (port.name.compare(name, cs) == 0) {
            return port;
        }
    }
    return std::nullopt;
}

std::optional<QString> Bounded(QString text) {
    if (text.isEmpty() || text.size() > MaxSpoolerText) {
        return std::nullopt;
    }
    return text;
}

} // namespace

int NumericAddressFamily(const QString& text) {
    const AddrInfoPtr info = Resolve(text, AI_NUMERICHOST);
    if (!info) {
        return 0;
    }
    switch (info->ai_family) {
    case AF_INET:
        return 4;
    case AF_INET6:
        return 6;
    default:
        return 0;
    }
}

PortAddressResult PortAddress(const QString& portName, const Spooler& spooler) {
    const std::optional<QList<SpoolerPort>> ports = spooler.Ports();
    if (!ports) {
        return {PortAddressNoMemory, {}};
    }
    const std::optional<SpoolerPort> port = FindPort(*ports, portName, Qt::CaseInsensitive);
    if (!port) {
        return {PortAddressOther, {}};
    }
    if (IsTcpMonitor(port->monitor)) {
        const std::optional<QString> address = spooler.XcvData(port->name, QStringLiteral("IPAddress"));
        // A missing or overlong configured address still reports a standard TCP/IP port, but with
        // empty text.
        return {PortAddressStandardTcpIp,
                address && address->size() <= MaxSpoolerText ? *address : QString()};
    }
    if (IsWsdMonitor(port->monitor)) {
        return {PortAddressWebServices, port->name};
    }
    return {PortAddressOther, port->name};
}

std::optional<QString> ResolveHostNumeric(const QString& name, const Spooler& spooler) {
    QString current = name;
    AddrInfoPtr info = Resolve(current, 0);
    // Each step replaces a name that does not resolve with its port's configured address. A
    // non-TCP/IP port or an empty address ends the search, and ports naming each other stop after
    // six steps.
    for (int step = 0; !info && step < MaxConfiguredAddressSteps; ++step) {
        const PortAddressResult configured = PortAddress(current, spooler);
        if (configured.code != PortAddressStandardTcpIp || configured.text.isEmpty()) {
            return std::nullopt;
        }
        current = configured.text;
        info = Resolve(current, 0);
    }
    if (!info) {
        return std::nullopt;
    }
    char numeric[NI_MAXHOST] = {};
    if (getnameinfo(info->ai_addr, info->ai_addrlen, numeric, sizeof numeric, nullptr, 0, NI_NUMERICHOST) !=
        0) {
        return std::nullopt;
    }
    // The numeric text is bounded again; an address longer than MaxSpoolerText gives no result.
    return Bounded(QString::fromLatin1(numeric));
}

int AddressFamilyOf(const QString& name, const Spooler& spooler) {
    const PortAddressResult address = PortAddress(name, spooler);
    if (address.code == PortAddressWebServices) {
        const std::optional<QString> host = ResolveWsdPortHost(name, spooler);
        if (!host) {
            return -1;
        }
        return host->contains(u'.') ? 4 : 6;
    }
    if (address.code == PortAddressStandardTcpIp) {
        const int family = NumericAddressFamily(name);
        return family != 0 ? family : -1;
    }
    // This is -1 when the ports could not be listed, and 0 for any other port or for no port of
    // that name.
    return address.code;
}

bool IsWsdPort(const QString& portName, const Spooler& spooler) {
    const std::optional<QList<SpoolerPort>> ports = spooler.Ports();
    if (!ports) {
        return false;
    }
    const std::optional<SpoolerPort> port = FindPort(*ports, portName, Qt::CaseInsensitive);
    return port && IsWsdMonitor(port->monitor);
}

std::optional<QString> HostFromLocationUrl(const QString& url) {
    qsizetype start = url.indexOf(QStringLiteral("http://"), 0, Qt::CaseInsensitive);
    if (start >= 0) {
        start += 7;
    } else {
        start = url.indexOf(QStringLiteral("https://"), 0, Qt::CaseInsensitive);
        if (start < 0) {
            return std::nullopt;
        }
        start += 8;
    }
    qsizetype end = start;
    while (end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#') {
        ++end;
    }
    QString authority = url.mid(start, end - start);
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    QString host;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0) {
            return std::nullopt;
        }
        // For example, "[fe80::1%254]:80" gives "fe80::1%4", decoding the percent-encoded zone
        // separator.
        host = authority.mid(1, close - 1).replace(QStringLiteral("%25"), QStringLiteral("%"));
    } else if (authority.count(u':') == 1) {
        host = authority.left(authority.indexOf(u':'));
    } else {
        host = authority; // a name, an IPv4 address, or an IPv6 literal written without brackets
    }
    return Bounded(host);
}

std::optional<QString> ResolveWsdPortHost(const QString& portName, const Spooler& spooler) {
    const std::optional<QString> deviceId = spooler.XcvData(portName, QStringLiteral("DeviceID"));
    if (!deviceId || deviceId->isEmpty()) {
        return std::nullopt;
    }
    const QList<platform::WsdDeviceInterface> devices = spooler.WsdDeviceInterfacesFor(*deviceId);
    if (devices.isEmpty()) {
        return std::nullopt;
    }
    // Only the first device interface is used, and its location is lowered before parsing.
    return HostFromLocationUrl(devices.first().locationInformation.toLower());
}

std::optional<PrinterQueueTarget> ResolvePrinterQueue(const QString& printerName, const Spooler& spooler) {
    const std::optional<platform::SpoolerPrinter> printer = spooler.Printer(printerName);
    if (!printer || printer->portName.isEmpty()) {
        return std::nullopt;
    }
    const QString& portName = printer->portName;

    const PortAddressResult address = PortAddress(portName, spooler);
    // A port name is the spooler's own and has no length limit; only resolved addresses are bounded.
    std::optional<QString> target = portName;
    if (address.code == PortAddressStandardTcpIp) {
        target = NumericAddressFamily(address.text) != 0 ? Bounded(address.text)
                                                         : ResolveHostNumeric(portName, spooler);
    }
    if (!target) {
        return std::nullopt;
    }

    // The ports are listed again and matched case-sensitively here, so a name that matched above
    // only by ignoring case gives no result.
    const std::optional<QList<SpoolerPort>> ports = spooler.Ports();
    const std::optional<SpoolerPort> port =
        ports ? FindPort(*ports, portName, Qt::CaseSensitive) : std::nullopt;
    if (!port) {
        return std::nullopt;
    }
    if (IsTcpMonitor(port->monitor) || IsWsdMonitor(port->monitor)) {
        return PrinterQueueTarget{*target, QueueTypeNetwork};
    }
    // Requires a case-sensitive "USB" prefix on the port name; any other monitor or name gives no
    // target.
    if (port->name.startsWith(QStringLiteral("USB"))) {
        return PrinterQueueTarget{*target, QueueTypeUsb};
    }
    return std::nullopt;
}

} // namespace tavo::toolbox
