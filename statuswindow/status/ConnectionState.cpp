/*
 * Derives the connection state: status is available by either of two bit tests, and a port name
 * prefix then picks USB or network.
 */
#include "statuswindow/status/ConnectionState.h"

namespace tavo::statuswindow {

ConnectionState evaluateConnectionState(std::uint32_t printerExtStatus, std::uint32_t statusWord4,
                                        std::uint32_t dualLm, std::u16string_view portName) {
    const bool extAvailable = (printerExtStatus & 0x7) == 0x7;
    const bool dualAvailable = (statusWord4 & 0x8) != 0 && (dualLm & 0x1) != 0;
    if (!extAvailable && !dualAvailable)
        return ConnectionState::NotAvailable;
    // The prefix test is exact and case-sensitive, so a port named "usb001" counts as Network.
    return portName.starts_with(u"USB") ? ConnectionState::Usb : ConnectionState::Network;
}

} // namespace tavo::statuswindow
