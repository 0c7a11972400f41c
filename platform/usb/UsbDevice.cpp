/*
 * Chooses the USB device provider for the process: the printer simulator's socket folder when the
 * environment names one, otherwise Linux usblp devices.
 */
#include "platform/usb/UsbDevice.h"

#include "platform/usb/FdUsbDevice.h"
#include "platform/usb/SimUsbProvider.h"
#include "platform/usb/UsblpProvider.h"

#include <QtGlobal>

namespace tavo::platform {

std::unique_ptr<UsbDeviceProvider> CreateSystemUsbProvider() {
    const QString simDir = qEnvironmentVariable("TAVO_USB_SIM_DIR");
    // An unset variable and an empty one both fall through to usblp.
    if (!simDir.isEmpty())
        return std::make_unique<SimUsbProvider>(simDir, UsbReadTimeout());
    return std::make_unique<UsblpProvider>(UsbReadTimeout());
}

} // namespace tavo::platform
