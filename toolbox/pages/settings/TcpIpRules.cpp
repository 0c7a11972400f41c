/*
 * Rules for the TCP/IP page: which network interface a printer uses, the reply keys and command
 * templates for each interface, and the checks a typed address must pass. The two key sets have
 * the same layout, and the wireless names carry a WL prefix, so the callers pick one set by
 * UsesWiredInterface and then use it the same way.
 */
#include "toolbox/pages/settings/TcpIpRules.h"

#include "toolbox/ui/values/Conversions.h"

namespace tavo::toolbox {

bool UsesWiredInterface(QStringView options) {
    // A case-sensitive substring test, so "MPC" anywhere in the options list counts.
    return options.contains(u"MPC");
}

const IpInterfaceKeys& WiredKeys() {
    // Each command holds one %s, which is filled with the value when a command line is built.
    static constexpr IpInterfaceKeys keys{u"IPMODE=",
                                          u"IPADDRESS=",
                                          u"SNMADDRESS=",
                                          u"GTWADDRESS=",
                                          u"@PJL IWASETTCPIP IPMODE=%s\r\n",
                                          u"@PJL IWASETTCPIP IPADDRESS=%s\r\n",
                                          u"@PJL IWASETTCPIP SNMADDRESS=%s\r\n",
                                          u"@PJL IWASETTCPIP GTWADDRESS=%s\r\n"};
    return keys;
}

const IpInterfaceKeys& WirelessKeys() {
    static constexpr IpInterfaceKeys keys{u"WLIPMODE=",
                                          u"WLIPADDRESS=",
                                          u"WLSNMADDRESS=",
                                          u"WLGTWADDRESS=",
                                          u"@PJL IWASETTCPIP WLIPMODE=%s\r\n",
                                          u"@PJL IWASETTCPIP WLIPADDRESS=%s\r\n",
                                          u"@PJL IWASETTCPIP WLSNMADDRESS=%s\r\n",
                                          u"@PJL IWASETTCPIP WLGTWADDRESS=%s\r\n"};
    return keys;
}

bool IsManualMode(QStringView mode) {
    // Case-insensitive, so "manual" and "Manual" both count as manual mode.
    return mode.compare(ManualMode, Qt::CaseInsensitive) == 0;
}

bool IsAcceptableField(AddressField field, QStringView dotted, bool acceptLoopback) {
    if (dotted.isEmpty())
        return false;
    // A mask is always judged as a mask; acceptLoopback applies only to an address or gateway.
    if (field == AddressField::Mask)
        return IsValidMask(dotted);
    if (acceptLoopback && dotted.startsWith(u"127.")) // judged as any other host address would be
        return IsValidAddress(QStringLiteral("10") + dotted.mid(3).toString());
    return IsValidAddress(dotted);
}

bool LoopbackPrintersAccepted() {
    // An unset or non-numeric variable reads as 0, so only the exact value 1 enables this.
    return qEnvironmentVariableIntValue("TAVO_LOOPBACK_PRINTERS") == 1;
}

int FieldErrorTextId(AddressField field) {
    switch (field) {
    case AddressField::Address:
        return 7826;
    case AddressField::Mask:
        return 7827;
    case AddressField::Gateway:
        // The gateway, and any value outside the switch, falls to 7828 after it.
        break;
    }
    return 7828;
}

} // namespace tavo::toolbox
