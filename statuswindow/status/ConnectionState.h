#pragma once

#include <cstdint>
#include <string_view>

namespace tavo::statuswindow {

enum class ConnectionState : int {
    NotAvailable = 0,
    Usb = 1,     // available through a port whose name begins with "USB"
    Network = 2, // available through any other port
};

// Status is available when bits 0..2 of PrinterExtStatus are all set, or when bit 3 of status word 4 and
// bit 0 of DualLM are both set.
ConnectionState evaluateConnectionState(std::uint32_t printerExtStatus, std::uint32_t statusWord4,
                                        std::uint32_t dualLm, std::u16string_view portName);

} // namespace tavo::statuswindow
