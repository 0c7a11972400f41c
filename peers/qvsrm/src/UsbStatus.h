#pragma once

#include "PrinterReading.h"
#include "platform/usb/UsbDevice.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qvsrm {

// The port number of a USB spooler port ("USB001" -> 1); nullopt for any other port.
std::optional<int> usbPortNumber(const QString& portName);

// The value of the device ID field `name` ("STS:"), empty when missing.
QByteArray deviceIdField(const QByteArray& deviceId, const QByteArray& name);

// What a USB printer's device ID tells: its status field ("STS:", Base64 of 56 bytes) carries the status
// words, error code, toner and drum levels and states, covers, the waste toner box and the trays (a field of
// 52 bytes lists no trays). Not reached when the field is missing, not Base64 or shorter than 52 bytes. Jobs
// inside the printer and the service tag are not in it.
PrinterReading readDeviceId(const QByteArray& deviceId);

// One look at the USB device of a port.
struct UsbLook {
    enum class Outcome { Absent, Busy, Read };
    Outcome outcome = Outcome::Absent;
    QByteArray deviceId; // when read
};
// Opens the device of the port number just long enough to ask for its device ID. Busy: present but held
// by another program (the device is opened exclusively), or the request failed.
UsbLook lookAtUsbDevice(const tavo::platform::UsbDeviceProvider& usb, int portNumber);

} // namespace qvsrm
