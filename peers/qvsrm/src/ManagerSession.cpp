/*
 * Keeps one printer's status values up to date on a poll thread and tells registered windows when
 * items change. open checks that the spooler knows the printer, stores a spooler-only first
 * reading, then starts run. Each round of run reads the spooler. It then reads the printer through
 * its USB device ID or by SNMP at the port's IP address. store compares the encoded items with the
 * kept ones and posts each changed item's message to the windows registered for it. After that,
 * refresh requests whose poll has finished are posted, and the thread waits for the interval, a
 * requested poll or stop. mutex_ guards the values, registrations, refresh requests and poll
 * counters shared with the caller's threads.
 */
#include "ManagerSession.h"

#include "QvsrmApi.h"
#include "UsbStatus.h"
#include "platform/messages/WindowMessages.h"

#include <algorithm>
#include <cstring>

namespace qvsrm {
namespace {

// Items whose values come from the spooler; when the printer does not answer only these (and the two that
// say it did not answer) change, the others keep the last values the printer gave.
bool keptWhileUnreachable(const std::u16string& item) {
    static const std::u16string_view followed[] = {u"Port",           u"PrinterExtStatus", u"SpoolerQueue",
                                                   u"SendingJobInfo", u"PrinterName",      u"UserAuthority",
                                                   u"SpoolerStatus",  u"CurrentStatus"};
    // Returns true for items outside the list, which are the ones kept while the printer is
    // unreachable. "PrinterName" gives false and always updates; any other item gives true.
    return std::find(std::begin(followed), std::end(followed), item) == std::end(followed);
}

// Ids start at 0x101 and come from one counter shared by registrations and refresh requests. A
// handle is therefore never null, and no registration and refresh request share an id.
void* toHandle(std::uintptr_t id) {
    return reinterpret_cast<void*>(id);
}

} // namespace

std::unique_ptr<ManagerSession> ManagerSession::open(const QString& printerName,
                                                     const ManagerSettings& settings,
                                                     std::unique_ptr<tavo::platform::Spooler> spooler,
                                                     std::unique_ptr<tavo::platform::UsbDeviceProvider> usb) {
    if (printerName.isEmpty() || !spooler || !spooler->Printer(printerName))
        return nullptr;
    std::unique_ptr<ManagerSession> session(
        new ManagerSession(printerName, settings, std::move(spooler), std::move(usb)));
    // Stored before the thread starts, so the spooler items can be read as soon as open returns;
    // no registrations exist yet, so nothing is posted.
    session->store(PrinterReading{}, session->readSpooler());
    // The thread holds a raw pointer, which stays valid because the destructor joins it.
    session->thread_ = std::thread([raw = session.get()] { raw->run(); });
    return session;
}

ManagerSession::ManagerSession(QString printerName, ManagerSettings settings,
                               std::unique_ptr<tavo::platform::Spooler> spooler,
                               std::unique_ptr<tavo::platform::UsbDeviceProvider> usb)
    : printerName_(std::move(printerName)), settings_(std::move(settings)), spooler_(std::move(spooler)),
      usb_(std::move(usb)) {}

ManagerSession::~ManagerSession() {
    stop();
    if (thread_.joinable())
        thread_.join();
}

// needed is set before any buffer check. A null buffer with size 0 is a size query and returns 0.
// A 12-byte value with size 8 gives INSUFFICIENT_BUFFER with needed 12.
std::uint32_t ManagerSession::read(const std::u16string& item, void* buffer, std::uint32_t size,
                                   std::uint32_t* needed) const {
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(item);
    if (found == values_.end())
        return QVSRM_ERROR_NOT_FOUND;
    const auto bytes = static_cast<std::uint32_t>(found->second.size());
    if (needed)
        *needed = bytes;
    if (!buffer && size == 0)
        return 0;
    if (!buffer || size < bytes)
        return QVSRM_ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, found->second.data(), bytes);
    return 0;
}

void* ManagerSession::addRegistration(std::vector<Notification> notifications, void* window) {
    // Every name is checked before anything is stored, so one unknown item refuses the whole
    // registration.
    for (const Notification& n : notifications) {
        if (!isKnownItem(n.item))
            return nullptr;
    }
    const std::lock_guard lock(mutex_);
    const std::uintptr_t id = ++nextHandle_;
    registrations_.emplace(id, Registration{std::move(notifications), window});
    return toHandle(id);
}

bool ManagerSession::removeRegistration(void* registration) {
    const std::lock_guard lock(mutex_);
    return registrations_.erase(reinterpret_cast<std::uintptr_t>(registration)) > 0;
}

void* ManagerSession::requestRefresh(void* window, std::uint32_t message) {
    std::uintptr_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = ++nextHandle_;
        // afterPoll is one past the polls started. If poll 3 is under way, the message waits until
        // 4 polls have finished, so it comes from a poll that began after this call.
        refreshes_.emplace(id, RefreshRequest{window, message, pollsStarted_ + 1});
        pollRequested_ = true;
    }
    wake_.notify_all();
    return toHandle(id);
}

bool ManagerSession::acknowledgeRefresh(void* request) {
    const std::lock_guard lock(mutex_);
    // Posted requests stay in refreshes_ until acknowledged here.
    return refreshes_.erase(reinterpret_cast<std::uintptr_t>(request)) > 0;
}

void ManagerSession::pollSoon() {
    {
        const std::lock_guard lock(mutex_);
        pollRequested_ = true;
    }
    wake_.notify_all();
}

void ManagerSession::stop() {
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under the mutex so the wait predicate in run sees it. stopping_ is atomic
        // so SNMP calls made without the lock can see it.
        stop_ = true;
    }
    stopping_.store(true);
    wake_.notify_all();
}

SpoolerReading ManagerSession::readSpooler() const {
    SpoolerReading reading;
    // Falls back to the name asked for when the spooler lookup fails.
    reading.printerName = printerName_;
    if (const auto printer = spooler_->Printer(printerName_)) {
        reading.printerName = printer->name;
        reading.portName = printer->portName;
    }
    if (const auto jobs = spooler_->Jobs(printerName_)) {
        // jobsKnown tells a failed job query apart from an empty queue.
        reading.jobsKnown = true;
        for (const tavo::platform::SpoolerJob& job : *jobs)
            reading.jobs.append({job.document, job.owner});
    }
    return reading;
}

// The device is opened only for the moment of the request; while another program holds it (the Tool Box
// talking to the printer) the last reading stands.
PrinterReading ManagerSession::readUsbPrinter(int portNumber) {
    if (!usb_)
        return {};
    const UsbLook look = lookAtUsbDevice(*usb_, portNumber);
    switch (look.outcome) {
    case UsbLook::Outcome::Absent:
        // The device is gone, so its old reading is dropped; a busy device keeps the old reading.
        lastUsbReading_ = {};
        break;
    case UsbLook::Outcome::Busy:
        break;
    case UsbLook::Outcome::Read:
        lastUsbReading_ = readDeviceId(look.deviceId);
        break;
    }
    return lastUsbReading_;
}

void ManagerSession::store(const PrinterReading& printer, const SpoolerReading& spooler) {
    ItemValues fresh = encodeItems(printer, spooler);
    std::vector<std::pair<void*, std::uint32_t>> posts;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [item, value] : fresh) {
            // While the printer is unreachable, items outside the followed list keep their values.
            // An item with no value yet is still stored, so every item appears after the first
            // store.
            if (!printer.reached && keptWhileUnreachable(item) && values_.count(item))
                continue;
            auto& current = values_[item];
            if (current == value)
                continue;
            current = value;
            // A registration that lists the same item twice gets the message twice.
            for (const auto& [id, registration] : registrations_) {
                for (const Notification& n : registration.notifications) {
                    if (n.item == item)
                        posts.emplace_back(registration.window, n.message);
                }
            }
        }
    }
    // Posting happens after the lock is released.
    for (const auto& [window, message] : posts)
        PostWindowMessage(window, message, 0, 0);
}

void ManagerSession::run() {
    SnmpTarget target;
    target.port = settings_.snmpPort;
    target.community = settings_.community;
    target.timeout = settings_.snmpTimeout;
    target.retries = settings_.snmpRetries;
    const QList<QByteArray> objects = statusObjectIds();
    const QList<QByteArray> columns = statusTableColumns();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // The counter goes up and the request flag is cleared before reading. A pollSoon during
        // this poll therefore makes the wait end at once and starts another poll.
        ++pollsStarted_;
        pollRequested_ = false;
        lock.unlock();

        const SpoolerReading spooler = readSpooler();
        PrinterReading printer;
        if (const std::optional<int> usbPort = usbPortNumber(spooler.portName)) {
            printer = readUsbPrinter(*usbPort);
        } else if (const std::optional<QString> host =
                       spooler_->XcvData(spooler.portName, QStringLiteral("IPAddress"));
                   host && !host->isEmpty()) {
            target.host = host->toLatin1();
            const auto answer = snmpGet(target, objects, &stopping_);
            // Tables are walked only when the GET answered. A port that is neither USB nor an IP
            // address leaves printer as a default PrinterReading.
            const auto tables =
                answer ? snmpWalkColumns(target, columns, WalkLimits{}, &stopping_) : std::nullopt;
            printer = readPrinter(answer, tables);
        }
        // Returns without storing or counting the poll.
        if (stopping_.load())
            return; // closing: what was cut short is no news
        store(printer, spooler);

        lock.lock();
        ++pollsFinished_;
        std::vector<std::pair<void*, std::uint32_t>> done;
        for (auto& [id, request] : refreshes_) {
            if (!request.posted && pollsFinished_ >= request.afterPoll) {
                request.posted = true;
                done.emplace_back(request.window, request.message);
            }
        }
        for (const auto& [window, message] : done)
            PostWindowMessage(window, message, 0, 0);
        // Wakes on stop or a requested poll; otherwise runs the next poll after pollInterval.
        wake_.wait_for(lock, settings_.pollInterval, [this] { return stop_ || pollRequested_; });
    }
}

} // namespace qvsrm
