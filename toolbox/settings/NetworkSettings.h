#pragma once

#include "toolbox/settings/SettingsModel.h"

// The Network Settings page's one setting, the embedded web server switch, and the address of the printer's
// print server settings page.
namespace tavo::toolbox::network_settings {

namespace Control {
inline constexpr int ServerLabel = 2900;
inline constexpr int WebToolLabel = 2901;
inline constexpr int Display = 2902;
inline constexpr int Http = 2903;
} // namespace Control

// The switch's name in the values; wired printers ("MPC" among the options) call it IWAHTTP, the others
// IWAWIRELESSHTTP.
inline constexpr QStringView HttpRow = u"HTTP";

const SettingsDeclaration& Declaration();
// The reply is complete with either the wired or the wireless query table.
bool IsComplete(const PjlReplyItems& items);
// Load: the switch from the IWAHTTP or IWAWIRELESSHTTP block (the later block of the reply wins), unless its
// written flag is set.
void ReadHttp(const PjlReplyItems& items, SettingValues& values);
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values);
// The Display button opens the page while the server is on (any value but "OFF", not empty).
bool DisplayEnabled(const QString& http);
// "http://TARGET/setting/rptsvr.htm"; an IPv6 target (address family 6) goes in brackets, cut at "/" and "%".
QString SettingsPageUrl(const QString& target, int addressFamily);

} // namespace tavo::toolbox::network_settings
