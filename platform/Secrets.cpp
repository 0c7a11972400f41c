#include "platform/Secrets.h"

#include <QString>
#include <QtGlobal>

namespace tavo {
namespace {

// The firmware's values; only defaults of the settings above.
constexpr char DefaultSnmpUser[] = "Zdrivers";
constexpr char DefaultSnmpAuth[] = "Pq7vLm2wXc9rTb4nHd6k";
constexpr char DefaultSnmpPriv[] = "Gz5kWy8sNf3jQx1mRv7c";
constexpr char DefaultPanelLockKey[] = "5A3C96E1";

QByteArray setting(const char* variable, const char* fallback) {
    const QByteArray value = qgetenv(variable);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

} // namespace

SnmpV3Credentials snmpV3Credentials() {
    SnmpV3Credentials credentials;
    // The parameter block holds each text in 64 bytes with its NUL.
    credentials.userName = setting("TAVO_SNMPV3_USER", DefaultSnmpUser).left(63);
    credentials.authPassphrase = setting("TAVO_SNMPV3_AUTH", DefaultSnmpAuth).left(63);
    credentials.privPassphrase = setting("TAVO_SNMPV3_PRIV", DefaultSnmpPriv).left(63);
    return credentials;
}

QByteArray panelLockKey() {
    const QByteArray key = QByteArray::fromHex(qgetenv("TAVO_PANEL_LOCK_KEY"));
    return key.size() == 4 ? key : QByteArray::fromHex(DefaultPanelLockKey);
}

} // namespace tavo
