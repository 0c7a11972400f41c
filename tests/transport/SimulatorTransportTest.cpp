// The transports against the simulated printer: real PJL over TCP and the simulated USB device.
#include "platform/Timing.h"
#include "support/FakeSpooler.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/pjl/DeviceIdField.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tavo::toolbox {
namespace {

// The simulator echoes the query line, and that echo becomes the item's key.
const QString DeviceQuery = QStringLiteral("@PJL INFO IWADEVICE\r\n");

// Switches the simulated USB device and the SNMP agent on or off independently.
test::PrinterSimOptions Serving(bool usb, bool snmp) {
    test::PrinterSimOptions options;
    options.usb = usb;
    options.snmp = snmp;
    return options;
}

class SimulatorTransportTest : public testing::Test {
protected:
    // Sets timing and the USB read timeout, starts the simulator and exports its USB directory,
    // and fails the fixture if the simulator is not running. Clearing TAVO_PJL_PORT stops a
    // loopback port left by another test from redirecting TCP connections.
    void Start(test::PrinterSimOptions options) {
        Timing::setScale(0.2);                     // 600 ms of silence ends a network reply
        qputenv("TAVO_USB_READ_TIMEOUT_MS", "50"); // an empty USB read
        sim_ = std::make_unique<test::PrinterSim>(std::move(options));
        ASSERT_TRUE(sim_->isRunning()) << sim_->error().toStdString();
        // Only a simulator started with USB has a directory to export.
        if (!sim_->usbDir().isEmpty())
            qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(sim_->usbDir()));
        qunsetenv("TAVO_PJL_PORT");
    }

    // The device block of a reply: the echo line as key and the body naming the serial number.
    static void ExpectDeviceBlock(const PjlReplyItems& items) {
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].key, DeviceQuery);
        EXPECT_TRUE(items[0].value.contains(QStringLiteral("SERIALNUM=TVP7315000123")));
    }

    std::unique_ptr<test::PrinterSim> sim_;
};

// Two packets 200 ms apart fit inside the 600 ms silence, so they parse as one block. A second
// request that adds an unknown section makes Receive fail, but the device block parsed before the
// failure stays in Items.
TEST_F(SimulatorTransportTest, NetworkReplyInTwoPacketsIsOneReply) {
    Start(Serving(false, false));
    PrinterConnection connection;
    ASSERT_TRUE(connection.Open(sim_->address(), PrinterConnection::TypeNetwork));
    ASSERT_TRUE(sim_->command(QStringLiteral("reply next split 2 200"))); // a third of the silence apart
    ASSERT_TRUE(connection.SendCommand(DeviceQuery));
    ASSERT_TRUE(connection.Receive());
    ExpectDeviceBlock(connection.Items());

    ASSERT_TRUE(connection.SendCommand(DeviceQuery + QStringLiteral("@PJL INFO NOSUCHSECTION\r\n")));
    EXPECT_FALSE(connection.Receive()) << "a query the printer does not understand";
    EXPECT_EQ(connection.Items().size(), 1) << "the block before it stays";
}

// Model and status come from the simulated device ID, and the status hex splits into a status code
// and a paper code. Over USB, Receive does not parse, so Parse is called on its own.
TEST_F(SimulatorTransportTest, UsbExchangeModelAndStatus) {
    Start(Serving(true, false));
    PrinterConnection connection;
    ASSERT_TRUE(connection.Open(QStringLiteral("usb001"), PrinterConnection::TypeUsb));
    EXPECT_EQ(connection.GetModel(), QString(SupportedModel));
    const std::optional<QString> status = connection.GetStatus();
    ASSERT_TRUE(status);
    EXPECT_EQ(StatusCodeFromStatusHex(*status), 0x120u);
    EXPECT_EQ(PaperCodeFromStatusHex(*status), PaperCodeA4);

    ASSERT_TRUE(sim_->command(QStringLiteral("reply next split 2 0")));
    ASSERT_TRUE(connection.SendCommand(DeviceQuery));
    ASSERT_TRUE(connection.Receive());
    ASSERT_TRUE(connection.Parse());
    ExpectDeviceBlock(connection.Items());
}

// An open port holds the device, so a second port's Open fails. A silent reply lets Receive
// succeed with empty text, and Parse of empty text fails.
TEST_F(SimulatorTransportTest, UsbDeviceHeldElsewhereIsBusyAndSilentDeviceGivesEmptyReply) {
    Start(Serving(true, false));
    UsbPrinterPort holder;
    ASSERT_TRUE(holder.Open(QStringLiteral("USB001")));
    UsbPrinterPort other;
    EXPECT_FALSE(other.Open(QStringLiteral("USB001")));

    ASSERT_TRUE(sim_->command(QStringLiteral("reply next silent")));
    ASSERT_TRUE(holder.SendCommand(DeviceQuery));
    ASSERT_TRUE(holder.Receive());
    EXPECT_TRUE(holder.Exchange().ReplyText().isEmpty());
    EXPECT_FALSE(holder.Parse());
}

// Another program that holds the device for a moment (as the status monitor does for one device-ID request
// each poll) delays an open instead of failing it.
TEST_F(SimulatorTransportTest, UsbDeviceHeldForAMomentOpensOnceFree) {
    Start(Serving(true, false));
    // At the 0.2 scale set by Start, the busy wait would shrink to a fifth of a second; the holder
    // lets go after 50 ms either way.
    Timing::setScale(1.0); // the whole second an open waits for a busy device
    auto holder = std::make_unique<UsbPrinterPort>();
    ASSERT_TRUE(holder->Open(QStringLiteral("USB001")));
    // The jthread is declared after holder, so it is joined before holder is destroyed and never
    // closes a dead port.
    std::jthread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        holder->Close();
    });
    UsbPrinterPort other;
    EXPECT_TRUE(other.Open(QStringLiteral("USB001"))) << "the open gave up while the holder let go";
}

// A reboot with a long reboot time takes the device away. Receive is tried up to 20 times because
// the drop can lag; after that Reopen fails and the device ID is nullopt.
TEST_F(SimulatorTransportTest, UsbDeviceThatGoesAwayFailsCleanly) {
    Start(Serving(true, false));
    UsbPrinterPort port;
    ASSERT_TRUE(port.Open(QStringLiteral("USB001")));
    ASSERT_TRUE(sim_->command(QStringLiteral("reboot-time 60000")));
    ASSERT_TRUE(sim_->command(QStringLiteral("reboot")));
    bool failed = false; // the drop may trail the control answer by a moment
    for (int i = 0; i < 20 && !failed; ++i)
        failed = !port.Receive();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(port.Reopen()) << "the device is gone while the printer restarts";
    EXPECT_EQ(port.GetDeviceId(), std::nullopt);
}

// Enumeration walks the spooler's USBMON ports and lists only devices whose ID names a model; here
// that yields the single USB001 record. Once the ID loses its MDL field, EnumerateDevices still
// succeeds but finds nothing.
TEST_F(SimulatorTransportTest, EnumerationListsTheModelAndSkipsADeviceIdWithoutOne) {
    Start(Serving(true, false));
    auto spooler = std::make_shared<testing_support::FakeSpooler>();
    spooler->State().ports = QList<platform::SpoolerPort>{{"USB001", "USBMON.DLL"}, {"USB002", "USBMON.DLL"}};
    UsbPrinterPort port(nullptr, spooler);
    ASSERT_TRUE(port.EnumerateDevices());
    const QList<UsbDeviceRecord> expected{{QString(SupportedModel), "USB001"}};
    EXPECT_EQ(port.FoundDevices(), expected);

    ASSERT_TRUE(sim_->command(QStringLiteral("device-id MFG:Tavo;CMD:PJL;")));
    ASSERT_TRUE(port.EnumerateDevices());
    EXPECT_TRUE(port.FoundDevices().isEmpty());
}

// A 900-character model makes the ID longer than the request buffer, and the ID returned is
// DeviceIdBuffer minus two characters long.
TEST_F(SimulatorTransportTest, OverlongDeviceIdIsBoundedByTheRequestBuffer) {
    Start(Serving(true, false));
    ASSERT_TRUE(sim_->command(QStringLiteral("device-id MDL:%1;").arg(QString(900, QLatin1Char('M')))));
    UsbPrinterPort port;
    ASSERT_TRUE(port.Open(QStringLiteral("USB001")));
    const std::optional<QString> longId = port.GetDeviceId();
    ASSERT_TRUE(longId);
    EXPECT_EQ(longId->size(), UsbPrinterPort::DeviceIdBuffer - 2);
}

// SetTarget without Open is enough, because model and status come from the SNMP agent. Status and
// paper changed on the simulator show up in the next GetStatus.
TEST_F(SimulatorTransportTest, NetworkDeviceIdBySnmpWithoutASocket) {
    Start(Serving(false, true));
    qputenv("QVSNMP_PORT", QByteArray::number(sim_->snmpPort()));
    PrinterConnection connection;
    connection.SetTarget(sim_->address(), PrinterConnection::TypeNetwork);
    EXPECT_EQ(connection.GetModel(), QString(SupportedModel));
    ASSERT_TRUE(sim_->command(QStringLiteral("status 0x116")));
    ASSERT_TRUE(sim_->command(QStringLiteral("paper 6")));
    const QString status = connection.GetStatus().value_or(QString());
    EXPECT_EQ(StatusCodeFromStatusHex(status), 0x116u);
    EXPECT_EQ(PaperCodeFromStatusHex(status), PaperCodeLetter);
}

} // namespace
} // namespace tavo::toolbox
