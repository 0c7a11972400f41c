#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavo::toolbox {

class SnmpLibrary;

// One SNMP request through libQVSNMP.so, loaded from the program's own folder. The process-wide protocol
// version falls back from SNMPv1 to SNMPv3 and back, and is shared by all clients.
class SnmpClient {
public:
    // null when the library or one of its factories is missing.
    static std::unique_ptr<SnmpClient> Create(const QString& host, const QString& community = {});
    ~SnmpClient();

    // Exactly one of bytes and integer is given. bytes receives the 256-byte answer buffer's content.
    bool Get(QByteArray* bytes, int* integer, const QByteArray& oid);

    const QByteArray& NumericHost() const { return host_; }
    int FamilyCode() const { return familyCode_; }

private:
    SnmpClient() = default;
    std::unique_ptr<SnmpLibrary> library_;
    QByteArray host_;
    QByteArray community_;
    int familyCode_ = 1;
};

} // namespace tavo::toolbox
