/*
 * Turns status manager notifications into item reads, status-code and job-count updates, and calls
 * on the view. handleMessage finds a message in a fixed table and runs its handler. Each handler
 * reads its item through the client, compares it with what was held, and tells the view what to
 * redraw. openSession must run first: it opens the client, reads every item, and sets the first
 * status code, connection and job counts. Handlers share statusCode_, previousStatusCode_, jobs_,
 * connection_, suppression and lastDrumWriter_.
 */
#include "statuswindow/status/StatusController.h"

#include <algorithm>

namespace tavo::statuswindow {
namespace {

// Message numbers are offsets from WmUser, so user(3) is WmUser + 3.
constexpr std::uint32_t user(std::uint32_t offset) {
    return WmUser + offset;
}

// 584 bytes of UTF-16 are 292 characters, so the job line never reads beyond that buffer.
constexpr std::size_t MaxJobLineChars = 292; // PrintingJobInfo holds 584 bytes

} // namespace

// Returns 41 only when all six words are zero, else 0. The userHasJobs flag is ignored.
int rawStatusCode(const std::array<std::uint32_t, 6>& words, bool) {
    return std::all_of(words.begin(), words.end(), [](std::uint32_t word) { return word == 0; }) ? 41 : 0;
}

StatusController::StatusController(StatusView& view, const ManagerEntryPoints& entryPoints, void* window,
                                   QString printerName, QString userName, StatusCodeRule rule)
    : view_(view), client_(entryPoints, window), printerName_(std::move(printerName)),
      userName_(std::move(userName)), rule_(std::move(rule)) {}

// Several messages share a handler: 3 and 6 both count a queue, and messages that need only their
// item refreshed use readOnly. The last entry has no handler, so handleMessage treats it like an
// unknown message.
const std::array<StatusController::Dispatch, 33>& StatusController::dispatchTable() {
    static const std::array<Dispatch, 33> table{{
        {user(1), &StatusController::onPort},
        {user(2), &StatusController::onConnectionItem},
        {user(3), &StatusController::onQueue},
        {user(4), &StatusController::readOnly},
        {user(5), &StatusController::onPrintingJob},
        {user(6), &StatusController::onQueue},
        {user(7), &StatusController::onBinConfig},
        {user(8), &StatusController::onOptConfig},
        {user(9), &StatusController::onUserAuthority},
        {user(10), &StatusController::onPrinterName},
        {user(11), &StatusController::onCurrentStatus},
        {user(12), &StatusController::readOnly},
        {user(13), &StatusController::readOnly},
        {user(14), &StatusController::onToner},
        {user(17), &StatusController::onPictureItem},
        {user(18), &StatusController::onPictureItem},
        {user(19), &StatusController::onSupplies},
        {user(20), &StatusController::onPeriodicChange},
        {user(22), &StatusController::onFeeder},
        {user(23), &StatusController::onNoPaper},
        {user(24), &StatusController::readOnly},
        {user(25), &StatusController::readOnly},
        {user(26), &StatusController::onHardwareError},
        {user(27), &StatusController::onHardwareError},
        {user(28), &StatusController::readOnly},
        {user(29), &StatusController::onConnectionItem},
        {user(40), &StatusController::onDrum},
        {user(41), &StatusController::onSupplies2},
        {user(42), &StatusController::onConsumables},
        {user(43), &StatusController::onPictureItem},
        {RefreshDoneMessage, &StatusController::onRefreshDone},
        {RedisplayMessage, &StatusController::onRedisplay},
        {user(1001), nullptr}, // end
    }};
    return table;
}

// The first entry matching the message with a handler wins. messageHandled follows only a handled
// message, once per message.
bool StatusController::handleMessage(std::uint32_t message) {
    for (const Dispatch& entry : dispatchTable()) {
        if (entry.message == message && entry.handler) {
            (this->*entry.handler)(message);
            view_.messageHandled();
            return true;
        }
    }
    return false;
}

// The six words are the first 24 bytes of CurrentStatus, word i at byte 4*i. Word 3 sits at byte
// 12, the value evaluateConnection passes as status word 4.
std::array<std::uint32_t, 6> StatusController::statusWords() const {
    std::array<std::uint32_t, 6> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = client_.items().dword(Item::CurrentStatus, 4 * i);
    return words;
}

// The rule's result is clamped to 0..41, so 50 becomes 41 and -1 becomes 0. userHasJobs uses both
// queues as last recomputed.
void StatusController::computeStatusCode() {
    const bool userHasJobs = jobs_.userBoth.value > 0;
    statusCode_ = std::clamp(rule_(statusWords(), userHasJobs), 0, 41);
}

bool StatusController::statusIn(std::initializer_list<int> codes) const {
    return std::find(codes.begin(), codes.end(), statusCode_) != codes.end();
}

// True only when bit 0 is clear in both CompulsivePolling and LMStatus. Only then do onPort and
// onCurrentStatus ask for a refresh of their own.
bool StatusController::pollingFlagsClear() {
    return (client_.items().dword(Item::CompulsivePolling) & 1) == 0 &&
           (client_.items().dword(Item::LMStatus) & 1) == 0;
}

// Order matters here: the status code needs CurrentStatus, the connection needs Port, and both job
// buffers must exist before the queues are counted. The first code also becomes
// previousStatusCode_. The code is computed again at the end because the rule can depend on the
// user's jobs, which are known only after the queues are counted.
std::uint32_t StatusController::openSession() {
    if (client_.open(printerName_.toStdU16String()) != 0)
        return SessionNotOpened;
    client_.registerGroup(1);
    read(Item::PrinterName);
    read(Item::CurrentStatus);
    computeStatusCode();
    previousStatusCode_ = statusCode_;
    read(Item::Port);
    evaluateConnection();
    // When either buffer cannot be allocated, the client stays open but nothing further is read or
    // counted.
    if (!client_.ensureBuffer(Item::SendingJobInfo, SendingJobInfoSize) ||
        !client_.ensureBuffer(Item::PrintingJobInfo, PrintingJobInfoSize))
        return ItemAllocationFailed;
    // Printer queue (6) then spooler (3). Each call recomputes the totals, so after the second
    // call both totals cover both queues.
    updateJobCounts(user(6));
    updateJobCounts(user(3));
    for (Item item :
         {Item::CompulsivePolling, Item::LMStatus,         Item::ErrSupplies,      Item::TonerRemain,
          Item::ErrPeriodicChange, Item::PrinterBinConfig, Item::PrinterOptConfig, Item::UserAuthority,
          Item::ServiceTag,        Item::DisplayLang,      Item::ErrHWError,       Item::ErrHWErrorDetail,
          Item::ErrCoverOpen,      Item::DualLM,           Item::SpoolerStatus,    Item::ErrSupplies2,
          Item::DrumRemain,        Item::ErrConsumables,   Item::ErrJamZone,       Item::PrintingJobInfo})
        read(item);
    computeStatusCode();
    view_.popUpEvaluation();
    return 0;
}

// While a refresh is pending this sends nothing and returns 0.
std::uint32_t StatusController::refresh(std::uint16_t mask) {
    if (client_.refreshInProgress())
        return 0;
    return client_.requestRefresh(mask);
}

// Status word 4 comes from CurrentStatus as last read; it is not re-read here. The port name is up
// to 256 characters from byte 4. In a visible window, a lost connection closes it and an available
// one runs the toner alert check. connectionChecked is called either way.
ConnectionState StatusController::evaluateConnection() {
    connection_ = ConnectionState::NotAvailable;
    read(Item::Port);
    read(Item::PrinterExtStatus);
    read(Item::DualLM);
    const StatusItemTable& items = client_.items();
    connection_ =
        evaluateConnectionState(items.dword(Item::PrinterExtStatus), items.dword(Item::CurrentStatus, 12),
                                items.dword(Item::DualLM), items.text(Item::Port, 4, 256));
    if (view_.isWindowVisible()) {
        if (connection_ != ConnectionState::NotAvailable)
            view_.tonerAlertCheck();
        else
            view_.closeByUser();
    }
    view_.connectionChecked(connection_);
    return connection_;
}

// Only messages 3 and 6 read a queue. Any other message just moves values into previous and
// recomputes, leaving previous equal to value. A failed read returns false after previous was
// already moved.
bool StatusController::updateJobCounts(std::uint32_t message) {
    jobs_.rememberPrevious();
    const std::u16string userName = userName_.toStdU16String();
    if (message == user(3) || message == user(6)) {
        const bool spooler = message == user(3);
        const Item item = spooler ? Item::SpoolerQueue : Item::PrinterQueue;
        if (read(item) != 0)
            return false;
        const QueueCount count = countJobs(client_.items().record(item).value, userName);
        (spooler ? jobs_.userSpooler : jobs_.userPrinter).value = count.user;
        (spooler ? jobs_.allSpooler : jobs_.allPrinter).value = count.all;
    }
    jobs_.recomputeTotals();
    return true;
}

// Reads the item the message stands for in the item templates; a message with no item reads
// nothing.
void StatusController::readOnly(std::uint32_t message) {
    if (const StatusItemTemplate* item = itemForMessage(message))
        read(static_cast<Item>(item->index));
}

// The polling items are read here only while they have no buffer. With both polling flags clear,
// refresh mask 1 is requested. If a refresh is already in progress, the handler returns without
// evaluating the connection.
void StatusController::onPort(std::uint32_t) {
    read(Item::Port);
    if (!client_.items().record(Item::CompulsivePolling).hasBuffer)
        read(Item::CompulsivePolling);
    if (!client_.items().record(Item::LMStatus).hasBuffer)
        read(Item::LMStatus);
    if (pollingFlagsClear()) {
        if (client_.refreshInProgress())
            return;
        client_.requestRefresh(1);
    }
    evaluateConnection();
}

void StatusController::onConnectionItem(std::uint32_t message) {
    readOnly(message);
    evaluateConnection();
}

// A failed queue read leaves codes and suppression untouched. previousStatusCode_ is brought level
// with the current code before the sound and pop-up hooks run.
void StatusController::onQueue(std::uint32_t message) {
    if (!updateJobCounts(message))
        return;
    previousStatusCode_ = statusCode_;
    view_.jobEndSoundCheck();
    view_.popUpEvaluation();
    suppression = SuppressionAfterQueueChange(suppression, jobs_.userBoth.value, jobs_.allBoth.value);
}

// While the status code is 3, the shown job line is left as it is.
void StatusController::onPrintingJob(std::uint32_t) {
    read(Item::PrintingJobInfo);
    if (statusCode_ != 3)
        view_.showJobLine(
            QString::fromStdU16String(client_.items().text(Item::PrintingJobInfo, 0, MaxJobLineChars)));
}

void StatusController::onBinConfig(std::uint32_t) {
    read(Item::PrinterBinConfig);
    view_.showTrays();
    view_.repaintPicture();
}

void StatusController::onOptConfig(std::uint32_t) {
    read(Item::PrinterOptConfig);
    view_.repaintPicture();
}

void StatusController::onUserAuthority(std::uint32_t) {
    read(Item::UserAuthority);
    if ((client_.items().dword(Item::UserAuthority) & 1) == 0 && view_.isWindowVisible())
        view_.closeByUser();
}

// An empty name, or the unchanged name, renames nothing.
void StatusController::onPrinterName(std::uint32_t) {
    const QString oldName = printerName_;
    read(Item::PrinterName);
    const QString newName = QString::fromStdU16String(client_.items().text(Item::PrinterName, 0, 260));
    if (newName.isEmpty() || newName == oldName)
        return;
    printerName_ = newName;
    view_.printerRenamed(oldName, newName);
}

// The old words and code are taken before the read so that changes can be detected. A flip of bit
// 3 in word 3, with polling flags clear, requests refresh mask 2. If a refresh is already in
// progress, the handler returns before counting, redrawing or sounds.
void StatusController::onCurrentStatus(std::uint32_t) {
    const std::array<std::uint32_t, 6> oldWords = statusWords();
    const int oldCode = statusCode_;
    read(Item::CurrentStatus);
    computeStatusCode();
    const std::array<std::uint32_t, 6> newWords = statusWords();
    if (((oldWords[3] ^ newWords[3]) & 0x8) != 0 && pollingFlagsClear()) {
        if (client_.refreshInProgress())
            return;
        client_.requestRefresh(2);
    }
    // Message 11 recounts no queue; it only moves values into previous and recomputes the totals.
    updateJobCounts(user(11));
    const bool changed = statusCode_ != oldCode;
    if (changed) {
        // previousStatusCode_ keeps the code before this change, for example 0 when the code went
        // from 0 to 18.
        previousStatusCode_ = oldCode;
        view_.showStatusText();
        const auto trayCode = [](int code) { return code == 18 || code == 19 || code == 26 || code == 27; };
        // Codes 18, 19, 26 and 27 are the ones that also gate onFeeder and onNoPaper. The trays
        // redraw when entering or leaving them, for example 18 to 0.
        if (trayCode(oldCode) || trayCode(statusCode_))
            view_.showTrays();
    }
    // The picture repaints on every status read; the error sound and pop-up run only on a code
    // change.
    view_.repaintPicture();
    if (changed) {
        view_.errorSoundCheck();
        view_.popUpEvaluation();
    }
}

void StatusController::onToner(std::uint32_t) {
    read(Item::TonerRemain);
    view_.showToners();
    if (statusIn({32, 39}))
        view_.showStatusText();
    view_.tonerAlertCheck();
    view_.orderingInputsChanged();
}

void StatusController::onPictureItem(std::uint32_t message) {
    readOnly(message);
    view_.repaintPicture();
}

// Codes 11, 12, 16, 35 and 36 redraw the text and the picture, while 32 and 39 redraw the text
// only. The toner alert is checked in every case. onSupplies2 adds 13 to the first set, and
// onConsumables adds 17.
void StatusController::onSupplies(std::uint32_t) {
    read(Item::ErrSupplies);
    view_.showToners();
    if (statusIn({11, 12, 16, 35, 36})) {
        view_.showStatusText();
        view_.repaintPicture();
    } else if (statusIn({32, 39})) {
        view_.showStatusText();
    }
    view_.tonerAlertCheck();
}

void StatusController::onPeriodicChange(std::uint32_t) {
    read(Item::ErrPeriodicChange);
    if (statusIn({11, 12, 16, 35, 36})) {
        view_.showStatusText();
        view_.repaintPicture();
    }
}

// Unless the status code is a tray code, the notification is dropped without reading its item.
void StatusController::onFeeder(std::uint32_t) {
    if (!statusIn({18, 19, 26, 27}))
        return;
    read(Item::CurrentFeeder);
    view_.showTrays();
    view_.repaintPicture();
}

void StatusController::onNoPaper(std::uint32_t) {
    if (!statusIn({18, 19, 26, 27}))
        return;
    read(Item::ErrNoPaper2);
    view_.showStatusText();
    view_.showTrays();
    view_.repaintPicture();
}

void StatusController::onHardwareError(std::uint32_t message) {
    readOnly(message);
    view_.showStatusText();
}

// onDrum and onSupplies2 both write the drum attention flag; lastDrumWriter_ records which of them
// ran last.
void StatusController::onDrum(std::uint32_t) {
    read(Item::DrumRemain);
    lastDrumWriter_ = LastDrumWriter::RemainingLife;
    if (statusIn({32, 39}))
        view_.showStatusText();
    view_.tonerAlertCheck();
    view_.orderingInputsChanged();
}

void StatusController::onSupplies2(std::uint32_t) {
    read(Item::ErrSupplies2);
    lastDrumWriter_ = LastDrumWriter::DrumDisplay;
    view_.showDrums();
    if (statusIn({11, 12, 13, 16, 35, 36})) {
        view_.showStatusText();
        view_.repaintPicture();
    } else if (statusIn({32, 39})) {
        view_.showStatusText();
    }
    view_.tonerAlertCheck();
}

void StatusController::onConsumables(std::uint32_t) {
    read(Item::ErrConsumables);
    view_.showConsumables();
    if (statusIn({11, 12, 16, 17, 35, 36})) {
        view_.showStatusText();
        view_.repaintPicture();
    } else if (statusIn({32, 39})) {
        view_.showStatusText();
    }
    view_.tonerAlertCheck();
}

void StatusController::onRefreshDone(std::uint32_t) {
    client_.completeRefresh();
    onRedisplay(RedisplayMessage);
}

// Posts toner (14), bin config (7) and current status (11) back to the window, so those handlers
// run as later messages rather than inside this one.
void StatusController::onRedisplay(std::uint32_t) {
    view_.postToWindow(user(14), 0, 0);
    view_.postToWindow(user(7), 0, 0);
    view_.postToWindow(user(11), 0, 0);
}

} // namespace tavo::statuswindow
