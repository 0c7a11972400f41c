/*
 * Keeps, per printer and user, one registry DWORD recording which toner level was last announced
 * for each colour, one byte per colour. UpdateTonerMemory folds the current level codes into the
 * stored bytes according to the mode. It reports whether any colour changed and whether an empty
 * cartridge was already announced. NextAdviceMode turns that report and the status facts into the
 * pane's mode. TonerAlertMemory::Check reads, updates and writes the value, then decides.
 * RememberDoNotRemind replaces the whole value with do-not-remind bytes.
 */
#include "statuswindow/links/TonerAlert.h"

#include "platform/registry/Registry.h"
#include "statuswindow/interpret/ConsumableDisplays.h"

namespace tavo::statuswindow {
namespace {

const QString memoryValue = QStringLiteral("CraRemainToner");

// Colour 0 is the lowest byte: in 0x00000305, colour 0 is 5 and colour 1 is 3.
std::uint8_t byteOf(std::uint32_t memory, std::size_t colour) {
    return static_cast<std::uint8_t>(memory >> (8 * colour));
}

struct ColourUpdate {
    std::uint8_t stored;
    bool changed = false;
    bool stillEmpty = false;
};

// The announced level drops bit 7 before it is compared. Example, where neither code is the fine
// or unknown code: stored 0x83 with current 2 stores 2, clearing the bit and flagging a change.
// Stored 0x83 with current 5 keeps the bit and stores 0x85 without flagging a change.
ColourUpdate updateColour(std::uint8_t e, std::uint8_t c, TonerAlertMode mode) {
    const bool doNotRemind = (e & DoNotRemindBit) != 0;
    if (c == TonerLevelUnknown)
        return {e};
    if (c == TonerLevelFine)
        return {0};
    const int announced = doNotRemind ? e - DoNotRemindBit : e;
    if (c < announced) {
        if (mode == TonerAlertMode::WindowHidden)
            return {0};
        return {c, true};
    }
    // With the window hidden, only a lower code is recorded, as 0; anything else keeps the stored
    // byte.
    if (mode == TonerAlertMode::WindowHidden)
        return {e};
    // While do-not-remind is set, the level is tracked silently: the high bits stay and only the
    // low four take the new code.
    if (doNotRemind)
        return {static_cast<std::uint8_t>((e & ~0x0F) | (c & 0x0F))};
    if (c > e)
        return {c, true};
    return {e, false, c == TonerLevelEmpty && e == TonerLevelEmpty};
}

} // namespace

// The flags are any-of over the colours. Each byte is ORed into a memory that starts at 0.
TonerMemoryUpdate UpdateTonerMemory(std::uint32_t stored, const ColourBytes& levels, TonerAlertMode mode) {
    TonerMemoryUpdate update;
    for (std::size_t colour = 0; colour < ColourCount; ++colour) {
        const ColourUpdate one = updateColour(byteOf(stored, colour), levels[colour], mode);
        update.memory |= std::uint32_t{one.stored} << (8 * colour);
        update.changed = update.changed || one.changed;
        update.stillEmpty = update.stillEmpty || one.stillEmpty;
    }
    return update;
}

// Example: a colour at code 3 stores 0x83, while fine or unknown colours store 0.
std::uint32_t DoNotRemindMemory(const ColourBytes& levels) {
    std::uint32_t memory = 0;
    for (std::size_t colour = 0; colour < ColourCount; ++colour) {
        const std::uint8_t c = levels[colour];
        if (c != TonerLevelFine && c != TonerLevelUnknown)
            memory |= std::uint32_t{static_cast<std::uint8_t>(c | DoNotRemindBit)} << (8 * colour);
    }
    return memory;
}

bool IsAdviceError(std::uint16_t statusClass, int statusCode, QStringView errorCode) {
    // Only this status and error code together are excluded; the same code with another status
    // still counts when its class is 0.
    if (statusCode == 17 && errorCode == u"091-400")
        return false;
    return statusClass == 0;
}

// The checks are ordered. A network port wins over a change, and a change wins over a plain error.
// The ordering pane appears only when an empty cartridge was already announced and the alert is
// not showing.
AdviceMode NextAdviceMode(const AdviceFacts& facts, const TonerMemoryUpdate& update) {
    if (facts.networkPort)
        return facts.error ? AdviceMode::NetworkWithError : AdviceMode::Network;
    if (update.changed)
        return facts.error ? AdviceMode::TonerChangedWithError : AdviceMode::TonerChanged;
    if (facts.error)
        return AdviceMode::Error;
    return update.stillEmpty && !facts.alertVisible ? AdviceMode::OrderSupplies : AdviceMode::None;
}

TonerAlertMemory::TonerAlertMemory(platform::Registry& currentUser, QString printerUserKey)
    : registry_(currentUser), key_(std::move(printerUserKey)) {}

std::uint32_t TonerAlertMemory::Read() const {
    const auto read = registry_.ReadDword(key_, memoryValue);
    // A value that cannot be read counts as 0, meaning nothing announced.
    return read.ok() ? read.value : 0;
}

TonerAlertDecision TonerAlertMemory::Check(const ColourBytes& levels, TonerAlertMode mode,
                                           const AdviceFacts& facts) {
    TonerAlertDecision decision;
    decision.update = UpdateTonerMemory(Read(), levels, mode);
    // If the write fails, the update is recomputed from 0, so the decision matches what the
    // registry will yield on the next read.
    if (!registry_.WriteDword(key_, memoryValue, decision.update.memory))
        decision.update = UpdateTonerMemory(0, levels, mode);
    // In hidden mode, adviceComputed stays false and showAlert stays false.
    if (mode == TonerAlertMode::WindowHidden)
        return decision;
    decision.adviceComputed = true;
    decision.advice = NextAdviceMode(facts, decision.update);
    // After a close, the advice is still computed, but the alert never shows.
    decision.showAlert =
        mode == TonerAlertMode::MayShow &&
        (decision.advice == AdviceMode::TonerChanged || decision.advice == AdviceMode::TonerChangedWithError);
    return decision;
}

bool TonerAlertMemory::RememberDoNotRemind(const ColourBytes& levels) {
    return registry_.WriteDword(key_, memoryValue, DoNotRemindMemory(levels));
}

} // namespace tavo::statuswindow
