// The entry points of libQVSRM.so. Every handle a caller passes is checked against the live ones first.
#include "ManagerSession.h"
#include "QvsrmApi.h"
#include "SessionReaper.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Spooler.h"
#include "platform/usb/UsbDevice.h"

#include <QString>
#include <mutex>
#include <set>

// Declares each entry point with C linkage and default visibility, so it is exported from the
// shared object under its plain name.
#define QVSRM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using qvsrm::ManagerSession;

// Names longer than this are refused rather than read on.
constexpr std::size_t MaxTextUnits = 4096;

std::mutex sessionsMutex;
// Holds every handle that OpenManagerExW returned and CloseManager has not yet removed; a caller's
// pointer is used only after it is found here.
std::set<ManagerSession*> sessions; // guarded by sessionsMutex

// Closed sessions end here, so CloseManager returns while a poll is still under way. The library is never
// unloaded; at process exit this waits for what is left.
qvsrm::SessionReaper& reaper() {
    static qvsrm::SessionReaper instance;
    return instance;
}

// Copies a caller's null-terminated UTF-16 string. A null pointer gives nullopt. A string of
// exactly 4096 units passes, because value[4096] is its terminator; a 4097th unit makes i reach
// 4096 and gives nullopt.
std::optional<std::u16string> text(const QvWChar* value) {
    if (!value)
        return std::nullopt;
    std::u16string out;
    for (std::size_t i = 0; value[i]; ++i) {
        if (i >= MaxTextUnits)
            return std::nullopt;
        out.push_back(static_cast<char16_t>(value[i]));
    }
    return out;
}

// The session, while the caller's call runs; sessions are closed only by CloseManager on the caller's thread.
ManagerSession* live(void* session) {
    const std::lock_guard lock(sessionsMutex);
    auto* candidate = static_cast<ManagerSession*>(session);
    // A null, never-opened or already-closed handle gives nullptr, so every caller can return
    // INVALID_HANDLE without touching it.
    return sessions.count(candidate) ? candidate : nullptr;
}

// Splits on ';' and keeps empty parts, because the loop runs while start <= size. "A;;B" gives
// "A", "", "B". "A;" gives "A", "". An empty string gives one empty part.
std::vector<std::u16string> split(const std::u16string& names) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(u';', start), names.size());
        parts.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// The two middle arguments are ignored. The printer name must be 1 to 260 units long and known to
// the spooler.
QVSRM_EXPORT uint32_t OpenManagerExW(const QvWChar* printerName, uint32_t, uint32_t, void** session) {
    if (!session)
        return QVSRM_ERROR_INVALID_PARAMETER;
    *session = nullptr;
    const auto name = text(printerName);
    if (!name || name->empty() || name->size() > 260)
        return QVSRM_ERROR_INVALID_PRINTER_NAME;
    auto opened = ManagerSession::open(QString::fromStdU16String(*name), qvsrm::ManagerSettings::load(),
                                       tavo::platform::CreateSystemSpooler(),
                                       tavo::platform::CreateSystemUsbProvider());
    if (!opened)
        return QVSRM_ERROR_INVALID_PRINTER_NAME;
    // The session and its poll thread are already running; the handle becomes visible to other
    // entry points only once it is inserted here.
    const std::lock_guard lock(sessionsMutex);
    ManagerSession* raw = opened.release();
    sessions.insert(raw);
    *session = raw;
    return 0;
}

QVSRM_EXPORT uint32_t CloseManager(void* session) {
    ManagerSession* found = nullptr;
    {
        const std::lock_guard lock(sessionsMutex);
        auto* candidate = static_cast<ManagerSession*>(session);
        // Removing the handle under the lock means a second close of the same handle finds nothing
        // and gets INVALID_HANDLE.
        if (sessions.erase(candidate))
            found = candidate;
    }
    if (!found)
        return QVSRM_ERROR_INVALID_HANDLE;
    // The lock is released before retiring, so handle checks on other threads are not held up by
    // it.
    reaper().retire(std::unique_ptr<ManagerSession>(found));
    return 0;
}

QVSRM_EXPORT uint32_t GetPrinterStatusW(void* session, const QvWChar* itemName, void* buffer, uint32_t size,
                                        uint32_t* needed) {
    // The handle is checked before the item name, so a bad handle wins over a bad name.
    ManagerSession* s = live(session);
    const auto item = text(itemName);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    if (!item)
        return QVSRM_ERROR_INVALID_PARAMETER;
    return s->read(*item, buffer, size, needed);
}

// Accepts no writes; a live handle only changes the error from INVALID_HANDLE to NOT_SUPPORTED.
QVSRM_EXPORT uint32_t SetPrinterStatusDirectW(void* session, const QvWChar*, const void*, uint32_t) {
    return live(session) ? QVSRM_ERROR_NOT_SUPPORTED : QVSRM_ERROR_INVALID_HANDLE;
}

QVSRM_EXPORT uint32_t SetReqPrinterStatusMsgW(void* session, const QvWChar* requestName, const QvWChar* names,
                                              uint32_t namesBytes, void* window, uint32_t message,
                                              void** request) {
    ManagerSession* s = live(session);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    const auto requestText = text(requestName);
    const auto nameList = text(names);
    // Only "RefreshStatus" is accepted. namesBytes must cover the list and its terminator in
    // 2-byte units: "Port;SpoolerQueue" is 17 units, so at least 36 bytes.
    if (!request || !requestText || *requestText != u"RefreshStatus" || !nameList ||
        namesBytes < (nameList->size() + 1) * 2)
        return QVSRM_ERROR_INVALID_PARAMETER;
    // The names are only checked. The request itself is not tied to them and fires after the next
    // whole poll.
    for (const std::u16string& item : split(*nameList)) {
        if (!qvsrm::isKnownItem(item))
            return QVSRM_ERROR_INVALID_PARAMETER;
    }
    *request = s->requestRefresh(window, message);
    return 0;
}

// The fourth argument is ignored; value is zeroed whenever it is given.
QVSRM_EXPORT uint32_t ResSetPrinterStatus(void* session, void* request, uint32_t* value, uint32_t*) {
    ManagerSession* s = live(session);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    if (value)
        *value = 0;
    // Acknowledging forgets the request, so a second acknowledge of the same request fails.
    return s->acknowledgeRefresh(request) ? 0 : QVSRM_ERROR_INVALID_HANDLE;
}

// The item name is ignored; any live handle just wakes the poll thread.
QVSRM_EXPORT uint32_t UpdatePrinterStatusW(void* session, const QvWChar*) {
    ManagerSession* s = live(session);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    s->pollSoon();
    return 0;
}

QVSRM_EXPORT uint32_t SetNotificationMsgW(void* session, const QvWChar* itemName, void* window,
                                          uint32_t message, void** registration) {
    ManagerSession* s = live(session);
    const auto item = text(itemName);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    if (!item || !registration)
        return QVSRM_ERROR_INVALID_PARAMETER;
    *registration = s->addRegistration({{*item, message}}, window);
    // addRegistration returns null for an unknown item name, which is reported as a bad parameter.
    return *registration ? 0 : QVSRM_ERROR_INVALID_PARAMETER;
}

QVSRM_EXPORT uint32_t SetNotificationMsgExW(void* session, uint32_t count, const QvWChar* names, void* window,
                                            const uint32_t* messages, void** registration) {
    ManagerSession* s = live(session);
    const auto nameList = text(names);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    if (!nameList || !messages || !registration)
        return QVSRM_ERROR_INVALID_PARAMETER;
    const std::vector<std::u16string> items = split(*nameList);
    // count must equal the number of ';'-separated parts, and messages must hold that many
    // entries; messages[i] goes with the i-th name.
    if (items.size() != count)
        return QVSRM_ERROR_INVALID_PARAMETER;
    std::vector<ManagerSession::Notification> notifications;
    for (std::size_t i = 0; i < items.size(); ++i)
        notifications.push_back({items[i], messages[i]});
    *registration = s->addRegistration(std::move(notifications), window);
    return *registration ? 0 : QVSRM_ERROR_INVALID_PARAMETER;
}

QVSRM_EXPORT uint32_t KillNotificationMsg(void* session, void* registration) {
    ManagerSession* s = live(session);
    if (!s)
        return QVSRM_ERROR_INVALID_HANDLE;
    return s->removeRegistration(registration) ? 0 : QVSRM_ERROR_INVALID_HANDLE;
}

// Needs no session. Data is limited to 1 MiB; a null data pointer is accepted only with length 0.
// Returns 5 when the write fails.
QVSRM_EXPORT uint32_t RegSetValueHKLM(const char* keyPath, const char* valueName, uint32_t type,
                                      const void* data, uint32_t length) {
    constexpr uint32_t AccessDenied = 5;
    if (!keyPath || !valueName || (!data && length > 0) || length > 1024 * 1024)
        return QVSRM_ERROR_INVALID_PARAMETER;
    tavo::platform::Registry registry(tavo::platform::RegistryHive::LocalMachine);
    const QString key = QString::fromLocal8Bit(keyPath);
    const QString name = QString::fromLocal8Bit(valueName);
    const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(length));
    bool written = false;
    switch (type) {
    case 4: // DWORD
        if (length < 4)
            return QVSRM_ERROR_INVALID_PARAMETER;
        // The first four bytes are read little-endian: 01 02 00 00 gives 0x201, that is 513. Any
        // bytes past the fourth are ignored.
        written = registry.WriteDword(key, name,
                                      static_cast<quint32>(static_cast<quint8>(bytes[0])) |
                                          static_cast<quint32>(static_cast<quint8>(bytes[1])) << 8 |
                                          static_cast<quint32>(static_cast<quint8>(bytes[2])) << 16 |
                                          static_cast<quint32>(static_cast<quint8>(bytes[3])) << 24);
        break;
    case 1: // string, narrow
        // The text is cut at the first NUL, or the whole buffer is taken when there is none.
        written = registry.WriteString(
            key, name,
            QString::fromLocal8Bit(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'))));
        break;
    case 3: // binary
        written = registry.WriteBinary(key, name, bytes);
        break;
    default:
        return QVSRM_ERROR_INVALID_PARAMETER;
    }
    return written ? 0 : AccessDenied;
}
