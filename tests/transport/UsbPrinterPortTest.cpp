/*
 * Tests UsbPrinterPort against a fake USB provider and a fake spooler. It covers opening a port by
 * its USBnnn name, gathering a reply until a run of empty reads, parsing that reply, capping a
 * reply that never ends, and splitting writes by what the device takes. It also covers the device
 * ID request and enumeration, which opens each spooler USB port and keeps those whose device
 * reports a model. Provider and spooler are shared pointers, so each test changes fake devices
 * after the port has been built.
 */
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include "platform/Timing.h"
#include "support/FakeSpooler.h"
#include "support/FakeUsb.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using testing_support::FakeSpooler;
using testing_support::FakeUsbProvider;
using testing_support::FakeUsbScript;

// The model text that the enumeration test expects between "MDL:" and ";".
constexpr const char* Model = "P7315ex Color Laser";

class UsbPrinterPortTest : public testing::Test {
protected:
    // Scales Timing by 0.001 before each test, so the tests do not sit through the port's timed
    // steps.
    void SetUp() override { Timing::setScale(0.001); }

    std::shared_ptr<FakeUsbProvider> provider_ = std::make_shared<FakeUsbProvider>();
    std::shared_ptr<FakeSpooler> spooler_ = std::make_shared<FakeSpooler>();
    UsbPrinterPort port_{provider_, spooler_};
};

// Names match device port numbers whatever their case, and a two-digit name such as USB01 finds
// nothing even though device 1 exists. A failed Open leaves the port closed. Reopen after Close
// opens the last port name again, here USB002.
TEST_F(UsbPrinterPortTest, PortNameFindsItsDeviceIgnoringCase) {
    const auto first = provider_->Add(1);
    const auto second = provider_->Add(2);
    ASSERT_TRUE(port_.Open(QStringLiteral("usb001")));
    EXPECT_TRUE(first->open);
    EXPECT_FALSE(second->open);
    ASSERT_TRUE(port_.Open(QStringLiteral("USB002")));
    EXPECT_FALSE(first->open) << "opening another port closes the previous device";
    EXPECT_TRUE(second->open);
    EXPECT_FALSE(port_.Open(QStringLiteral("USB003")));
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_FALSE(port_.Open(QStringLiteral("USB01")));
    first->openFails = true;
    EXPECT_FALSE(port_.Open(QStringLiteral("USB001"))) << "a device another program holds";
    ASSERT_TRUE(port_.Open(QStringLiteral("USB002")));
    port_.Close();
    EXPECT_TRUE(port_.Reopen());
    EXPECT_TRUE(second->open);
}

// The reads are served one per Read call; nullopt is a failed read. readCalls is the number of
// Read calls expected.
struct ReceiveCase {
    const char* name;
    QList<std::optional<QByteArray>> reads;
    bool ok;
    QString reply;
    int readCalls;
};

void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << c.name;
}

class UsbReceiveTest : public UsbPrinterPortTest, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(UsbReceiveTest, ReadsUntilSixEmptyReads) {
    const auto device = provider_->Add(1);
    device->reads = GetParam().reads;
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    EXPECT_EQ(port_.Receive(), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(port_.Exchange().ReplyText(), GetParam().reply);
    }
    EXPECT_EQ(device->readCalls, GetParam().readCalls);
}

// A read that succeeds with no bytes, unlike nullopt, which is a failed read.
const QByteArray Empty;

// Receive stops after six empty reads in all, counted across the reply. Two data reads plus six
// empty ones make 8 calls, and a silent device makes 6. In the fourth case E, E, "A", then four
// more E give 7. Each read is cut after its first form feed, so "junk" and the second form feed
// are dropped. A failed read ends Receive at once, after 2 calls.
INSTANTIATE_TEST_SUITE_P(
    Reads, UsbReceiveTest,
    testing::Values(
        ReceiveCase{"ReplySplitOverTwoReadsIsJoined",
                    {QByteArray("@PJL INFO IWADEVICE\r\nA="), QByteArray("1\r\n\fB=dropped")},
                    true,
                    "@PJL INFO IWADEVICE\r\nA=1\r\n\f",
                    8},
        ReceiveCase{"EachReadIsCutAfterItsFormFeed",
                    {QByteArray("X\r\n\fjunk"), QByteArray("Y\r\n\f\f")},
                    true,
                    "X\r\n\fY\r\n\f",
                    8},
        ReceiveCase{"SilentDeviceGivesEmptyReply", {}, true, "", 6},
        ReceiveCase{"EmptyReadCountIsNotResetByData", {Empty, Empty, QByteArray("A"), Empty}, true, "A", 7},
        ReceiveCase{"FailedReadFailsTheReply", {QByteArray("A"), std::nullopt}, false, "", 2}),
    [](const testing::TestParamInfo<ReceiveCase>& param) { return std::string(param.param.name); });

// Each Parse call appends the items of the same received reply, so two calls give 2 items. After
// the script is cleared, Receive succeeds with an empty reply, and Parse then refuses it.
TEST_F(UsbPrinterPortTest, ParseAppendsItemsOfTheReceivedReply) {
    const auto device = provider_->Add(1);
    device->reads = {QByteArray("@PJL INFO IWADEVICE\r\nA=1\r\n\f")};
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    ASSERT_TRUE(port_.Receive());
    ASSERT_TRUE(port_.Parse());
    ASSERT_TRUE(port_.Parse());
    EXPECT_EQ(port_.Exchange().Items().size(), 2);

    device->reads.clear();
    device->readCalls = 0;
    ASSERT_TRUE(port_.Receive());
    EXPECT_FALSE(port_.Parse()) << "an empty reply does not parse";
}

// Every read returns 4096 bytes with no form feed. Receive fails once the reply would pass
// PjlExchange::MaxReplyChars, which bounds the reads to that limit divided by 4096, plus one.
TEST_F(UsbPrinterPortTest, EndlessReplyIsCappedAsAFailedRead) {
    const auto device = provider_->Add(1);
    device->endless = QByteArray(4096, 'x');
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    EXPECT_FALSE(port_.Receive());
    EXPECT_LE(device->readCalls, PjlExchange::MaxReplyChars / 4096 + 1);
}

// maxWrite 1000 makes the device take at most 1000 bytes per call, so the port must resend the
// rest from where each write stopped. The 10015-character command, wrapped in the same sequence
// before and after, must arrive whole. SendRaw sends its 9000 NUL bytes unchanged and unwrapped.
TEST_F(UsbPrinterPortTest, WritesGoInPiecesOfAtMost4096AdvancingByWhatWasTaken) {
    const auto device = provider_->Add(1);
    device->maxWrite = 1000;
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    const QString command = QStringLiteral("@PJL COMMENT %1\r\n").arg(QString(10000, QLatin1Char('c')));
    ASSERT_TRUE(port_.SendCommand(command));
    EXPECT_EQ(device->written, QByteArray("\x1b%-12345X") + command.toLatin1() + "\x1b%-12345X");
    for (const qint64 request : device->writeRequests)
        EXPECT_LE(request, 4096);

    device->written.clear();
    const QByteArray raw(9000, '\0');
    ASSERT_TRUE(port_.SendRaw(raw));
    EXPECT_EQ(device->written, raw);
}

// A write that takes 0 bytes ends the send with false instead of looping, and so does a write that
// fails. A closed port fails before writing.
TEST_F(UsbPrinterPortTest, WriteThatFailsOrTakesNothingEndsTheSend) {
    const auto device = provider_->Add(1);
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    device->maxWrite = 0;
    EXPECT_FALSE(port_.SendCommand(QString()));
    device->maxWrite = 4096;
    device->writeFails = true;
    EXPECT_FALSE(port_.SendRaw(QByteArray("x")));
    port_.Close();
    device->writeFails = false;
    EXPECT_FALSE(port_.SendCommand(QString())) << "nothing is written to a closed port";
}

// GetDeviceId is nullopt until a device is open. The ID ends at its first NUL, so "garbage" is
// dropped. A 5000-byte ID is cut to 258 bytes, and a failed request gives nullopt.
TEST_F(UsbPrinterPortTest, DeviceIdNeedsAnOpenDeviceAndEndsAtNul) {
    const auto device = provider_->Add(1);
    device->deviceId = QByteArray("MDL:P7315ex Color Laser;\0garbage", 32);
    EXPECT_EQ(port_.GetDeviceId(), std::nullopt);
    ASSERT_TRUE(port_.Open(QStringLiteral("USB001")));
    EXPECT_EQ(port_.GetDeviceId(), QStringLiteral("MDL:P7315ex Color Laser;"));
    device->deviceId = QByteArray(5000, 'A');
    EXPECT_EQ(port_.GetDeviceId()->size(), 258) << "bounded by the 260-byte request";
    device->deviceId.reset();
    EXPECT_EQ(port_.GetDeviceId(), std::nullopt);
}

// Of the nine spooler ports only USB001 and USB007 give records. USB002 reports no MDL field,
// USB004 cannot be opened, USB005's ID request fails, and USB006's model has no closing semicolon.
// LPT1: and USB009, which has no device, are left out as well.
TEST_F(UsbPrinterPortTest, EnumerationListsUsbPortsWithAModel) {
    const QByteArray modelId = QByteArray("MFG:Tavo;MDL:") + Model + ";";
    provider_->Add(1)->deviceId = modelId;
    provider_->Add(2)->deviceId = QByteArray("MFG:Tavo;CMD:PJL;");
    provider_->Add(3)->deviceId = modelId;
    const auto busy = provider_->Add(4);
    busy->deviceId = modelId;
    busy->openFails = true;
    provider_->Add(5); // device ID request fails
    provider_->Add(6)->deviceId = QByteArray("MDL:no end");
    provider_->Add(7)->deviceId = QByteArray("MDL:Other Printer;");
    spooler_->State().ports = QList<platform::SpoolerPort>{
        {"USB001", "USBMON.DLL"}, {"USB002", "USBMON.DLL"}, {"usb003", "USBMON.DLL"},
        {"USB004", "USBMON.DLL"}, {"USB005", "USBMON.DLL"}, {"USB006", "USBMON.DLL"},
        {"LPT1:", "Local Port"},  {"USB007", "USBMON.DLL"}, {"USB009", "USBMON.DLL"}};

    // Enumeration opens ports itself, yet afterwards the port is closed and keeps the name the
    // caller set.
    port_.SetPortName(QStringLiteral("USB003"));
    ASSERT_TRUE(port_.EnumerateDevices());
    const QList<UsbDeviceRecord> expected{{Model, "USB001"}, {"Other Printer", "USB007"}};
    EXPECT_EQ(port_.FoundDevices(), expected);
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_EQ(port_.PortName(), QStringLiteral("USB003")) << "Reopen keeps the caller's port";

    // When the spooler's port list cannot be read, enumeration fails and clears the records found
    // earlier.
    spooler_->State().portsUnreadable = true;
    EXPECT_FALSE(port_.EnumerateDevices());
    EXPECT_TRUE(port_.FoundDevices().isEmpty());
}

} // namespace
} // namespace tavo::toolbox
