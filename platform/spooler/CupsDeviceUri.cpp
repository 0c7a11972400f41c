/*
 * Turns a CUPS device URI into a port kind plus the host, port, USB identity or web location that
 * kind needs, and derives a spooler port name from the result. ParseCupsDeviceUri chooses by the
 * lowercased scheme and strips user information. CupsPortName reads only the parsed struct.
 */
#include "platform/spooler/CupsDeviceUri.h"

#include <QUrl>
#include <QUrlQuery>

namespace tavo::platform {

namespace {

constexpr int RawPort = 9100;
constexpr int LpdPort = 515;

QString SchemeOf(const QString& uri) {
    const qsizetype colon = uri.indexOf(u':');
    return colon > 0 ? uri.left(colon).toLower() : QString();
}

QString Bracketed(const QString& host) {
    // An IPv6 literal contains colons, so it is bracketed to keep the port separable: "fe80::1"
    // becomes "[fe80::1]".
    return host.contains(u':') ? u'[' + host + u']' : host;
}

void ParseNetwork(const QUrl& url, CupsDeviceUri& device, int defaultPort) {
    device.host = url.host(QUrl::FullyDecoded);
    device.port = url.port(defaultPort);
}

void ParseUsb(const QUrl& url, CupsDeviceUri& device) {
    device.make = url.host(QUrl::FullyDecoded);
    device.model = url.path(QUrl::FullyDecoded).mid(1);
    device.serial = QUrlQuery(url).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
}

CupsDeviceUri OtherDevice(const QString& uri) {
    CupsDeviceUri device;
    device.uri = uri;
    return device;
}

} // namespace

CupsDeviceUri ParseCupsDeviceUri(const QString& deviceUri) {
    CupsDeviceUri device;
    const QString scheme = SchemeOf(deviceUri);
    QUrl url(deviceUri, QUrl::StrictMode);
    // Handled before the validity check, so a dnssd URI is never rejected as malformed.
    if (scheme == u"dnssd") {
        // The service name may hold characters a strict parser rejects; keep it as it is.
        device.kind = CupsDeviceUri::Kind::WebServices;
        device.uri = deviceUri;
        return device;
    }
    if (!url.isValid()) {
        device.uri = deviceUri;
        return device;
    }
    url.setUserInfo(QString()); // a password in a device URI is nothing to show or pass on
    // The re-encoded form is stored, so uri can differ in spelling from the input.
    device.uri = url.toString(QUrl::FullyEncoded);

    if (scheme == u"socket" || scheme == u"lpd") {
        ParseNetwork(url, device, scheme == u"socket" ? RawPort : LpdPort);
        if (device.host.isEmpty()) {
            // A fresh Other is returned, keeping only the sanitized uri and no port.
            return OtherDevice(device.uri);
        }
        device.kind = CupsDeviceUri::Kind::StandardTcpIp;
    } else if (scheme == u"usb") {
        ParseUsb(url, device);
        device.kind = CupsDeviceUri::Kind::Usb;
    } else if (scheme == u"ipp" || scheme == u"ipps" || scheme == u"http" || scheme == u"https") {
        ParseNetwork(url, device, -1);
        if (device.host.isEmpty()) {
            return OtherDevice(device.uri);
        }
        device.kind = CupsDeviceUri::Kind::WebServices;
        QUrl location = url;
        location.setScheme(scheme == u"ipp" || scheme == u"http" ? QStringLiteral("http")
                                                                 : QStringLiteral("https"));
        location.setQuery(QString());
        device.location = location.toString(QUrl::FullyEncoded);
    }
    // An unknown scheme falls through to here with kind Other and only uri set.
    return device;
}

QString CupsPortName(const CupsDeviceUri& device) {
    switch (device.kind) {
    case CupsDeviceUri::Kind::StandardTcpIp:
        if (device.port == RawPort) {
            return device.host;
        }
        return Bracketed(device.host) + u':' + QString::number(device.port);
    case CupsDeviceUri::Kind::WebServices:
        return QStringLiteral("WSD-") + device.uri;
    case CupsDeviceUri::Kind::Usb:
    case CupsDeviceUri::Kind::Other:
        break;
    }
    return device.uri;
}

} // namespace tavo::platform
