/*
 * Converts between dotted numeric object identifiers and net-snmp oid arrays without any MIB
 * lookup. Parsing splits the text on dots and refuses empty parts, non-digits, values over 32
 * bits, more than MAX_OID_LEN parts and fewer than two parts. Formatting joins the parts back with
 * dots.
 */
#include "ObjectId.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <net-snmp/net-snmp-includes.h>

namespace qvsnmp {

std::optional<ObjectId> parseObjectId(std::string_view text) {
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
    }
    ObjectId parts;
    while (!text.empty()) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        std::uint64_t value = 0;
        // from_chars stops at the first non-digit, so the end check refuses parts such as "3a". A
        // leading sign or space fails to parse at all.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() ||
            value > std::numeric_limits<std::uint32_t>::max() || parts.size() == MAX_OID_LEN) {
            return std::nullopt;
        }
        parts.push_back(static_cast<oid>(value));
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
        if (text.empty()) {
            return std::nullopt; // trailing dot
        }
    }
    // "1" alone gives one part and is refused, while "1.3" gives {1, 3}.
    if (parts.size() < 2) {
        return std::nullopt;
    }
    return parts;
}

std::string formatObjectId(const oid* parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += '.';
        }
        // Each part is printed as an unsigned decimal number, so "1.3.6" comes back exactly as it
        // was parsed.
        text += std::to_string(parts[i]);
    }
    return text;
}

} // namespace qvsnmp
