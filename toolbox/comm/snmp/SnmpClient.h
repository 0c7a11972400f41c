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
    // null when the library or one of its factories is missing, or the host text is over 1023 bytes.
    static std::unique_ptr<SnmpClient> Create(const QString& host, const QString& community = {});
    ~SnmpClient();

    // Exactly one of bytes and integer is given. bytes receives the 256-byte answer buffer's content.
    bool Get(QByteArray* bytes, int* integer, const QByteArray& oid);

    const QByteArray& NumericHost() const { return host_; }
    int FamilyCode() const { return familyCode_; }

    // The process-wide version state: -1 before the first request, then 0 (SNMPv1) or 2 (SNMPv3). It is
    // shared by every thread without a lock, as an atomic. The setter exists for tests.
    static int VersionState();
    static void SetVersionState(int state);

private:
    // ValueUnfit: the agent answered, but the value has another type or does not fit; no other version
    // would answer better.
    enum class Outcome { Succeeded, Failed, FetchFailed, ValueUnfit };

    SnmpClient() = default;
    // Steps 1 to 5 of one request with the version the state gives; versionUsed tells which it was.
    Outcome TryGet(QByteArray* bytes, int* integer, const QByteArray& oid, int& versionUsed) const;

    std::shared_ptr<const SnmpLibrary> library_;
    QByteArray host_;
    QByteArray community_;
    int familyCode_ = 1;
};

} // namespace tavo::toolbox
