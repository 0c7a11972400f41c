/*
 * Reads printer status from a USB printer's device ID. usbPortNumber turns a spooler port name
 * into a port number. lookAtUsbDevice opens the present device on that port and fetches its device
 * ID. readDeviceId takes the "STS:" field out of that ID, Base64-decodes it and unpacks values at
 * fixed byte offsets into a PrinterReading, with words stored big-endian.
 */
#include "UsbStatus.h"

#include <algorithm>

namespace qvsrm {
namespace {

// Offsets used from the decoded field: words at 4 to 27, hwError at 28, toner and drum bytes at 32
// to 47, covers at 50 and consumables at 51. Trays need bytes 52 to 55, so only the longer form
// lists them.
constexpr int StatusBytes = 52;
constexpr int StatusBytesWithTrays = 56;
// Room for any device ID a printer sends; the usblp request's size field allows less than 16 KiB.
constexpr int DeviceIdLimit = 4096;

// The caller must keep offset + 4 within the array. For example, the bytes 00 00 01 02 give 258.
std::uint32_t bigEndian(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

// The bytes are copied one per slot, in order, without combining them into a number.
std::array<std::uint8_t, 4> fourBytes(const QByteArray& bytes, int offset) {
    std::array<std::uint8_t, 4> value{};
    for (std::size_t i = 0; i < 4; ++i)
        value[i] = static_cast<std::uint8_t>(bytes[offset + static_cast<int>(i)]);
    return value;
}

} // namespace

// Only "USB" followed by 1 to 5 digits with a positive value is accepted: "USB001" gives 1, while
// "USB", "USB000" and "USBx1" give nullopt. At most five digits means toInt cannot overflow.
std::optional<int> usbPortNumber(const QString& portName) {
    if (!portName.startsWith(QLatin1String("USB")) || portName.size() < 4 || portName.size() > 8)
        return std::nullopt;
    const QStringView digits = QStringView(portName).sliced(3);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int number = digits.toInt();
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

// This is a prefix match and is case-sensitive, and the first trimmed field that matches wins.
// Because the name includes its colon, what remains is the value itself.
QByteArray deviceIdField(const QByteArray& deviceId, const QByteArray& name) {
    for (const QByteArray& field : deviceId.split(';')) {
        const QByteArray trimmed = field.trimmed();
        if (trimmed.startsWith(name))
            return trimmed.mid(name.size());
    }
    return {};
}

PrinterReading readDeviceId(const QByteArray& deviceId) {
    PrinterReading reading;
    // With AbortOnBase64DecodingErrors, any invalid character makes the result false, so the
    // reading stays unreached.
    const auto decoded = QByteArray::fromBase64Encoding(deviceIdField(deviceId, "STS:"),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < StatusBytes)
        return reading;
    const QByteArray& status = decoded.decoded;
    reading.reached = true;
    // Six words are read from offsets 4, 8, 12, 16, 20 and 24. Bytes 0 to 3 are not read.
    for (int word = 0; word < 6; ++word)
        reading.words[static_cast<std::size_t>(word)] = bigEndian(status, 4 + 4 * word);
    reading.hwError = bigEndian(status, 28);
    reading.tonerRemain = fourBytes(status, 32);
    reading.tonerStates = fourBytes(status, 36);
    reading.drumRemain = fourBytes(status, 40);
    reading.drumStates = fourBytes(status, 44);
    reading.coversOpen = static_cast<std::uint8_t>(status[50]) & 0x0Fu;
    reading.consumables = static_cast<std::uint8_t>(status[51]);
    if (status.size() < StatusBytesWithTrays)
        return reading; // trays not told: none listed
    const auto installed = static_cast<std::uint8_t>(status[55]);
    for (int t = 0; t < 3; ++t) {
        TrayReading& tray = reading.trays[static_cast<std::size_t>(t)];
        const auto level = static_cast<std::uint8_t>(status[52 + t]);
        tray.present = (installed & (1u << t)) != 0;
        tray.open = level == 0xFD;
        tray.capacity = 100;
        // A level from 0 to 100 is kept as it is, 0xFE gives -3, and any other value gives -2.
        // That includes 0xFD, which also sets open. For example, 0x50 gives 80.
        tray.level = level <= 100 ? level : level == 0xFE ? -3 : -2;
    }
    return reading;
}

// The first present device whose port matches decides the outcome. Failing to open it or to read
// its ID gives Busy, and no match gives the default, Absent. The unique_ptr closes the device when
// the function returns.
UsbLook lookAtUsbDevice(const tavo::platform::UsbDeviceProvider& usb, int portNumber) {
    for (const tavo::platform::UsbDeviceInfo& device : usb.PresentDevices()) {
        if (device.portNumber != portNumber)
            continue;
        const std::unique_ptr<tavo::platform::UsbDevice> open = usb.Open(device.path);
        if (!open)
            return {UsbLook::Outcome::Busy, {}};
        const std::optional<QByteArray> id = open->DeviceId(DeviceIdLimit);
        if (!id)
            return {UsbLook::Outcome::Busy, {}};
        return {UsbLook::Outcome::Read, *id};
    }
    return {};
}

} // namespace qvsrm
