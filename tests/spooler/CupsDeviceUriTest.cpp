/*
 * Checks how ParseCupsDeviceUri splits a CUPS device URI into kind, host, port, location and, for
 * usb URIs, make, model and serial, and how CupsPortName names the spooler port built from it.
 * Each case table is run row by row, and a failing expectation prints the URI that caused it.
 */
#include "platform/spooler/CupsDeviceUri.h"

#include <gtest/gtest.h>

namespace {

using tavo::platform::CupsDeviceUri;
using tavo::platform::CupsPortName;
using tavo::platform::ParseCupsDeviceUri;
using Kind = CupsDeviceUri::Kind;

TEST(CupsDeviceUri, MapsDeviceUrisToPorts) {
    struct Case {
        QString uri;
        Kind kind;
        QString portName;
        QString host;
        int port;
        QString location;
    } const cases[] = {
        {"socket://127.0.0.1", Kind::StandardTcpIp, "127.0.0.1", "127.0.0.1", 9100, ""},
        {"socket://127.0.0.1:9100/", Kind::StandardTcpIp, "127.0.0.1", "127.0.0.1", 9100, ""},
        {"socket://Printer.Example:19100?waiteof=false", Kind::StandardTcpIp, "printer.example:19100",
         "printer.example", 19100, ""},
        {"socket://[::1]", Kind::StandardTcpIp, "::1", "::1", 9100, ""},
        {"socket://[::1]:9101", Kind::StandardTcpIp, "[::1]:9101", "::1", 9101, ""},
        {"lpd://127.0.0.2/queue", Kind::StandardTcpIp, "127.0.0.2:515", "127.0.0.2", 515, ""},
        {"socket://", Kind::Other, "socket://", "", 0, ""},
        {"ipp://127.0.0.1:631/ipp/print", Kind::WebServices, "WSD-ipp://127.0.0.1:631/ipp/print", "127.0.0.1",
         631, "http://127.0.0.1:631/ipp/print"},
        {"ipps://user:secret@[::1]/ipp/print?x=1", Kind::WebServices, "WSD-ipps://[::1]/ipp/print?x=1", "::1",
         -1, "https://[::1]/ipp/print"},
        {"http://127.0.0.3/", Kind::WebServices, "WSD-http://127.0.0.3/", "127.0.0.3", -1,
         "http://127.0.0.3/"},
        {"dnssd://Tavo%20P7315ex._ipp._tcp.local./?uuid=1234", Kind::WebServices,
         "WSD-dnssd://Tavo%20P7315ex._ipp._tcp.local./?uuid=1234", "", 0, ""},
        {"parallel:/dev/lp0", Kind::Other, "parallel:/dev/lp0", "", 0, ""},
        {"", Kind::Other, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        const CupsDeviceUri device = ParseCupsDeviceUri(c.uri);
        EXPECT_EQ(device.kind, c.kind) << c.uri.toStdString();
        EXPECT_EQ(CupsPortName(device), c.portName) << c.uri.toStdString();
        EXPECT_EQ(device.host, c.host) << c.uri.toStdString();
        EXPECT_EQ(device.port, c.port) << c.uri.toStdString();
        EXPECT_EQ(device.location, c.location) << c.uri.toStdString();
        // Whatever the row, the stored URI must have dropped the user:secret part of the ipps row.
        EXPECT_FALSE(device.uri.contains("secret")) << c.uri.toStdString();
    }
}

TEST(CupsDeviceUri, ReadsMakeModelAndSerialOfUsbDevices) {
    struct Case {
        QString uri;
        QString make, model, serial;
    } const cases[] = {
        {"usb://Tavo/P7315ex%20Color%20Laser?serial=AB12%2F3&interface=1", "Tavo", "P7315ex Color Laser",
         "AB12/3"},
        {"usb://Tavo/P7315ex", "Tavo", "P7315ex", ""},
    };
    for (const Case& c : cases) {
        const CupsDeviceUri device = ParseCupsDeviceUri(c.uri);
        EXPECT_EQ(device.kind, Kind::Usb);
        // Make is compared ignoring case, so the parser may normalise its case; model and serial
        // must match exactly.
        EXPECT_EQ(device.make.toLower(), c.make.toLower());
        EXPECT_EQ(device.model, c.model);
        EXPECT_EQ(device.serial, c.serial);
    }
}

} // namespace
