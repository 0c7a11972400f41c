#pragma once

#include <QByteArray>

namespace tavo {

// Values the printer's firmware must share with us. They are settings, read once per call from the
// environment, with the firmware's defaults; never logged or shown.
struct SnmpV3Credentials {
    QByteArray userName;       // TAVO_SNMPV3_USER
    QByteArray authPassphrase; // TAVO_SNMPV3_AUTH
    QByteArray privPassphrase; // TAVO_SNMPV3_PRIV
    // Integers passed through the SNMP library: security level 2 = authPriv (0 noAuthNoPriv, 1 authNoPriv),
    // authentication 1 = HMAC-SHA-1 (0 = HMAC-MD5), privacy 1 = AES-128 (0 = DES).
    int securityLevel = 2;
    int authProtocol = 1;
    int privProtocol = 1;
};

SnmpV3Credentials snmpV3Credentials();

// The 4-byte key that encodes the panel-lock password; TAVO_PANEL_LOCK_KEY as 8 hexadecimal digits.
QByteArray panelLockKey();

} // namespace tavo
