// Stand-in used only while the SNMP client is not yet part of the tree: no network device ID.
#include "toolbox/comm/transport/NetworkDeviceId.h"

namespace tavo::toolbox {

std::optional<QString> ReadNetworkDeviceId(const QString&) {
    return std::nullopt;
}

} // namespace tavo::toolbox
