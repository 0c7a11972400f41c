#pragma once

#include <QString>
#include <QStringView>

namespace tavo::toolbox {

// The printer's IPv4 settings of one interface, as the printer reports and takes them: the mode keyword and
// three addresses of eight hexadecimal digits.
struct IpSettings {
    QString mode;
    QString address;
    QString mask;
    QString gateway;
};

// The commands and reply keys of one interface.
struct IpInterfaceKeys {
    QStringView modeKey;
    QStringView addressKey;
    QStringView maskKey;
    QStringView gatewayKey;
    QStringView modeCommand;
    QStringView addressCommand;
    QStringView maskCommand;
    QStringView gatewayCommand;
};

// Printers with the wired network card report "MPC" among their options; the others have only wireless.
bool UsesWiredInterface(QStringView options);
const IpInterfaceKeys& WiredKeys();
const IpInterfaceKeys& WirelessKeys();
inline const IpInterfaceKeys& InterfaceKeys(bool wired) {
    return wired ? WiredKeys() : WirelessKeys();
}

inline constexpr QStringView ManualMode = u"MANUAL";
bool IsManualMode(QStringView mode);

// What is wrong with an address field, in the order the page checks them.
enum class AddressField { Address, Mask, Gateway };

// An address field's dotted text ("" unless all four parts are filled) is acceptable: a host address for
// the address and the gateway, a subnet mask for the mask. With acceptLoopback an address or gateway in
// 127.x.x.x passes too.
bool IsAcceptableField(AddressField field, QStringView dotted, bool acceptLoopback = false);

// A loopback address is no address for a real printer, but a simulated one lives there: tests and the demo
// set TAVO_LOOPBACK_PRINTERS=1 so that the Tool Box lets them move it to another loopback address.
bool LoopbackPrintersAccepted();
// The message for an unacceptable field in manual mode: 7826 address, 7827 mask, 7828 gateway.
int FieldErrorTextId(AddressField field);

} // namespace tavo::toolbox
