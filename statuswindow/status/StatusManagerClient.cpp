/*
 * Drives one window's session with the status manager through the loaded entry points. open must
 * succeed before registerGroup, readItem or requestRefresh can do useful work. close, also run by
 * the destructor, ends the notifications, then the session, then any held refresh lock. Item
 * values flow from GetPrinterStatusW into the StatusItemTable records. A forced refresh spans two
 * calls: requestRefresh takes the cross-window polling lock and keeps it with refreshInProgress_
 * set, and completeRefresh, run when RefreshDoneMessage arrives, acknowledges and releases it.
 */
#include "statuswindow/status/StatusManagerClient.h"

#include <new>
#include <string>

namespace tavo::statuswindow {
namespace {

const QvWChar* wide(const std::u16string& text) {
    return reinterpret_cast<const QvWChar*>(text.c_str());
}

// A string_view need not end in a zero, so the text is copied into caller-owned storage, which
// must outlive any use of the returned pointer.
const QvWChar* wide(std::u16string_view text, std::u16string& storage) {
    storage.assign(text);
    return wide(storage);
}

} // namespace

StatusManagerClient::StatusManagerClient(const ManagerEntryPoints& entryPoints, void* window)
    : api_(entryPoints), window_(window) {}

StatusManagerClient::~StatusManagerClient() {
    close();
}

std::uint32_t StatusManagerClient::open(std::u16string_view printerName) {
    // An already open session returns 0 without reopening. A missing OpenManagerExW entry returns
    // SessionNotOpened.
    if (session_ || !api_.OpenManagerExW)
        return session_ ? 0 : SessionNotOpened;
    std::u16string name;
    void* session = nullptr;
    const std::uint32_t result = api_.OpenManagerExW(wide(printerName, name), 0, 3, &session);
    // A zero result with no session handle also counts as failure and leaves session_ null.
    if (result != 0 || !session)
        return SessionNotOpened;
    session_ = session;
    return 0;
}

std::uint32_t StatusManagerClient::registerGroup(std::uint16_t group) {
    const std::vector<const StatusItemRecord*> members = items_.group(group);
    // Groups 1 to 3 map to slots 0 to 2 of groupRegistrations_. Group 0, a larger number, or a
    // group with no items returns 1 without calling the manager.
    if (members.empty() || group == 0 || group > groupRegistrations_.size())
        return 1;
    std::u16string names;
    std::vector<std::uint32_t> messages;
    // Names and messages are built in the same table order, so the n-th name lines up with the
    // n-th message.
    for (const StatusItemRecord* record : members) {
        if (!names.empty())
            names += u';';
        names += record->definition.name;
        messages.push_back(record->definition.message);
    }
    void*& slot = groupRegistrations_[group - 1];
    // The earlier registration is ended before its slot is reused, so a group never has two
    // registrations at once.
    if (slot) {
        api_.KillNotificationMsg(session_, slot);
        slot = nullptr;
    }
    return api_.SetNotificationMsgExW(session_, static_cast<std::uint32_t>(messages.size()), wide(names),
                                      window_, messages.data(), &slot);
}

void StatusManagerClient::close() {
    if (!session_)
        return;
    // Notifications are ended while the session is still open, because each kill call takes the
    // session; CloseManager comes last.
    for (void*& slot : groupRegistrations_) {
        if (slot)
            api_.KillNotificationMsg(session_, slot);
        slot = nullptr;
    }
    for (StatusItemRecord& record : items_.records()) {
        if (record.notification)
            api_.KillNotificationMsg(session_, record.notification);
        record.notification = nullptr;
    }
    api_.CloseManager(session_);
    session_ = nullptr;
    refreshRequest_ = nullptr;
    // The polling lock is held only between a successful requestRefresh and completeRefresh, so it
    // is released here only in that case.
    if (refreshInProgress_)
        pollingMutex_.unlock();
    refreshInProgress_ = false;
}

bool StatusManagerClient::ensureBuffer(Item item, std::uint32_t size) {
    StatusItemRecord& record = items_.record(item);
    // An existing buffer is never shrunk: resize keeps its bytes and zero-fills the added ones.
    if (record.hasBuffer && record.value.size() >= size)
        return true;
    try {
        record.value.resize(size, 0);
    } catch (const std::bad_alloc&) {
        // On allocation failure, hasBuffer and the old value stay as they were.
        return false;
    }
    record.hasBuffer = true;
    return true;
}

std::uint32_t StatusManagerClient::readOnce(StatusItemRecord& record) {
    const std::u16string name(record.definition.name);
    std::uint32_t size = record.definition.size;
    std::uint32_t result = 0;
    // A variable item is sized by a first call with no buffer, which reports the needed byte
    // count.
    if (size == VariableItemSize) {
        std::uint32_t needed = 0;
        result = api_.GetPrinterStatusW(session_, wide(name), nullptr, 0, &needed);
        // The record gets at least a 4-byte buffer even when the size query fails, so later
        // readers find one.
        if (!record.hasBuffer && !ensureBuffer(static_cast<Item>(record.definition.index), 4))
            return ItemAllocationFailed;
        if (result != 0)
            return result;
        // Sizes above 16 MiB are refused as an allocation failure, and a zero size is reported as
        // an insufficient buffer.
        if (needed > MaxVariableItemSize)
            return ItemAllocationFailed;
        if (needed == 0)
            return QVSRM_ERROR_INSUFFICIENT_BUFFER;
        size = needed;
    }
    // The read goes into a separate buffer and replaces the record's value only on success, so a
    // failed read keeps the previous value.
    std::vector<std::uint8_t> buffer;
    try {
        buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return ItemAllocationFailed;
    }
    if (!record.hasBuffer && !ensureBuffer(static_cast<Item>(record.definition.index), size))
        return ItemAllocationFailed;
    std::uint32_t needed = 0;
    result = api_.GetPrinterStatusW(session_, wide(name), buffer.data(), size, &needed);
    if (result == 0)
        record.value = std::move(buffer);
    return result;
}

std::uint32_t StatusManagerClient::readItem(Item item) {
    if (!session_)
        return QVSRM_ERROR_INVALID_HANDLE;
    StatusItemRecord& record = items_.record(item);
    std::uint32_t result = 0;
    // Any manager error gets one more attempt, but an allocation failure ends the loop at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        result = readOnce(record);
        if (result == 0 || result == ItemAllocationFailed)
            break;
    }
    return result;
}

std::uint32_t StatusManagerClient::requestRefresh(std::uint16_t mask) {
    // A lock that cannot be created and a lock held elsewhere both return 0.
    if (!session_ || !pollingMutex_.create(pollingMutexPath_))
        return 0;
    if (!pollingMutex_.tryLock())
        return 0;
    const std::u16string names = items_.refreshNames(mask);
    if (names.empty()) {
        pollingMutex_.unlock();
        return 1;
    }
    if (refreshInProgress_)
        return 0;
    refreshInProgress_ = true;
    const std::u16string requestName(u"RefreshStatus");
    // The byte count includes the terminator: the 67-character list for mask 1 gives (67 + 1) * 2
    // = 136.
    const auto bytes = static_cast<std::uint32_t>((names.size() + 1) * sizeof(char16_t));
    void* request = nullptr;
    const std::uint32_t result = api_.SetReqPrinterStatusMsgW(session_, wide(requestName), wide(names), bytes,
                                                              window_, RefreshDoneMessage, &request);
    // On failure the flag is cleared and the lock released, so a later call can try again.
    if (result != 0) {
        refreshInProgress_ = false;
        pollingMutex_.unlock();
        return result;
    }
    refreshRequest_ = request;
    return result;
}

bool StatusManagerClient::completeRefresh() {
    if (!refreshInProgress_)
        return false;
    std::uint32_t value = 0;
    // The acknowledgement is sent only while a session exists; the lock is released either way.
    if (session_)
        api_.ResSetPrinterStatus(session_, refreshRequest_, &value, &value);
    refreshRequest_ = nullptr;
    refreshInProgress_ = false;
    pollingMutex_.unlock();
    return true;
}

} // namespace tavo::statuswindow
