#pragma once

#include "statuswindow/status/ManagerLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace tavo::test {

// An in-process status manager whose answers a test sets and whose calls it inspects. One at a time.
struct FakeManager {
    struct Registration {
        std::u16string names;
        std::vector<std::uint32_t> messages;
        void* window = nullptr;
    };

    std::map<std::u16string, std::vector<std::uint8_t>> values;
    std::map<std::u16string, int> failuresLeft; // reads of the item that fail before one succeeds
    bool sizeQueryFails = false;
    bool refuseSession = false;
    std::uint32_t refreshResult = 0;

    int opens = 0;
    int closes = 0;
    std::vector<Registration> registrations;
    std::vector<void*> killed;
    std::vector<std::u16string> refreshRequests;
    std::vector<std::uint32_t> refreshNameBytes;
    int acknowledgements = 0;
    std::map<std::u16string, int> reads; // value reads (not size queries) per item

    FakeManager();
    ~FakeManager();
    FakeManager(const FakeManager&) = delete;
    FakeManager& operator=(const FakeManager&) = delete;

    statuswindow::ManagerEntryPoints entryPoints() const;
};

std::vector<std::uint8_t> dwordBytes(std::uint32_t value);
// A queue value: count, then 580-byte records with the owner's name at 512.
std::vector<std::uint8_t> queueBytes(const std::vector<std::u16string>& owners);

} // namespace tavo::test
