/*
 * Keeps each open search's result list and read cursor in a process-wide map keyed by handle, with
 * one mutex held for every operation. store replaces a search's list and resets its cursor to
 * zero. next hands out copies one at a time, and rewind starts over from the first device.
 */
#include "SearchRegistry.h"

#include <map>
#include <mutex>

namespace qvsnmp {
namespace {

struct Search {
    std::vector<FoundDevice> devices;
    std::size_t cursor = 0;
};

struct Searches {
    std::mutex mutex;
    std::map<std::uint32_t, Search> byHandle;
    std::uint32_t lastHandle = 0;
};

Searches& searches() {
    static Searches all;
    return all;
}

} // namespace

SearchRegistry& SearchRegistry::instance() {
    static SearchRegistry registry;
    return registry;
}

std::uint32_t SearchRegistry::open() {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    // At most 4096 searches can be open at once. Beyond that, open returns 0 instead of growing
    // the map.
    constexpr std::size_t MaxSearches = 4096;
    if (all.byHandle.size() >= MaxSearches) {
        return 0;
    }
    // Handles count upward and wrap around. The loop skips 0, which signals failure, and any
    // handle still in use after a wrap. It always ends, because fewer than 4096 handles are taken.
    do {
        ++all.lastHandle;
    } while (all.lastHandle == 0 || all.byHandle.count(all.lastHandle) != 0);
    all.byHandle.emplace(all.lastHandle, Search{});
    return all.lastHandle;
}

bool SearchRegistry::close(std::uint32_t handle) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    return all.byHandle.erase(handle) == 1;
}

bool SearchRegistry::store(std::uint32_t handle, std::vector<FoundDevice> devices) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byHandle.find(handle);
    if (found == all.byHandle.end()) {
        return false;
    }
    // Assigning a fresh Search drops the previous results and sets the cursor back to 0 in one
    // step.
    found->second = Search{std::move(devices), 0};
    return true;
}

bool SearchRegistry::rewind(std::uint32_t handle) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byHandle.find(handle);
    if (found == all.byHandle.end()) {
        return false;
    }
    found->second.cursor = 0;
    return true;
}

bool SearchRegistry::next(std::uint32_t handle, FoundDevice& device) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byHandle.find(handle);
    if (found == all.byHandle.end() || found->second.cursor >= found->second.devices.size()) {
        return false;
    }
    // The device is copied out under the lock, so a concurrent store or close cannot change what
    // the caller received.
    device = found->second.devices[found->second.cursor++];
    return true;
}

bool SearchRegistry::contains(std::uint32_t handle) {
    Searches& all = searches();
    const std::lock_guard lock(all.mutex);
    return all.byHandle.count(handle) != 0;
}

} // namespace qvsnmp
