/*
 * Assembles a full StatusInterpretation from a snapshot: the consumable flags and displays first,
 * then the status text and advice, which depend on those flags. Both InterpretStatus overloads
 * only decode the items or choose the code, then pass everything to InterpretStatusWithCode.
 */
#include "statuswindow/interpret/StatusInterpretation.h"

#include "statuswindow/interpret/StatusCode.h"

namespace tavo::statuswindow {

StatusInterpretation InterpretStatus(const StatusSnapshot& snapshot, const TextSource& texts,
                                     DrumAttentionRule lastDrumRule) {
    return InterpretStatusWithCode(snapshot, SelectStatusCode(snapshot.words, snapshot.userHasJobs), texts,
                                   lastDrumRule);
}

StatusInterpretation InterpretStatusWithCode(const StatusSnapshot& snapshot, int statusCode,
                                             const TextSource& texts, DrumAttentionRule lastDrumRule) {
    StatusInterpretation result;
    // The toner colour flag must be set before ComposeStatusText runs, because status 32 picks
    // message 2132 when it is set, and AdviceTextId reads the same flags.
    const TonerFlags toner = ComputeTonerFlags(snapshot.tonerRemain, snapshot.tonerState);
    result.flags.tonerLevels = toner.levels;
    result.flags.tonerColour = toner.colour;

    result.toners = TonerDisplay(snapshot.tonerState);
    result.flags.tonerAttention = result.toners.attention;
    result.drums = DrumDisplay(snapshot.drumState);
    // The drum display is built either way, so result.drums is always filled; lastDrumRule only
    // decides which source sets the attention flag.
    result.flags.drumAttention = lastDrumRule == DrumAttentionRule::RemainingLife
                                     ? DrumAttentionFromRemain(snapshot.drumRemain)
                                     : result.drums.attention;
    result.wasteToner = WasteTonerStateDisplay(snapshot.wasteToner);
    result.flags.consumablesAttention = result.wasteToner.attention;
    result.trays = TrayDisplay(snapshot.trays);

    result.statusCode = statusCode;
    result.status = ComposeStatusText({result.statusCode, snapshot.hwError, snapshot.hwErrorDetail,
                                       snapshot.paper, result.flags.tonerColour},
                                      texts);
    // AdviceTextId returns 0 when no attention flag is set, and advice then stays empty.
    if (const int advice = AdviceTextId(result.statusCode, result.flags); advice != 0)
        result.advice = texts(advice);
    return result;
}

StatusInterpretation InterpretStatus(const StatusItemBytes& items, bool userHasJobs, const TextSource& texts,
                                     DrumAttentionRule lastDrumRule) {
    return InterpretStatus(DecodeStatusItems(items, userHasJobs), texts, lastDrumRule);
}

} // namespace tavo::statuswindow
