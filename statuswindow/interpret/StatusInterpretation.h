#pragma once

// Everything the window shows about a status, worked out in one go from the items: the entry point for a
// window that has just read all its items, and for checking the rules against arbitrary input.

#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/StatusItems.h"
#include "statuswindow/interpret/StatusText.h"
#include "statuswindow/interpret/TextSource.h"

#include <array>

namespace tavo::statuswindow {

struct StatusInterpretation {
    int statusCode = 0;
    ConsumableFlags flags;
    SupplyDisplay toners;
    SupplyDisplay drums;
    StateDisplay wasteToner;
    std::array<TrayRow, 3> trays{};
    StatusText status;
    QString advice;
};

// The drum attention flag has two writers, and the one that ran last holds: the drum display (after an
// ErrSupplies2 change, and when a window starts) or the drum flags from the remaining life (after a
// DrumRemain change).
enum class DrumAttentionRule { DrumDisplay, RemainingLife };

// Runs the rules in the order a new window runs them: toner and drum flags, the toner, drum, waste toner and
// tray displays, then the status code, its text and the advice line. lastDrumRule says which drum rule ran
// last, so a window that re-interprets after each change keeps the flag its last change set.
StatusInterpretation InterpretStatus(const StatusSnapshot& snapshot, const TextSource& texts,
                                     DrumAttentionRule lastDrumRule = DrumAttentionRule::DrumDisplay);
StatusInterpretation InterpretStatus(const StatusItemBytes& items, bool userHasJobs, const TextSource& texts,
                                     DrumAttentionRule lastDrumRule = DrumAttentionRule::DrumDisplay);
// The same for a window that already holds its status code (chosen when CurrentStatus changed): the code is
// taken as it is, so the window and its texts never disagree about it.
StatusInterpretation InterpretStatusWithCode(const StatusSnapshot& snapshot, int statusCode,
                                             const TextSource& texts, DrumAttentionRule lastDrumRule);

} // namespace tavo::statuswindow
