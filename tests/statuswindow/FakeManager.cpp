/*
 * Fakes the status manager's C entry points inside the process. Each function forwards to the one
 * FakeManager stored in `current`: it returns the values and failures the test has set and records
 * counts, names and handles for the test to inspect. entryPoints() hands these functions out as a
 * table. dwordBytes and queueBytes build the byte values that items hold.
 */
#include "FakeManager.h"

#include <cstring>

namespace tavo::test {
namespace {

// Set by the constructor and cleared by the destructor; the functions use it unchecked, so they
// may run only while a FakeManager exists.
FakeManager* current = nullptr;
// Only its address is used, as a non-null session or request handle.
char sessionToken;
// Gives each registration a distinct address, at index size % 64; the 65th registration reuses the
// 1st one's address.
int registrationTokens[64];

// Copies up to the first zero, so for a list of names only the first is kept; a null pointer gives
// an empty string.
std::u16string text(const QvWChar* value) {
    std::u16string out;
    for (; value && *value; ++value)
        out.push_back(static_cast<char16_t>(*value));
    return out;
}

uint32_t open(const QvWChar*, uint32_t, uint32_t, void** session) {
    ++current->opens;
    *session = current->refuseSession ? nullptr : &sessionToken;
    return current->refuseSession ? QVSRM_ERROR_INVALID_PRINTER_NAME : 0;
}

uint32_t close(void*) {
    ++current->closes;
    return 0;
}

// An unknown item fails before `needed` is set. A size query (null buffer, size 0) returns before
// reads are counted or failures used up. Otherwise each read counts; with failuresLeft set to 2,
// two reads fail and the third copies the value, unless the buffer is too small.
uint32_t get(void*, const QvWChar* item, void* buffer, uint32_t size, uint32_t* needed) {
    const std::u16string name = text(item);
    const auto found = current->values.find(name);
    if (found == current->values.end())
        return QVSRM_ERROR_NOT_FOUND;
    *needed = static_cast<uint32_t>(found->second.size());
    if (!buffer && size == 0)
        return current->sizeQueryFails ? QVSRM_ERROR_NOT_FOUND : 0;
    ++current->reads[name];
    if (current->failuresLeft[name] > 0) {
        --current->failuresLeft[name];
        return QVSRM_ERROR_NOT_FOUND;
    }
    if (size < found->second.size())
        return QVSRM_ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return 0;
}

uint32_t unused(void*, const QvWChar*, const void*, uint32_t) {
    return QVSRM_ERROR_NOT_SUPPORTED;
}

// A request handle is handed out only when the configured result is 0.
uint32_t requestRefresh(void*, const QvWChar*, const QvWChar* names, uint32_t bytes, void*, uint32_t,
                        void** request) {
    current->refreshRequests.push_back(text(names));
    current->refreshNameBytes.push_back(bytes);
    *request = current->refreshResult == 0 ? &sessionToken : nullptr;
    return current->refreshResult;
}

uint32_t acknowledge(void*, void*, uint32_t*, uint32_t*) {
    ++current->acknowledgements;
    return 0;
}

uint32_t update(void*, const QvWChar*) {
    return 0;
}

uint32_t notifyOne(void*, const QvWChar*, void*, uint32_t, void**) {
    return QVSRM_ERROR_NOT_SUPPORTED;
}

// Keeps the first name, `count` message codes and the window, then returns a token that the test
// can match against `killed`.
uint32_t notifyGroup(void*, uint32_t count, const QvWChar* names, void* window, const uint32_t* messages,
                     void** registration) {
    FakeManager::Registration record{text(names), std::vector<std::uint32_t>(messages, messages + count),
                                     window};
    current->registrations.push_back(record);
    *registration = &registrationTokens[current->registrations.size() % 64];
    return 0;
}

uint32_t kill(void*, void* registration) {
    current->killed.push_back(registration);
    return 0;
}

} // namespace

FakeManager::FakeManager() {
    current = this;
}

FakeManager::~FakeManager() {
    current = nullptr;
}

// The single-printer notification entry and the direct set both answer "not supported".
statuswindow::ManagerEntryPoints FakeManager::entryPoints() const {
    statuswindow::ManagerEntryPoints e;
    e.OpenManagerExW = open;
    e.CloseManager = close;
    e.GetPrinterStatusW = get;
    e.SetPrinterStatusDirectW = unused;
    e.SetReqPrinterStatusMsgW = requestRefresh;
    e.ResSetPrinterStatus = acknowledge;
    e.UpdatePrinterStatusW = update;
    e.SetNotificationMsgW = notifyOne;
    e.SetNotificationMsgExW = notifyGroup;
    e.KillNotificationMsg = kill;
    return e;
}

// Little-endian, so 0x8000 gives 00 80 00 00.
std::vector<std::uint8_t> dwordBytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Two owners give 4 + 2 × 580 = 1164 bytes. Each name is written as UTF-16LE from offset 512, and
// the loop bound fits at most 34 units.
std::vector<std::uint8_t> queueBytes(const std::vector<std::u16string>& owners) {
    std::vector<std::uint8_t> bytes = dwordBytes(static_cast<std::uint32_t>(owners.size()));
    for (const std::u16string& owner : owners) {
        std::vector<std::uint8_t> record(580, 0);
        for (std::size_t i = 0; i < owner.size() && 512 + 2 * i + 1 < record.size(); ++i) {
            record[512 + 2 * i] = static_cast<std::uint8_t>(owner[i] & 0xFF);
            record[512 + 2 * i + 1] = static_cast<std::uint8_t>(owner[i] >> 8);
        }
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

} // namespace tavo::test
