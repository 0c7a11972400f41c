/*
 * Tests the SpoolerPorts functions against a FileSpooler written from a fixture holding one port
 * of each kind those functions tell apart: USB, local, standard TCP/IP, and web-services ports.
 * The TCP/IP ports are named or configured by number, by resolvable name, by names from
 * UnresolvableName, or by nothing. The web-services ports come with and without a matching device.
 * Tests change content_, call Save, and build a new spooler from the file. They cover port
 * addresses, queue resolution, following configured addresses, web-services hosts, address
 * families, HostFromLocationUrl, and choosing the file backend by environment variable.
 */
#include "toolbox/comm/spooler/SpoolerPorts.h"

#include "UnresolvableName.h"
#include "platform/spooler/CupsSpooler.h"
#include "platform/spooler/FileSpooler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace tavo::platform;
using namespace tavo::toolbox;

// Monitor names as the spooler file stores them; the functions under test decide a port's kind by
// these.
const QString Tcp = QStringLiteral("TCPMON.DLL");
const QString Wsd = QStringLiteral("WSD Port");
const QString Usb = QStringLiteral("USBMON.DLL");
const QString Local = QStringLiteral("Local Port");
// Spooler port names have no length limit of their own (a web-services port may be named after its URL).
const QString LongWsdPort = QStringLiteral("WSD-") + QString(300, u'x');

// A standard TCP/IP port whose configured IPAddress may itself be a host name or another port's
// name.
SpoolerFilePort TcpPort(const QString& name, const QString& address) {
    return {name, Tcp, {{"IPAddress", address}}};
}

// A web-services port is tied to a device by its DeviceID, which is looked for inside the devices'
// paths.
SpoolerFilePort WsdPort(const QString& name, const QString& deviceId) {
    return {name, Wsd, {{"DeviceID", deviceId}}};
}

// One spooler with every kind of port the rules tell apart.
class SpoolerPortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content_.ports = {
            {"USB001", Usb, {}},
            {"LPT1:", Local, {}},
            TcpPort("127.0.0.5", "127.0.0.5"),
            TcpPort("::1", "::1"),
            TcpPort("IP_printer", "localhost"),
            TcpPort(UnresolvableName("named"), "localhost"),
            TcpPort(UnresolvableName("nowhere"), UnresolvableName("nowhere-address")),
            TcpPort("IP_empty", ""),
            WsdPort("WSD-v6", "urn:uuid:AAAA"),
            WsdPort("WSD-v4", "urn:uuid:bbbb"),
            WsdPort("WSD-absent", "urn:uuid:cccc"),
            WsdPort("WSD-ftp", "urn:uuid:dddd"),
            {"WSD-noid", Wsd, {}},
            WsdPort(LongWsdPort, "urn:uuid:eeee"),
        };
        // "urn:uuid:AAAA" must match the upper-case "URN:UUID:AAAA" in the first path, so device
        // matching ignores case. The first location's "%25eth0" is an escaped IPv6 zone. No device
        // carries cccc, so WSD-absent has none.
        content_.wsdDevices = {
            {R"(\\?\SWD#DAFWSDProvider#URN:UUID:AAAA#{c30ecea0-11ef-4ef9-b02e-6af81e6e65c0})",
             "http://[FE80::1%25eth0]:5357/aaaa/"},
            {R"(\\?\swd#dafwsdprovider#urn:uuid:bbbb#x)", "HTTPS://Printer.Example:443/bbbb"},
            {R"(\\?\swd#dafwsdprovider#urn:uuid:dddd#x)", "ftp://127.0.0.1/dddd"},
        };
        Save();
    }

    // ASSERT in this helper only ends the helper; a failed write shows up as a failure, and the
    // calling test goes on.
    void Save() { ASSERT_TRUE(WriteSpoolerFile(File(), content_)); }
    QString File() const { return dir_.filePath("spooler.json"); }
    FileSpooler Spooler() const { return FileSpooler(File()); }

    QTemporaryDir dir_;
    SpoolerFileContent content_;
};

bool IsLoopback(const QString& address) {
    return address == "127.0.0.1" || address == "::1";
}

TEST_F(SpoolerPortsTest, PortAddressAnswersByMonitor) {
    struct Case {
        QString port;
        int code;
        QString text;
    } const cases[] = {
        {"127.0.0.5", PortAddressStandardTcpIp, "127.0.0.5"},
        {"ip_PRINTER", PortAddressStandardTcpIp, "localhost"}, // found ignoring case
        {"IP_empty", PortAddressStandardTcpIp, ""},
        {"wsd-v6", PortAddressWebServices, "WSD-v6"},
        {"usb001", PortAddressOther, "USB001"},
        {"LPT1:", PortAddressOther, "LPT1:"},
        {"COM9:", PortAddressOther, ""},
    };
    const FileSpooler spooler = Spooler();
    for (const Case& c : cases) {
        const PortAddressResult result = PortAddress(c.port, spooler);
        EXPECT_EQ(result.code, c.code) << c.port.toStdString();
        EXPECT_EQ(result.text, c.text) << c.port.toStdString();
    }
    const FileSpooler broken(dir_.filePath("missing.json"));
    EXPECT_EQ(PortAddress("USB001", broken).code, PortAddressNoMemory);
    EXPECT_TRUE(PortAddress("USB001", broken).text.isEmpty());
}

TEST_F(SpoolerPortsTest, ResolvePrinterQueueGivesTargetAndType) {
    struct Case {
        QString port;
        bool resolves;
        int type;
        QString target; // empty: a loopback address of the resolver's choice
    } const cases[] = {
        {"USB001", true, QueueTypeUsb, "USB001"},
        {"LPT1:", false, 0, ""},
        {"127.0.0.5", true, QueueTypeNetwork, "127.0.0.5"},
        {"::1", true, QueueTypeNetwork, "::1"},
        // Configured with a host name: the port name does not resolve, its configured address does.
        {UnresolvableName("named"), true, QueueTypeNetwork, ""},
        {UnresolvableName("nowhere"), false, 0, ""},
        {"WSD-v6", true, QueueTypeNetwork, "WSD-v6"},
        {LongWsdPort, true, QueueTypeNetwork, LongWsdPort},
        {"NOPORT", false, 0, ""},
        // The port is found ignoring case for its address, but the final check wants the exact name.
        {"usb001", false, 0, ""},
    };
    for (const Case& c : cases) {
        // Each row replaces the single printer, so only that row's port is in play. The printer is
        // then asked for as "TAVO p7315EX", which also shows that printer names match ignoring
        // case.
        content_.printers = {{"Tavo P7315ex", c.port, 0}};
        Save();
        const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue("TAVO p7315EX", Spooler());
        ASSERT_EQ(queue.has_value(), c.resolves) << c.port.toStdString();
        if (!queue) {
            continue;
        }
        EXPECT_EQ(queue->type, c.type) << c.port.toStdString();
        if (c.target.isEmpty()) {
            EXPECT_TRUE(IsLoopback(queue->target)) << queue->target.toStdString();
        } else {
            EXPECT_EQ(queue->target, c.target);
        }
    }
    EXPECT_FALSE(ResolvePrinterQueue("No Such Printer", Spooler()));
}

TEST_F(SpoolerPortsTest, ResolvePrinterQueueOnAPortNamedByAResolvableHost) {
    content_.ports.append(TcpPort("localhost", "localhost"));
    content_.printers = {{"Tavo", "localhost", 0}};
    Save();
    const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue("Tavo", Spooler());
    ASSERT_TRUE(queue);
    EXPECT_TRUE(IsLoopback(queue->target)) << queue->target.toStdString();
    EXPECT_EQ(queue->type, QueueTypeNetwork);
}

TEST_F(SpoolerPortsTest, ResolveHostNumericFollowsConfiguredAddressesAtMostSixSteps) {
    // A chain of ports, each configured with the name of the next; the last one holds a numeric address.
    const auto chain = [this](int steps) {
        // For steps = 6 the ports are chain0- to chain5-, each configured with the next name and
        // the last with 127.0.0.7. Six lookups reach the number, and seven steps must fail.
        for (int i = 0; i < steps; ++i) {
            const QString next = i + 1 < steps ? UnresolvableName(QStringLiteral("chain%1-").arg(i + 1))
                                               : QStringLiteral("127.0.0.7");
            content_.ports.append(TcpPort(UnresolvableName(QStringLiteral("chain%1-").arg(i)), next));
        }
        Save();
        return ResolveHostNumeric(UnresolvableName("chain0-"), Spooler());
    };
    EXPECT_EQ(chain(6), "127.0.0.7");
    // Restores content_ and the file to the fixture, dropping the six chain ports, so the
    // seven-step chain is built alone.
    SetUp();
    EXPECT_FALSE(chain(7));

    const FileSpooler spooler = Spooler();
    EXPECT_EQ(ResolveHostNumeric("127.0.0.5", spooler), "127.0.0.5");
    EXPECT_EQ(ResolveHostNumeric("::1", spooler), "::1");
    EXPECT_TRUE(IsLoopback(ResolveHostNumeric("localhost", spooler).value_or("")));
    EXPECT_FALSE(ResolveHostNumeric(UnresolvableName("nowhere"), spooler));
    // An empty name resolves to nothing.
    EXPECT_FALSE(ResolveHostNumeric("", spooler));
}

TEST_F(SpoolerPortsTest, ResolveHostNumericStopsOnAPortConfiguredWithItsOwnName) {
    const QString loop = UnresolvableName("loop");
    content_.ports.append(TcpPort(loop, loop));
    Save();
    // Must end without a result, proving that a port pointing at itself does not loop.
    EXPECT_FALSE(ResolveHostNumeric(loop, Spooler()));
}

TEST_F(SpoolerPortsTest, WsdPortHostComesFromTheMatchingDeviceLocation) {
    struct Case {
        QString port;
        std::optional<QString> host;
    } const cases[] = {
        {"WSD-v6", QString("fe80::1%eth0")},    // brackets and the port number are not part of the host
        {"wsd-V4", QString("printer.example")}, // lower-cased, https, port number left out
        {"WSD-absent", std::nullopt},           // no present device carries its id
        {"WSD-ftp", std::nullopt},              // neither http nor https
        {"WSD-noid", std::nullopt},             // no DeviceID to match
        {"USB001", std::nullopt},               // no configuration of that kind
        {"NOPORT", std::nullopt},
    };
    const FileSpooler spooler = Spooler();
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveWsdPortHost(c.port, spooler), c.host) << c.port.toStdString();
    }
    // IsWsdPort judges the port's monitor, not its device, so WSD-absent counts; unknown names do
    // not.
    EXPECT_TRUE(IsWsdPort("wsd-absent", spooler));
    EXPECT_FALSE(IsWsdPort("127.0.0.5", spooler));
    EXPECT_FALSE(IsWsdPort("WSD-none-such", spooler));
}

TEST_F(SpoolerPortsTest, AddressFamilyOfFollowsThePortKind) {
    struct Case {
        QString name;
        int family;
    } const cases[] = {
        {"127.0.0.5", 4},   // a standard TCP/IP port named by a numeric IPv4 address
        {"::1", 6},         // ... by a numeric IPv6 address
        {"IP_printer", -1}, // ... by a host name
        {"WSD-v6", 6},      // a web-services port: by the host of its device
        {"WSD-v4", 4},      {"WSD-absent", -1}, {"LPT1:", 0}, {"not a port", 0},
    };
    const FileSpooler spooler = Spooler();
    for (const Case& c : cases) {
        EXPECT_EQ(AddressFamilyOf(c.name, spooler), c.family) << c.name.toStdString();
    }
    EXPECT_EQ(AddressFamilyOf("127.0.0.5", FileSpooler(dir_.filePath("missing.json"))), -1);
}

TEST(HostFromLocationUrl, TakesTheHostPartOnly) {
    struct Case {
        QString url;
        std::optional<QString> host;
    } const cases[] = {
        {"http://[::1]/x", QString("::1")},
        {"http://[2001:db8::5]:80/ws/", QString("2001:db8::5")},
        {"http://10.0.0.9:3911/", QString("10.0.0.9")},
        {"http://printer.example", QString("printer.example")},
        {"https://user@printer.example:8443?x", QString("printer.example")},
        {"see http://host/page", QString("host")},
        {"http://", std::nullopt},
        {"http://[::1/x", std::nullopt},
        {"ftp://host/", std::nullopt},
        {"http://" + QString(300, u'a') + "/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostFromLocationUrl(c.url), c.host) << c.url.toStdString();
    }
}

} // namespace

namespace {

using namespace tavo::platform;
using namespace tavo::toolbox;

// With TAVO_SPOOLER_FILE set, the functions called without a spooler, and CreateSystemSpooler, use
// the file backend. SetPrinterAttributes writes the file back. Once the variable is unset, the
// system spooler is a CupsSpooler.
TEST(SystemSpooler, TheSpoolerFileVariableChoosesTheFileBackend) {
    QTemporaryDir dir;
    const QString file = dir.filePath("spooler.json");
    const SpoolerFileContent content{
        {{"Tavo USB", "USB001", PrinterAttributeEnableBidi}},
        {{"USB001", "USBMON.DLL", {}}, {"WSD-1", "WSD Port", {{"DeviceID", "uuid:1"}}}},
        {{"uuid:1", "http://[::1]:5357/"}}};
    ASSERT_TRUE(WriteSpoolerFile(file, content));

    // The previous value is saved and restored at the end only if it was set, so other tests in
    // the process see the same environment.
    const QByteArray before = qgetenv("TAVO_SPOOLER_FILE");
    qputenv("TAVO_SPOOLER_FILE", QFile::encodeName(file));
    const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue("Tavo USB");
    EXPECT_TRUE(queue && queue->target == "USB001" && queue->type == QueueTypeUsb);
    EXPECT_TRUE(IsWsdPort("wsd-1"));
    EXPECT_EQ(ResolveWsdPortHost("WSD-1"), "::1");
    EXPECT_TRUE(CreateSystemSpooler()->SetPrinterAttributes("Tavo USB", 0));
    EXPECT_EQ(ReadSpoolerFile(file)->printers[0].attributes, 0u);

    qunsetenv("TAVO_SPOOLER_FILE");
    EXPECT_NE(dynamic_cast<CupsSpooler*>(CreateSystemSpooler().get()), nullptr);
    if (!before.isNull()) {
        qputenv("TAVO_SPOOLER_FILE", before);
    }
}

} // namespace
