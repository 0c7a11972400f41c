#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavo::toolbox {

// The printer's IEEE 1284 device ID by an SNMP GET (community "public") of this object on the host.
inline constexpr const char* DeviceIdOid = "1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202";
std::optional<QString> ReadNetworkDeviceId(const QString& host);

} // namespace tavo::toolbox
