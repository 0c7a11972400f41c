#pragma once

#include <QString>

namespace tavo::platform {

// What a CUPS device URI says about the port a queue prints to, in the Windows spooler's terms.
struct CupsDeviceUri {
    enum class Kind {
        StandardTcpIp, // socket://HOST[:PORT], lpd://HOST[:PORT]/QUEUE
        Usb,           // usb://MAKE/MODEL[?serial=S]
        WebServices,   // ipp, ipps, http, https, dnssd
        Other,         // parallel:, serial:, file:, anything unknown or malformed
    };

    Kind kind = Kind::Other;
    QString uri;                 // the device URI without user information
    QString host;                // StandardTcpIp, and WebServices except dnssd: without brackets
    int port = 0;                // StandardTcpIp: 9100 for socket, 515 for lpd when the URI names none
    QString make, model, serial; // Usb, percent-decoded
    QString location;            // WebServices except dnssd: the http(s) URL of the device
};

CupsDeviceUri ParseCupsDeviceUri(const QString& deviceUri);

// The spooler port name of a queue's device: the host for socket://HOST or socket://HOST:9100, "HOST:PORT"
// ("[v6]:PORT") for other TCP ports, "WSD-" and the URI for web services, the URI for everything else. USB
// ports are named after the present device they resolve to (USBnnn), which needs the device list.
QString CupsPortName(const CupsDeviceUri& device);

} // namespace tavo::platform
