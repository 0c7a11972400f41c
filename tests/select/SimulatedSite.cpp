/*
 * Builds a test site of printer simulators for the selection tests and points this process and its
 * children at it. The constructor starts the network simulators, the USB simulators, or both, as
 * the SiteOptions ask. It then writes a spooler JSON file with ports for them and sets environment
 * variables and a timing scale. WriteSpooler and Publish read addresses from the started
 * simulators, so they run after the Start calls. Start adds each start or command failure to
 * error_, which Error returns. HoldBusyDevice keeps a connection to the fourth USB simulator open
 * until ReleaseBusyDevice or the destructor closes it.
 */
#include "SimulatedSite.h"

#include "platform/Timing.h"
#include "platform/spooler/FileSpooler.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavo::test {

namespace {

// Ports of this process only: the printer on ::1 cannot take a loopback address of its own.
quint16 ProcessPortBase() {
    // Gives each process its own block of eight ports between 30000 and 53992, so parallel test
    // processes rarely collide; e.g. pid 12345 gives 12345 % 3000 = 345, then 30000 + 345 * 8 =
    // 32760.
    return static_cast<quint16>(30000 + (::getpid() % 3000) * 8);
}

// A TCP monitor port whose only property is the printer's address.
platform::SpoolerFilePort TcpPort(const QString& name, const QString& address) {
    return {name, QStringLiteral("TCPMON.DLL"), {{QStringLiteral("IPAddress"), address}}};
}

// Zero-pads to three digits, so 1 gives USB001 and 5 gives USB005.
platform::SpoolerFilePort UsbPort(int number) {
    return {QStringLiteral("USB%1").arg(number, 3, 10, QLatin1Char('0')), QStringLiteral("USBMON.DLL"), {}};
}

} // namespace

// snmpPort_ is set in the initializer list because StartNetwork reads it to configure every
// network simulator.
SimulatedSite::SimulatedSite(SiteOptions options) : options_(options), snmpPort_(ProcessPortBase()) {
    if (options_.network)
        StartNetwork();
    if (options_.usb)
        StartUsb();
    WriteSpooler();
    Publish();
}

SimulatedSite::~SimulatedSite() {
    ReleaseBusyDevice();
}

QString SimulatedSite::Error() const {
    return error_;
}

// A simulator that failed to start is still returned, so the accessors get a non-null pointer. Its
// error is appended, and none of its commands are sent. Each command that fails adds one line
// naming the simulator's address.
std::unique_ptr<PrinterSim> SimulatedSite::Start(PrinterSimOptions options, const QStringList& commands) {
    auto sim = std::make_unique<PrinterSim>(std::move(options));
    if (!sim->isRunning()) {
        error_ += sim->error() + u'\n';
        return sim;
    }
    for (const QString& command : commands) {
        if (!sim->command(command))
            error_ += QStringLiteral("%1: %2 failed\n").arg(sim->address(), command);
    }
    return sim;
}

void SimulatedSite::StartNetwork() {
    auto snmp = [this] {
        PrinterSimOptions options;
        options.snmp = true;
        options.snmpPort = snmpPort_;
        return options;
    };
    // Each network simulator gets its own MAC. The third also gets another sysobjectid, and the
    // fourth gets "mac fail" instead of a MAC.
    dual4_ = Start(snmp(), {"mac 0000AA10000A"});
    plain_ = Start(snmp(), {"mac 0000AA20000B"});
    other_ = Start(snmp(), {"mac 0000AA30000C", "sysobjectid 1.3.6.1.4.1.59321.10898.2.100.10.51.9"});
    noMac_ = Start(snmp(), {"mac fail"});

    // The IPv6 side of the first printer: same MAC, on ::1 with this process's own ports.
    const QString state = folder_.filePath("dual6.state");
    // The state file gives the ::1 simulator the same MAC as dual4_. If the file cannot be opened,
    // nothing is written, and that simulator starts without the MAC.
    QFile file(state);
    if (file.open(QIODevice::WriteOnly))
        file.write("[printer]\nmac = 0000AA10000A\n");
    file.close();
    PrinterSimOptions v6 = snmp();
    v6.fixedAddress = DualIpv6();
    // ::1 is shared with every other process, so the PJL and control ports come from this
    // process's port block, at base + 1 and base + 2.
    v6.pjlPort = static_cast<quint16>(snmpPort_ + 1);
    v6.controlPort = static_cast<quint16>(snmpPort_ + 2);
    v6.stateFile = state;
    dual6_ = Start(v6, {});
}

void SimulatedSite::StartUsb() {
    auto usb = [] {
        PrinterSimOptions options;
        options.usb = true;
        return options;
    };
    // Push order fixes the names: index i becomes lp<i> and port USB00(i+1), so the serial goes to
    // USB001.
    usb_.push_back(Start(usb(), {"info IWADEVICE SERIALNUM " + UsbSerial()}));
    usb_.push_back(Start(usb(), {"info-body IWADEVICE SERVICETAG=7PX3K2Q\\nPRINTERTYPE=COLOR"}));
    usb_.push_back(Start(usb(), {"device-id MFG:Tavo;garbage"}));
    usb_.push_back(Start(usb(), {}));
    // One folder of devices as the Tool Box sees them: lpN is USB00(N+1); lp4 points at nothing.
    const QString devices = folder_.filePath("usb");
    QDir().mkpath(devices);
    for (size_t index = 0; index < usb_.size(); ++index) {
        QFile::link(usb_[index]->usbSocketPath(), QStringLiteral("%1/lp%2").arg(devices).arg(index));
    }
    // The link target is never created, which stands for the fifth device being gone.
    QFile::link(folder_.filePath("gone/lp0"), devices + "/lp4");
}

QString SimulatedSite::Silent() const {
    const QString base = DualIpv4().isEmpty() ? QStringLiteral("127.0.0.1") : DualIpv4();
    return base.section(u'.', 0, 2) + QStringLiteral(".250");
}

QString SimulatedSite::SpoolerFile() const {
    return folder_.filePath("spooler.json");
}

void SimulatedSite::WriteSpooler() {
    platform::SpoolerFileContent content;
    if (options_.network) {
        content.ports = {TcpPort("IP_dual", DualIpv4()), TcpPort("IP_v6", DualIpv6()),
                         TcpPort("Office", Plain()), TcpPort("IP_other", OtherModel())};
    }
    if (options_.usb) {
        // Five USB ports but only four simulators, so USB005 has no device behind it.
        for (int number = 1; number <= 5; ++number)
            content.ports.append(UsbPort(number));
        // Both printers share USB001. The copy has attribute value 0x8 instead of the bidi flag.
        content.printers = {{"Desk", "USB001", platform::PrinterAttributeEnableBidi},
                            {"Desk copy", "USB001", 0x8}};
    }
    platform::WriteSpoolerFile(SpoolerFile(), content);
}

// A printer missing from the file yields a default-constructed SpoolerPrinter, so its default
// attributes are returned.
quint32 SimulatedSite::AttributesOf(const QString& printer) const {
    return platform::FileSpooler(SpoolerFile())
        .Printer(printer)
        .value_or(platform::SpoolerPrinter{})
        .attributes;
}

void SimulatedSite::Publish() const {
    QStringList hosts;
    for (const QString& host : {DualIpv4(), Plain(), OtherModel(), NoMac(), DualIpv6()}) {
        if (!host.isEmpty() && options_.network)
            hosts << host;
    }
    if (hosts.isEmpty()) {
        // No network printers: the discovery asks one address where nothing answers, briefly, instead of
        // broadcasting on the machine's own networks.
        hosts << Silent();
        // Shrinks SNMP timeouts to a tenth so the silent address costs little. When hosts exist
        // the variable is removed, so a scale set by an earlier site does not carry over.
        qputenv("QVSNMP_TIMEOUT_SCALE", "0.1");
    } else {
        qunsetenv("QVSNMP_TIMEOUT_SCALE");
    }
    qputenv("QVSNMP_PORT", QByteArray::number(snmpPort_));
    qputenv("QVSNMP_DISCOVERY_HOSTS", hosts.join(u',').toLatin1());
    qputenv("TAVO_SPOOLER_FILE", QFile::encodeName(SpoolerFile()));
    qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(folder_.filePath("usb")));
    qputenv("TAVO_USB_READ_TIMEOUT_MS", "100");
    // The scale is set both for child processes through the environment and for this process
    // through Timing.
    qputenv("TAVO_TIME_SCALE", "0.01");
    Timing::setScale(0.01);
}

bool SimulatedSite::HoldBusyDevice() {
    // Needs the fourth USB simulator. A second call while the device is held returns true without
    // reconnecting.
    if (usb_.size() < 4 || busyFd_ >= 0)
        return busyFd_ >= 0;
    const QByteArray path = QFile::encodeName(usb_[3]->usbSocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating zero that address{} provides, so a path filling
    // it is refused.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    char answer = 0;
    pollfd entry{fd, POLLIN, 0};
    // Each step runs only if the previous one succeeded. It sends 'O', waits up to ten seconds for
    // a byte, and counts the device as held only if that byte is 'K'.
    const bool held = fd >= 0 &&
                      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      ::send(fd, "O", 1, MSG_NOSIGNAL) == 1 && ::poll(&entry, 1, 10000) == 1 &&
                      ::read(fd, &answer, 1) == 1 && answer == 'K';
    if (!held) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    busyFd_ = fd;
    return true;
}

void SimulatedSite::ReleaseBusyDevice() {
    if (busyFd_ >= 0)
        ::close(busyFd_);
    // Reset unconditionally so HoldBusyDevice can connect again and the destructor never closes a
    // descriptor twice.
    busyFd_ = -1;
}

} // namespace tavo::test
