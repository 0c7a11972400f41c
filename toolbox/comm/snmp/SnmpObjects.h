#pragma once

// Object identifiers the Tool Box asks for, and what identifies the supported printer.
namespace tavo::toolbox::SnmpOid {

inline constexpr char SysObjectId[] = "1.3.6.1.2.1.1.2.0";
inline constexpr char SupportedPrinter[] = "1.3.6.1.4.1.59321.10898.2.100.10.51.1094473295";
inline constexpr char IfPhysAddress[] = "1.3.6.1.2.1.2.2.1.6.1"; // MAC address of interface 1
inline constexpr char DeviceId[] = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202";

} // namespace tavo::toolbox::SnmpOid

namespace tavo::toolbox {
inline constexpr char DefaultSnmpCommunity[] = "public";
}
