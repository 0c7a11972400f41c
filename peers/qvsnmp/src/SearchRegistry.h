#pragma once

#include "Discovery.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qvsnmp {

// The searches opened by PSWInit, by their 32-bit handles. Safe to use from several threads.
class SearchRegistry {
public:
    static SearchRegistry& instance();

    std::uint32_t open();             // 0 when no handle is left
    bool close(std::uint32_t handle); // false for an unknown handle

    // Replaces the results of a search and rewinds its cursor.
    bool store(std::uint32_t handle, std::vector<FoundDevice> devices);
    bool rewind(std::uint32_t handle);
    // The device at the cursor, which then moves on; false at the end or for an unknown handle.
    bool next(std::uint32_t handle, FoundDevice& device);
    bool contains(std::uint32_t handle);
};

} // namespace qvsnmp
