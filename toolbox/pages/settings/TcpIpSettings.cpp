/*
 * Declares the TCP/IP settings as rows: four composite rows bound to the mode and the three
 * address controls, and eight read-only values from the IWATCPIP reply covering both interfaces.
 * When writing, BuildComposite picks the wired or wireless key set from the printer's options and
 * returns one command line for the row, or an empty string when nothing needs sending. A line that
 * is sent records its value in the matching SettingState. Address rows also look at the mode's
 * stored value, so that switching to manual sends every address. MakeRows declares the mode row
 * ahead of the three address rows.
 */
#include "toolbox/pages/settings/TcpIpSettings.h"

#include "toolbox/ui/values/Conversions.h"

#include <vector>

namespace tavo::toolbox::tcpip_settings {
namespace {

constexpr QStringView TcpIpSection = u"IWATCPIP";

constexpr QueryRow kQueries[] = {
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    {u"@PJL INFO IWAOPTIONS\r\n", {u"@PJL INFO IWAOPTIONS\r\n"}},
    {u"@PJL INFO IWATCPIP\r\n",
     {u"IPMODE=", u"IPADDRESS=", u"SNMADDRESS=", u"GTWADDRESS=", u"VSMANUAL=", u"VSIPADDRESS=",
      u"VSAUTOLINKLOCAL="}},
};

// The eight values both interfaces report, read whatever the interface in use.
constexpr QStringView kReadNames[] = {u"IPMODE",   u"IPADDRESS",   u"SNMADDRESS",   u"GTWADDRESS",
                                      u"WLIPMODE", u"WLIPADDRESS", u"WLSNMADDRESS", u"WLGTWADDRESS"};

// Every line row is composite, so its value comes from BuildComposite rather than from the generic
// row handling.
SettingRow Line(QStringView name, int control) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Composite;
    row.controlId = control;
    return row;
}

std::vector<SettingRow> MakeRows() {
    std::vector<SettingRow> rows;
    SettingRow mode = Line(ModeRow, Control::Mode);
    mode.choices = IpModeValues;
    // When the printer gives no mode, the row falls back to "AUTONET".
    mode.defaultValue = u"AUTONET";
    rows.push_back(mode);
    rows.push_back(Line(AddressRow, Control::Address));
    rows.push_back(Line(MaskRow, Control::Mask));
    rows.push_back(Line(GatewayRow, Control::Gateway));
    for (const QStringView name : kReadNames) {
        SettingRow read;
        read.name = name;
        read.kind = SettingKind::Read;
        // The read rows have no control, and they belong to the IWATCPIP section the third query
        // asks for.
        read.section = TcpIpSection;
        rows.push_back(read);
    }
    return rows;
}

// A value name from a reply key: "IPADDRESS=" is kept as "IPADDRESS".
QString NameOf(QStringView key) {
    return key.chopped(1).toString();
}

QString ModeLine(const SettingInputs& inputs, const IpInterfaceKeys& keys, SettingValues& values) {
    SettingState& state = values.State(NameOf(keys.modeKey));
    const QString chosen = inputs.Current(ModeRow);
    // A case-insensitive comparison, so changing only the letter case of the mode is not a change.
    const bool differs = chosen.compare(state.remembered, Qt::CaseInsensitive) != 0;
    // Nothing is sent unless the mode was touched and differs from the remembered value, or its
    // state is already marked changed.
    if (!(inputs.Touched(ModeRow) && differs) && !state.changed)
        return {};
    const QString line = FormatCommand(keys.modeCommand, chosen);
    // Only a non-empty formatted line updates the state, which then takes the chosen value and a
    // true flag.
    if (!line.isEmpty())
        state = {chosen, true};
    return line;
}

QString AddressLine(QStringView rowName, QStringView key, QStringView command, const SettingInputs& inputs,
                    const IpInterfaceKeys& keys, SettingValues& values) {
    const QString mode = NameOf(keys.modeKey);
    // Switching to manual sends every acceptable field, edited or not: the printer needs all three.
    const bool forced = values.Written(mode) && IsManualMode(values.Value(mode));
    SettingState& state = values.State(NameOf(key));
    const QString hex = inputs.Current(rowName);
    const bool differs = hex.compare(state.remembered, Qt::CaseInsensitive) != 0;
    // Unlike the mode, an address field is also sent when forced, even if it is untouched and the
    // same as before.
    if (!forced && !(inputs.Touched(rowName) && differs) && !state.changed)
        return {};
    // hex is the field's current input, eight hexadecimal digits, which fills the command's %s.
    const QString line = FormatCommand(command, hex);
    if (!line.isEmpty())
        state = {hex, true};
    return line;
}

} // namespace

const SettingsDeclaration& Declaration() {
    // Both statics are built on the first call; the declaration refers to the kept rows and to
    // kQueries.
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

QString ValueName(QStringView replyKey) {
    return NameOf(replyKey);
}

IpSettings StoredSettings(const SettingValues& values, bool wired) {
    const IpInterfaceKeys& keys = InterfaceKeys(wired);
    // With wired false these are the WLIPMODE, WLIPADDRESS, WLSNMADDRESS and WLGTWADDRESS values.
    return {values.Value(NameOf(keys.modeKey)), values.Value(NameOf(keys.addressKey)),
            values.Value(NameOf(keys.maskKey)), values.Value(NameOf(keys.gatewayKey))};
}

QString FieldKeyword(AddressField field, const QString& dotted, bool acceptLoopback) {
    // An unacceptable or empty field gives an empty keyword instead of a converted address.
    return IsAcceptableField(field, dotted, acceptLoopback) ? DottedAddressToHex(dotted) : QString();
}

QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values) {
    const IpInterfaceKeys& keys = InterfaceKeys(UsesWiredInterface(facts.options));
    if (row.name == ModeRow)
        return ModeLine(inputs, keys, values);
    if (row.name == AddressRow)
        return AddressLine(AddressRow, keys.addressKey, keys.addressCommand, inputs, keys, values);
    if (row.name == MaskRow)
        return AddressLine(MaskRow, keys.maskKey, keys.maskCommand, inputs, keys, values);
    if (row.name == GatewayRow)
        return AddressLine(GatewayRow, keys.gatewayKey, keys.gatewayCommand, inputs, keys, values);
    // A row other than the four composite rows produces no command.
    return {};
}

} // namespace tavo::toolbox::tcpip_settings
