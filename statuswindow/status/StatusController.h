#pragma once

#include "statuswindow/status/ConnectionState.h"
#include "statuswindow/status/JobCounts.h"
#include "statuswindow/status/StatusManagerClient.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace tavo::statuswindow {

inline constexpr std::uint32_t RedisplayMessage = WmUser + 1000;

// What the status logic asks of its window. The widget implements it; tests record the calls.
class StatusView {
public:
    virtual ~StatusView() = default;
    virtual bool isWindowVisible() const = 0;
    virtual void postToWindow(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void showStatusText() = 0;
    virtual void showJobLine(const QString& text) = 0;
    virtual void showToners() = 0;
    virtual void showDrums() = 0;
    virtual void showConsumables() = 0;
    virtual void showTrays() = 0;
    virtual void repaintPicture() = 0;
    virtual void closeByUser() = 0;
    virtual void printerRenamed(const QString& oldName, const QString& newName) = 0;
    // Hooks of the toner alert, sounds and pop-ups; the window decides what they do.
    virtual void tonerAlertCheck() {}
    virtual void jobEndSoundCheck() {}
    virtual void errorSoundCheck() {}
    virtual void popUpEvaluation() {}
    virtual void connectionChecked(ConnectionState) {}
    // TonerRemain or DrumRemain changed: the ordering parameters are built and stored again.
    virtual void orderingInputsChanged() {}
    // One message has been handled: the view brings what it marked out of date up to date, once.
    virtual void messageHandled() {}
};

// Which of the two writers of the drum attention flag ran last: the drum display (ErrSupplies2, start) or
// the drum flags from the remaining life (DrumRemain).
enum class LastDrumWriter { DrumDisplay, RemainingLife };

// The status rules the logic needs from the interpretation: the status code (0..41) of the status words.
using StatusCodeRule = std::function<int(const std::array<std::uint32_t, 6>& words, bool userHasJobs)>;
// Until the interpretation is plugged in: 41 ("cannot get status") while no word has a bit, else 0.
int rawStatusCode(const std::array<std::uint32_t, 6>& words, bool userHasJobs);

// The status side of one window: opening the session, the notification dispatch, job counting, the
// connection state and forced refreshes. Runs on the window's thread.
class StatusController {
public:
    StatusController(StatusView& view, const ManagerEntryPoints& entryPoints, void* window,
                     QString printerName, QString userName, StatusCodeRule rule = rawStatusCode);

    // The opening sequence: session, group 1, every item read once. 0, SessionNotOpened or
    // ItemAllocationFailed.
    std::uint32_t openSession();
    void closeSession() { client_.close(); }

    // One message the manager (or the window itself) posted. false for a message it does not handle.
    bool handleMessage(std::uint32_t message);

    // A refresh with mask unless one is in progress; the result as StatusManagerClient gives it.
    std::uint32_t refresh(std::uint16_t mask);
    ConnectionState evaluateConnection();

    StatusManagerClient& client() { return client_; }
    const StatusItemTable& items() const { return client_.items(); }
    const JobCounts& jobs() const { return jobs_; }
    int statusCode() const { return statusCode_; }
    int previousStatusCode() const { return previousStatusCode_; }
    ConnectionState connection() const { return connection_; }
    const QString& printerName() const { return printerName_; }
    const QString& userName() const { return userName_; }
    std::array<std::uint32_t, 6> statusWords() const;
    LastDrumWriter lastDrumWriter() const { return lastDrumWriter_; }
    // Pop-up suppression bits (bit 0: the user's jobs, bit 1: all jobs).
    std::uint32_t suppression = 0;

private:
    using Handler = void (StatusController::*)(std::uint32_t message);
    struct Dispatch {
        std::uint32_t message;
        Handler handler;
    };
    static const std::array<Dispatch, 33>& dispatchTable();

    void readOnly(std::uint32_t message);
    void onPort(std::uint32_t);
    void onConnectionItem(std::uint32_t message);
    void onQueue(std::uint32_t message);
    void onPrintingJob(std::uint32_t);
    void onBinConfig(std::uint32_t);
    void onOptConfig(std::uint32_t);
    void onUserAuthority(std::uint32_t);
    void onPrinterName(std::uint32_t);
    void onCurrentStatus(std::uint32_t);
    void onToner(std::uint32_t);
    void onPictureItem(std::uint32_t message);
    void onSupplies(std::uint32_t);
    void onPeriodicChange(std::uint32_t);
    void onFeeder(std::uint32_t);
    void onNoPaper(std::uint32_t);
    void onHardwareError(std::uint32_t message);
    void onDrum(std::uint32_t);
    void onSupplies2(std::uint32_t);
    void onConsumables(std::uint32_t);
    void onRefreshDone(std::uint32_t);
    void onRedisplay(std::uint32_t);

    bool updateJobCounts(std::uint32_t message);
    bool pollingFlagsClear();
    void computeStatusCode();
    bool statusIn(std::initializer_list<int> codes) const;
    std::uint32_t read(Item item) { return client_.readItem(item); }

    StatusView& view_;
    StatusManagerClient client_;
    QString printerName_;
    QString userName_;
    StatusCodeRule rule_;
    JobCounts jobs_;
    int statusCode_ = 41;
    int previousStatusCode_ = 41;
    ConnectionState connection_ = ConnectionState::NotAvailable;
    LastDrumWriter lastDrumWriter_ = LastDrumWriter::DrumDisplay;
};

} // namespace tavo::statuswindow
