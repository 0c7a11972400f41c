#pragma once

// When the status window opens, opens minimised or closes by itself as jobs come and go, and when it beeps.
// Pure decisions over the job counts, the status and the user's settings; the window carries them out.

#include <cstdint>

namespace tavo::platform {
class Registry;
}

namespace tavo::statuswindow {

// The user's settings, one set for all printers.
struct PopUpSettings {
    std::uint32_t popUpCondition = 4;   // the user's own jobs
    std::uint32_t popUpConditionEx = 8; // other users' jobs and idle errors
    std::uint32_t soundSetting = 0;     // bit 0: job-end beep, bit 1: error beeps
};

// Reads the settings under HKCU "Software\Tavo\Status Monitor\PSW"; a missing value keeps its default.
PopUpSettings ReadPopUpSettings(const platform::Registry& currentUser);

inline constexpr std::uint32_t PopUpOnNewJob = 0x1;
inline constexpr std::uint32_t PopUpWhileJobs = 0x2;
inline constexpr std::uint32_t PopUpOnError = 0x4;
inline constexpr std::uint32_t PopUpKeepOpen = 0x10000;

// One queue's job count now and whether it rose from zero since the previous count.
struct QueueFacts {
    std::uint32_t count = 0;
    bool rose = false;
};

struct PopUpFacts {
    QueueFacts userPrinter, userSpooler;   // UP, US
    QueueFacts otherPrinter, otherSpooler; // OP, OS
    std::uint32_t allPrinter = 0;          // AP
    std::uint32_t allSpooler = 0;          // AS
    bool ok = true;                        // the status is not an error
    bool polling = false;                  // LMStatus or CompulsivePolling bit 0
    bool paused = false;                   // status 0, 30, 33 or 34
    std::uint32_t suppression = 0;         // bit 0 own jobs, bit 1 other jobs
    bool visible = false;
    bool openedByUser = false;
    bool statusAvailable = true; // connection state not 0
};

enum class PopUpAction {
    Nothing,
    TonerCheck, // the toner-alert check that may show the alert
    PopUp,
    PopUpMinimised,
    Close, // automatic close, which may still keep the window
};

PopUpAction EvaluatePopUp(const PopUpSettings& settings, const PopUpFacts& facts);

// Whether the evaluation reads the settings again: the user's or everyone's total changed between zero and
// non-zero, or the status is an error.
bool ShouldRereadPopUpSettings(std::uint32_t userTotalBefore, std::uint32_t userTotal,
                               std::uint32_t allTotalBefore, std::uint32_t allTotal, bool ok);

// The suppression after a queue change is SuppressionAfterQueueChange (statuswindow/status/JobCounts.h).
inline constexpr std::uint32_t SuppressionAfterUserClose = 3;
inline constexpr std::uint32_t SuppressionAfterAutomaticClose = 0;

// A status code whose quiet bit is clear: ready, job paused, printer paused, preparing.
bool IsPauseStatus(int statusCode);

// How many beeps: 1 when the user's last job is done with no error, 5 on an error while the user has jobs.
// error here is the plain class-0 test, without any exception.
int JobEndBeeps(const PopUpSettings& settings, std::uint32_t userTotalBefore, std::uint32_t userTotal,
                bool error);
int ErrorBeeps(const PopUpSettings& settings, std::uint32_t userTotal, bool error);

} // namespace tavo::statuswindow
