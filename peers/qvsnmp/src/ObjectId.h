#pragma once

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvsnmp {

using ObjectId = std::vector<oid>;

// Dotted numeric text ("1.3.6.1.2.1.1.2.0", a leading dot allowed) to sub-identifiers; nothing for any other
// text, more than MAX_OID_LEN parts or a part beyond 32 bits. No MIB lookup, so it is safe on any thread.
std::optional<ObjectId> parseObjectId(std::string_view text);

// Sub-identifiers to dotted numeric text without a leading dot.
std::string formatObjectId(const oid* parts, std::size_t count);

} // namespace qvsnmp
