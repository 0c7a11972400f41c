#pragma once

#include "toolbox/pages/settings/TcpIpRules.h"
#include "toolbox/settings/SettingsModel.h"

#include <QStringView>

// The TCP/IP Settings page's settings (template 117): how the printer obtains its IPv4 address and, in
// manual ("Panel") mode, its address, mask and gateway. Both interfaces are read; the one in use (wired with
// "MPC" among the options) is shown and written. No widgets.
namespace tavo::toolbox::tcpip_settings {

namespace Control {
inline constexpr int ModeLabel = 3000;
inline constexpr int AddressLabel = 3001;
inline constexpr int MaskLabel = 3002;
inline constexpr int GatewayLabel = 3003;
inline constexpr int Mode = 3004;
inline constexpr int Address = 3005;
inline constexpr int Mask = 3006;
inline constexpr int Gateway = 3007;
} // namespace Control

// The page's four lines, by the control they come from (not printer names: the interface decides those).
inline constexpr QStringView ModeRow = u"TCPIP_MODE";
inline constexpr QStringView AddressRow = u"TCPIP_ADDRESS";
inline constexpr QStringView MaskRow = u"TCPIP_MASK";
inline constexpr QStringView GatewayRow = u"TCPIP_GATEWAY";

const SettingsDeclaration& Declaration();

// The stored values of one interface (the printer's names without "=").
IpSettings StoredSettings(const SettingValues& values, bool wired);
// The names the values and written flags of one interface are kept under.
QString ValueName(QStringView replyKey);

// The keyword an address field gives a write: eight hexadecimal digits when its dotted text (empty unless
// all four parts are filled) is acceptable for the field, else an empty text.
QString FieldKeyword(AddressField field, const QString& dotted, bool acceptLoopback = false);

// The page's lines, in the order mode, address, mask, gateway, with the commands of the interface in use.
// The mode is written when the user chose another one (or a write failed); an address field when the user
// changed it (or a write failed), and every acceptable field when the mode line switches to manual.
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values);

} // namespace tavo::toolbox::tcpip_settings
