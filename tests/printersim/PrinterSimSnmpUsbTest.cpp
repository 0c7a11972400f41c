// The simulator's SNMP agent (asked with net-snmp's snmpget) and its simulated USB device.

#include "support/PrinterSim.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavo::test {
namespace {

using namespace std::chrono_literals;

// Checks the simulator's SNMP agent by running net-snmp's snmpget as a child process, and checks
// its simulated USB device through a Unix socket. snmpGetAt builds one GET in v1 or v3 and returns
// the printed value, or an empty string. statusWord decodes the base64 STS field of a device ID
// into raw bytes. The SNMP tests set printer state, access rules and a new address through the
// control channel, then read the three objects named below. The USB tests open the socket, send
// one channel byte, and then read the device's answer or exchange PJL with it.
constexpr char SysObjectId[] = "1.3.6.1.2.1.1.2.0";
constexpr char IfPhysAddress[] = "1.3.6.1.2.1.2.2.1.6.1";
constexpr char DeviceId[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202";

enum class Version { V1, V3 };

// One GET with snmpget: the value printed with -Oqv (-Oxqv for octets as hex), or empty when nothing came.
QString snmpGetAt(const QString& address, quint16 port, Version version, const char* oid, bool hex = false,
                  const QString& community = "public") {
    // A one-second timeout with no retry means a silent agent yields an empty result within about
    // a second. -On prints OIDs numerically and -Oqv prints the bare value.
    QStringList arguments{"-t", "1", "-r", "0", "-On", hex ? "-Oxqv" : "-Oqv"};
    // v3 uses authPriv with SHA authentication and AES privacy, so the simulator has to accept
    // this user and these keys.
    if (version == Version::V1)
        arguments << "-v1"
                  << "-c" << community;
    else
        arguments << "-v3"
                  << "-u"
                  << "Zdrivers"
                  << "-l"
                  << "authPriv"
                  << "-a"
                  << "SHA"
                  << "-A"
                  << "Pq7vLm2wXc9rTb4nHd6k"
                  << "-x"
                  << "AES"
                  << "-X"
                  << "Gz5kWy8sNf3jQx1mRv7c";
    arguments << QStringLiteral("%1:%2").arg(address).arg(port) << oid;
    QProcess process;
    process.start("snmpget", arguments);
    // A timeout and a non-zero exit both give an empty string, which the tests read as "not
    // answered".
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QString value = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    // In hex mode, any quotes net-snmp puts around the octet string are stripped before trimming.
    return hex ? value.remove('"').trimmed() : value;
}

QString snmpGet(const PrinterSim& sim, Version version, const char* oid, bool hex = false,
                const QString& community = "public") {
    return snmpGetAt(sim.address(), sim.snmpPort(), version, oid, hex, community);
}

QByteArray statusWord(const QString& deviceIdText) {
    QString id = deviceIdText;
    // -Oqv prints strings in quotes. Removing them keeps the closing quote out of the base64 text
    // when STS is the last field.
    id.remove('"');
    // The STS value runs up to the next ";", and fromBase64 turns it into the status bytes.
    const qsizetype start = id.indexOf("STS:") + 4;
    return QByteArray::fromBase64(id.mid(start, id.indexOf(';', start) - start).toLatin1());
}

class SnmpAgentTest : public testing::Test {
protected:
    void SetUp() override {
        if (QProcess::execute("snmpget", {"--version"}) < 0)
            GTEST_SKIP() << "snmpget (package snmp) is not installed";
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    }
    PrinterSim sim{PrinterSimOptions().withSnmp()};
};

TEST_F(SnmpAgentTest, AnswersTheThreeObjectsWithV1AndV3) {
    // The same checks run once with v1 and once with v3, so both paths must return identical
    // values.
    for (const Version version : {Version::V1, Version::V3}) {
        EXPECT_EQ(snmpGet(sim, version, SysObjectId), ".1.3.6.1.4.1.59321.10898.2.100.10.51.1094473295");
        EXPECT_EQ(snmpGet(sim, version, IfPhysAddress, true), "00 00 AA 5C 3E 71");
        const QString id = snmpGet(sim, version, DeviceId);
        EXPECT_TRUE(id.contains("MDL:P7315ex Color Laser;")) << id.toStdString();
        const QByteArray word = statusWord(id);
        ASSERT_GE(word.size(), 50);
        // The first four bytes hold the status code, big-endian. The default 0x120 reads 00000120,
        // and after "status 0x131" in the next test they read 00000131. Bytes 48 and 49 hold the
        // paper code the same way: 2 by default, 6 after "paper 6".
        EXPECT_EQ(word.left(4).toHex(), "00000120");
        EXPECT_EQ(word.mid(48, 2).toHex(), "0002");
    }
}

TEST_F(SnmpAgentTest, ObjectsFollowTheControlChannel) {
    ASSERT_TRUE(sim.command("status 0x131"));
    ASSERT_TRUE(sim.command("paper 6"));
    ASSERT_TRUE(sim.command("model Another Printer"));
    ASSERT_TRUE(sim.command("sysobjectid 1.3.6.1.4.1.59321.1.2.3"));
    // "mac fail" makes the MAC object missing, as the last check shows.
    ASSERT_TRUE(sim.command("mac fail"));
    const QString id = snmpGet(sim, Version::V1, DeviceId);
    EXPECT_TRUE(id.contains("MDL:Another Printer;"));
    EXPECT_EQ(statusWord(id).left(4).toHex(), "00000131");
    EXPECT_EQ(statusWord(id).mid(48, 2).toHex(), "0006");
    EXPECT_EQ(snmpGet(sim, Version::V1, SysObjectId), ".1.3.6.1.4.1.59321.1.2.3");
    // v1 reports the missing object as an error, so snmpget gives nothing.
    EXPECT_EQ(snmpGet(sim, Version::V1, IfPhysAddress), "");
}

TEST_F(SnmpAgentTest, AnswersOnlyTheVersionsItIsAllowed) {
    struct Case {
        const char* access;
        Version version;
        bool answered;
    };
    // The access mode is changed on the same simulator case after case, and each row's expectation
    // depends only on its own mode.
    const Case cases[] = {
        {"v1", Version::V1, true},  {"v1", Version::V3, false},  {"v3", Version::V3, true},
        {"v3", Version::V1, false}, {"off", Version::V1, false}, {"both", Version::V3, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim.command(QStringLiteral("snmp %1").arg(c.access)));
        EXPECT_EQ(!snmpGet(sim, c.version, SysObjectId).isEmpty(), c.answered)
            << c.access << (c.version == Version::V1 ? " v1" : " v3");
    }
    // After the loop the access mode is "both", so this v1 request fails only because of the
    // community.
    EXPECT_EQ(snmpGet(sim, Version::V1, SysObjectId, false, "private"), ""); // wrong community
}

TEST_F(SnmpAgentTest, PrinterMovesToItsNewAddressAfterARestart) {
    const QString moved = uniqueLoopbackAddress();
    // The new address as the TCP/IP settings would set it: eight hexadecimal digits.
    const QStringList octets = moved.split('.');
    QString hex;
    for (const QString& octet : octets)
        hex += QStringLiteral("%1").arg(octet.toInt(), 2, 16, QLatin1Char('0'));
    ASSERT_TRUE(sim.command("reboot-time 300"));
    ASSERT_TRUE(sim.command("follow-address on"));
    const QByteArray change = PrinterSim::frame("@PJL IWASETTCPIP IPADDRESS=" + hex.toLatin1() + "\r\n");
    // The address change and the reboot are sent in one write, without waiting for replies.
    sim.exchange(change + PrinterSim::frame("@PJL REBOOT\r\n"), 0, 0ms);

    QStringList address;
    // Polls the control channel up to 200 times, 20 ms apart (about four seconds in all), until
    // the printer reports the new address.
    for (int attempt = 0; attempt < 200 && address.value(0) != moved; ++attempt) {
        address = sim.control("address");
        if (address.value(0) != moved)
            ::usleep(20000);
    }
    ASSERT_EQ(address.value(0), moved);
    const int fd = connectLoopback(moved, sim.pjlPort(), 10s);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        ::close(fd);
    // The SNMP agent must answer on the new address, on the same port.
    const QString id = snmpGetAt(moved, sim.snmpPort(), Version::V1, DeviceId);
    EXPECT_TRUE(id.contains("MDL:P7315ex Color Laser;")) << id.toStdString();
}

// --- USB ---

int connectUsb(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // The path must leave room for a terminating zero in sun_path. The zero-initialised address
    // supplies that zero after the copy.
    if (fd < 0 || static_cast<size_t>(bytes.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    // On a failed connect, the socket is closed and -1 is returned.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class UsbDeviceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString(); }
    // Connects and sends one channel byte that selects what the device does: "D" asks for the
    // device ID and "O" opens it for PJL, as the tests below show. The descriptor is returned even
    // when it is -1.
    int open(char channel) {
        const int fd = connectUsb(sim.usbSocketPath());
        EXPECT_GE(fd, 0);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, &channel, 1), 1);
        }
        return fd;
    }
    PrinterSim sim{PrinterSimOptions().withUsb()};
};

TEST_F(UsbDeviceTest, DeviceIdCarriesItsLengthFirst) {
    const int fd = open('D');
    // The answer is read with a limit far above any device ID size.
    const QByteArray answer = readPieces(fd, 1 << 20).join();
    ::close(fd);
    ASSERT_GE(answer.size(), 2);
    // The first two bytes are a big-endian length that includes the two length bytes themselves.
    // For example, 0x01 0x2C means 300 bytes in all.
    const int length =
        (static_cast<unsigned char>(answer.at(0)) << 8) | static_cast<unsigned char>(answer.at(1));
    EXPECT_EQ(length, answer.size());
    EXPECT_TRUE(answer.mid(2).startsWith("MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;CLS:PRINTER;STS:"));
}

TEST_F(UsbDeviceTest, OpenDeviceIsBusyForOthersAndCarriesPjl) {
    const int holder = open('O');
    // "K" confirms the open.
    EXPECT_EQ(readPieces(holder, 1).join(), "K");
    const int other = open('O');
    // A second open while the device is held gets "B" and nothing more. Asking for two bytes shows
    // that nothing follows it.
    EXPECT_EQ(readPieces(other, 2).join(), "B"); // and the printer hangs up
    ::close(other);

    // 1.5 s between the pieces: the reader, already waiting in poll, wakes long before the second comes.
    ASSERT_TRUE(sim.command("reply next split 2 1500"));
    const QByteArray request = PrinterSim::frame("@PJL DINQUIRE IWAPANELLOCK\r\n");
    ASSERT_EQ(::write(holder, request.constData(), request.size()), request.size());
    const QByteArray expected = "@PJL DINQUIRE IWAPANELLOCK\r\nOFF\r\n\f";
    const QList<QByteArray> pieces = readPieces(holder, expected.size());
    // There must be exactly two pieces, because the 1.5 s gap is long enough that the reader never
    // sees them joined.
    EXPECT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces.join(), expected);
    ::close(holder);

    // Once the holder closed, the device opens again at once.
    const int again = open('O');
    EXPECT_EQ(readPieces(again, 1).join(), "K");
    ::close(again);
    bool sawUsbRequest = false;
    // Scans the log for a request on the usb channel whose bytes equal what was written.
    for (const PrinterSimLogEntry& entry : sim.log())
        sawUsbRequest = sawUsbRequest || (entry.channel == "usb" && entry.data == request);
    EXPECT_TRUE(sawUsbRequest);
}

TEST_F(UsbDeviceTest, SilentModeSendsNothingAndUnknownChannelIsDropped) {
    // "always" keeps every reply silent, unlike the one-shot "next" used in the other tests.
    ASSERT_TRUE(sim.command("reply always silent"));
    const int fd = open('O');
    EXPECT_EQ(readPieces(fd, 1).join(), "K");
    const QByteArray request = PrinterSim::frame("@PJL INFO IWAOPTIONS\r\n");
    ASSERT_EQ(::write(fd, request.constData(), request.size()), request.size());
    pollfd poller{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&poller, 1, 500), 0); // an empty read, as with a silent device
    ::close(fd);

    const int odd = open('X');
    // An unknown channel byte gets no bytes back at all.
    EXPECT_TRUE(readPieces(odd, 1).isEmpty());
    ::close(odd);
}

} // namespace
} // namespace tavo::test
