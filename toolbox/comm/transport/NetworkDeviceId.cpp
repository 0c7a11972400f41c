/*
 * Builds an SNMP client for the host and reads the device ID object with one GET, giving nullopt
 * when no client can be made or the GET fails.
 */
#include "toolbox/comm/transport/NetworkDeviceId.h"

#include "platform/AnsiCodec.h"
#include "toolbox/comm/snmp/SnmpClient.h"

#include <memory>

namespace tavo::toolbox {

std::optional<QString> ReadNetworkDeviceId(const QString& host) {
    const std::unique_ptr<SnmpClient> client = SnmpClient::Create(host, QStringLiteral("public"));
    if (!client)
        return std::nullopt;
    QByteArray answer;
    if (!client->Get(&answer, nullptr, QByteArray(DeviceIdOid)))
        return std::nullopt;
    // Only the bytes before the first NUL are decoded.
    const qsizetype nul = answer.indexOf('\0');
    return fromAnsi(nul < 0 ? QByteArrayView(answer) : QByteArrayView(answer).first(nul));
}

} // namespace tavo::toolbox
