/*
 * Decides whether the status window pops up, closes or only gets its toner check, and how many
 * beeps to play. The settings come from the current user's registry, with defaults for missing
 * values. The condition bits for the user's own jobs and the extended bits for other users' jobs
 * are each checked in a fixed order. EvaluatePopUp combines both with the queue facts into one
 * action, with separate rules for a hidden and a visible window.
 */
#include "statuswindow/links/PopUpRules.h"

#include "platform/registry/Registry.h"

namespace tavo::statuswindow {
namespace {

const QString settingsKey = QStringLiteral("Software\\Tavo\\Status Monitor\\PSW");

// A value that is missing or cannot be read gives the fallback.
std::uint32_t readOr(const platform::Registry& registry, const char* name, std::uint32_t fallback) {
    const auto read = registry.ReadDword(settingsKey, QString::fromLatin1(name));
    return read.ok() ? read.value : fallback;
}

bool has(std::uint32_t bits, std::uint32_t bit) {
    return (bits & bit) != 0;
}

// A job waiting in the spooler counts only while an error holds it and the printer is watched or quiet.
bool spoolerNeedsAttention(const PopUpFacts& f, const QueueFacts& spooler) {
    return spooler.rose && !f.ok && (f.polling || f.paused);
}

// An error with none of the user's jobs: when it matters enough to show the window.
bool idleErrorNeedsWindow(const PopUpFacts& f) {
    if (f.polling)
        return !f.ok;
    return (f.allPrinter > 0 && !f.ok) || (f.allSpooler > 0 && !f.ok && f.paused);
}

struct OwnDecision {
    bool popUp = false;
    bool minimised = false;
};

// Only the first set bit decides, in the order NewJob, WhileJobs with KeepOpen, WhileJobs,
// OnError. Suppression bit 0x1 blocks only the new-job pop-ups, and KeepOpen minimises the window
// while the printer is ok.
OwnDecision decideOwn(std::uint32_t c, const PopUpFacts& f) {
    const bool suppressed = has(f.suppression, 0x1);
    const QueueFacts& up = f.userPrinter;
    const QueueFacts& us = f.userSpooler;
    if (has(c, PopUpOnNewJob))
        return {!suppressed && (up.rose || spoolerNeedsAttention(f, us)), false};
    if (has(c, PopUpWhileJobs) && has(c, PopUpKeepOpen)) {
        if (up.count > 0)
            return {true, f.ok};
        if (us.count == 0 || f.ok)
            return {};
        return {f.polling || f.paused, false};
    }
    if (has(c, PopUpWhileJobs)) {
        const bool pop = !suppressed && (up.rose || spoolerNeedsAttention(f, us));
        return {pop, pop};
    }
    if (has(c, PopUpOnError)) {
        if (up.count > 0 && !f.ok)
            return {true, false};
        return {us.count > 0 && !f.ok && (f.polling || f.paused), false};
    }
    return {};
}

// The other users' rule; true when it pops the window up at once.
bool decideOthers(std::uint32_t e, const PopUpFacts& f, bool& minimised) {
    // Bit 0x2 suppresses the other users' new-job pop-ups. minimised is only ever set here, never
    // cleared, so a request from the own rule survives.
    const bool suppressed = has(f.suppression, 0x2);
    const bool arrived = f.otherPrinter.rose || spoolerNeedsAttention(f, f.otherSpooler);
    if (has(e, PopUpOnNewJob))
        return arrived && !suppressed;
    if (has(e, PopUpWhileJobs) && has(e, PopUpKeepOpen)) {
        if (f.otherPrinter.count > 0) {
            minimised = minimised || f.ok;
            return true;
        }
        return f.otherSpooler.count > 0 && !f.ok && (f.polling || f.paused);
    }
    if (has(e, PopUpWhileJobs)) {
        if (arrived && !suppressed) {
            minimised = true;
            return true;
        }
        return false;
    }
    // The error rule for other users' jobs applies only while the user has no jobs of their own.
    if (has(e, PopUpOnError) && f.userPrinter.count == 0 && f.userSpooler.count == 0)
        return idleErrorNeedsWindow(f);
    return false;
}

} // namespace

PopUpSettings ReadPopUpSettings(const platform::Registry& currentUser) {
    const PopUpSettings defaults;
    return {readOr(currentUser, "PopUpCondition", defaults.popUpCondition),
            readOr(currentUser, "PopUpConditionEx", defaults.popUpConditionEx),
            readOr(currentUser, "SoundSetting", defaults.soundSetting)};
}

PopUpAction EvaluatePopUp(const PopUpSettings& settings, const PopUpFacts& f) {
    // A window the user opened always gets TonerCheck and is never popped up or closed here.
    if (f.openedByUser)
        return PopUpAction::TonerCheck;
    if (!f.statusAvailable)
        return PopUpAction::Nothing;
    const std::uint32_t c = settings.popUpCondition;
    const std::uint32_t e = settings.popUpConditionEx;
    if (!f.visible) {
        const OwnDecision own = decideOwn(c, f);
        bool minimised = own.minimised;
        // decideOthers runs even when the own rule pops up, so its minimised request still
        // applies.
        if (decideOthers(e, f, minimised) || own.popUp)
            return minimised ? PopUpAction::PopUpMinimised : PopUpAction::PopUp;
        return f.userPrinter.count > 0 ? PopUpAction::TonerCheck : PopUpAction::Nothing;
    }
    const std::uint32_t up = f.userPrinter.count;
    const std::uint32_t us = f.userSpooler.count;
    bool closeCandidate = true;
    // Closing is proposed once the own jobs are gone or an error-free printer leaves nothing to
    // show. For example, OnError with 2 jobs at the printer and ok gives (false or true) and (true
    // or ...), so Close.
    if (has(c, PopUpOnNewJob) || has(c, PopUpWhileJobs))
        closeCandidate = up == 0 && (f.ok || us == 0);
    else if (has(c, PopUpOnError))
        closeCandidate = (up == 0 || f.ok) && (f.ok || us == 0);
    // The others' rule can override the close and keep the window open with TonerCheck.
    if (has(e, PopUpOnNewJob) || has(e, PopUpWhileJobs)) {
        if (f.otherPrinter.count > 0 || (f.otherSpooler.count > 0 && !f.ok))
            return PopUpAction::TonerCheck;
    } else if (has(e, PopUpOnError) && up == 0 && us == 0 && idleErrorNeedsWindow(f)) {
        return PopUpAction::TonerCheck;
    }
    return closeCandidate ? PopUpAction::Close : PopUpAction::TonerCheck;
}

bool ShouldRereadPopUpSettings(std::uint32_t userTotalBefore, std::uint32_t userTotal,
                               std::uint32_t allTotalBefore, std::uint32_t allTotal, bool ok) {
    // True when either total crosses zero in either direction, such as 0 to 3 or 3 to 0, and on
    // every call while not ok.
    return (userTotalBefore == 0) != (userTotal == 0) || (allTotalBefore == 0) != (allTotal == 0) || !ok;
}

bool IsPauseStatus(int statusCode) {
    return statusCode == 0 || statusCode == 30 || statusCode == 33 || statusCode == 34;
}

int JobEndBeeps(const PopUpSettings& settings, std::uint32_t userTotalBefore, std::uint32_t userTotal,
                bool error) {
    // With sound bit 0x1, one beep when the user's last job is gone without an error.
    return has(settings.soundSetting, 0x1) && userTotalBefore > 0 && userTotal == 0 && !error ? 1 : 0;
}

int ErrorBeeps(const PopUpSettings& settings, std::uint32_t userTotal, bool error) {
    // With sound bit 0x2, five beeps for an error while the user still has jobs.
    return has(settings.soundSetting, 0x2) && error && userTotal > 0 ? 5 : 0;
}

} // namespace tavo::statuswindow
