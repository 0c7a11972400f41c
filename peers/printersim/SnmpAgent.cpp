#include "SnmpAgent.h"

namespace printersim {

struct SnmpAgent::Startup {};

SnmpAgent::SnmpAgent(PrinterModel& model, QHostAddress address, quint16 port)
    : model_(model), address_(std::move(address)), port_(port) {}

SnmpAgent::~SnmpAgent() = default;

QString SnmpAgent::start() {
    return QStringLiteral("the SNMP agent is not built yet; use --no-snmp");
}

void SnmpAgent::run() {}

} // namespace printersim
