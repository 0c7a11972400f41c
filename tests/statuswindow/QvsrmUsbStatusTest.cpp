// The status manager's reading of a USB printer: which ports are USB ports, what the device ID's status
// field gives, and how an absent, busy or answering device is told apart. No printer needed.
#include "UsbStatus.h"
#include "support/FakeUsb.h"

#include <gtest/gtest.h>

namespace {

using namespace qvsrm;

// A 52-byte status field with the given bytes set, as the printer sends it.
QByteArray deviceIdWith(const std::map<int, std::uint8_t>& bytes, int size = 52) {
    QByteArray status(size, '\0');
    for (const auto& [offset, value] : bytes)
        status[offset] = static_cast<char>(value);
    return "MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;CLS:PRINTER;STS:" + status.toBase64() + ";";
}

TEST(QvsrmUsbStatus, OnlyUsbPortsWithANumberAreUsbPorts) {
    struct Case {
        const char* port;
        std::optional<int> number;
    };
    for (const Case c :
         {Case{"USB001", 1}, Case{"USB012", 12}, Case{"USB1", 1}, Case{"USB", std::nullopt},
          Case{"USB000", std::nullopt}, Case{"usb001", std::nullopt}, Case{"USB00A", std::nullopt},
          Case{"IP_10.0.0.5", std::nullopt}, Case{"USB0000000001", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(usbPortNumber(QString::fromLatin1(c.port)), c.number) << c.port;
}

TEST(QvsrmUsbStatus, TheStatusFieldGivesWordsErrorSuppliesCoversAndWasteBox) {
    std::map<int, std::uint8_t> bytes{
        {3, 0x20},  {15, 0x80}, {16, 0x12}, {19, 0x34}, // status code; word 3 0x80; word 4 0x12000034
        {28, 0x00}, {29, 77},   {30, 0x01}, {31, 0x2C}, // error 077-300
        {32, 0},    {33, 35},   {34, 60},   {35, 8},    // toner Y M C K
        {36, 2},    {39, 3},                            // toner states: Y replace, K low
        {40, 4},    {41, 70},   {42, 60},   {43, 50},   // drums
        {44, 3},    {47, 10},                           // drum states
        {50, 0x15}, {51, 3},                            // covers 1 and 3 (bit 4 is no cover), waste box
    };
    const PrinterReading reading = readDeviceId(deviceIdWith(bytes));
    ASSERT_TRUE(reading.reached);
    EXPECT_EQ(reading.words, (std::array<std::uint32_t, 6>{0, 0, 0x80, 0x12000034, 0, 0}));
    EXPECT_EQ(reading.hwError, 77u << 16 | 300u);
    EXPECT_EQ(reading.tonerRemain, (std::array<std::uint8_t, 4>{0, 35, 60, 8}));
    EXPECT_EQ(reading.tonerStates, (std::array<std::uint8_t, 4>{2, 0, 0, 3}));
    EXPECT_EQ(reading.drumRemain, (std::array<std::uint8_t, 4>{4, 70, 60, 50}));
    EXPECT_EQ(reading.drumStates, (std::array<std::uint8_t, 4>{3, 0, 0, 10}));
    EXPECT_EQ(reading.coversOpen, 0x5u);
    EXPECT_EQ(reading.consumables, 3u);
    EXPECT_FALSE(reading.trays[0].present); // a 52-byte field tells no trays

    // Trays: tray 1 at 40 %, tray 2 not installed, the MPF open.
    bytes.insert({{52, 40}, {53, 0xFF}, {54, 0xFD}, {55, 0x5}});
    const PrinterReading withTrays = readDeviceId(deviceIdWith(bytes, 56));
    ASSERT_TRUE(withTrays.reached);
    EXPECT_TRUE(withTrays.trays[0].present);
    EXPECT_EQ(withTrays.trays[0].level * 100 / withTrays.trays[0].capacity, 40);
    EXPECT_FALSE(withTrays.trays[1].present);
    EXPECT_TRUE(withTrays.trays[2].present);
    EXPECT_TRUE(withTrays.trays[2].open);
}

TEST(QvsrmUsbStatus, AMissingOrBrokenStatusFieldIsNoReading) {
    for (const QByteArray& id :
         {QByteArray("MFG:Tavo;MDL:P7315ex Color Laser;"), QByteArray("MDL:P7315ex;STS:%%%notbase64;"),
          deviceIdWith({}, 51), QByteArray("STS:"), QByteArray(), QByteArray(4000, ';')})
        EXPECT_FALSE(readDeviceId(id).reached) << id.left(60).toStdString();
    EXPECT_TRUE(
        readDeviceId(deviceIdWith({}, 60)).reached); // a longer field keeps its first 52 bytes' meaning
    EXPECT_EQ(deviceIdField("MFG:Tavo; STS:AAAA ;MDL:x", "STS:"), "AAAA");
}

TEST(QvsrmUsbStatus, ADeviceIsAbsentBusyOrRead) {
    tavo::testing_support::FakeUsbProvider usb;
    usb.Add(1)->deviceId = QByteArray("MDL:P7315ex;STS:AAAA;");
    usb.Add(2)->openFails = true; // held by another program
    usb.Add(3);                   // answers no device ID
    const UsbLook read = lookAtUsbDevice(usb, 1);
    EXPECT_EQ(read.outcome, UsbLook::Outcome::Read);
    EXPECT_EQ(read.deviceId, "MDL:P7315ex;STS:AAAA;");
    EXPECT_EQ(lookAtUsbDevice(usb, 2).outcome, UsbLook::Outcome::Busy);
    EXPECT_EQ(lookAtUsbDevice(usb, 3).outcome, UsbLook::Outcome::Busy);
    EXPECT_EQ(lookAtUsbDevice(usb, 4).outcome, UsbLook::Outcome::Absent);
}

} // namespace
