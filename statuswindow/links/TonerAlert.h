#pragma once

// The toner alert: which toner levels were already announced to the user (per printer and user, in the
// registry), whether the alert shows again, and the advice mode of the Status tab's lower pane.

#include "statuswindow/interpret/StatusItems.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace tavo::platform {
class Registry;
}

namespace tavo::statuswindow {

enum class TonerAlertMode : int {
    MayShow = 1,      // the main window is visible or being shown
    AfterClose = 2,   // the alert was just closed: record only
    WindowHidden = 4, // record improvements only
};

inline constexpr std::uint8_t DoNotRemindBit = 0x80;

// One byte per colour (0 Yellow .. 3 Black): low four bits the last announced level code, bit 7 do not
// remind.
struct TonerMemoryUpdate {
    std::uint32_t memory = 0;
    bool changed = false;    // a colour got worse, or better: the pane changes
    bool stillEmpty = false; // an empty cartridge was already announced as empty
};

TonerMemoryUpdate UpdateTonerMemory(std::uint32_t stored, const ColourBytes& levels, TonerAlertMode mode);

// The memory the "do not remind me" choice leaves: each colour with a known, not fine level gets it with the
// do-not-remind bit; the others are cleared.
std::uint32_t DoNotRemindMemory(const ColourBytes& levels);

// Whether the status counts as an error for the advice: class 0, except the waste toner box that is only
// "to be replaced soon".
bool IsAdviceError(std::uint16_t statusClass, int statusCode, QStringView errorCode);

enum class AdviceMode : int {
    None = 0,
    TonerChanged = 1,
    OrderSupplies = 2, // the taller ordering pane
    Error = 3,
    TonerChangedWithError = 4,
    Network = 5,
    NetworkWithError = 6,
};

struct AdviceFacts {
    bool networkPort = false; // connection state 2
    bool error = false;
    bool alertVisible = false;
};

AdviceMode NextAdviceMode(const AdviceFacts& facts, const TonerMemoryUpdate& update);

// The check's outcome for the window.
struct TonerAlertDecision {
    TonerMemoryUpdate update;
    bool adviceComputed = false; // false in WindowHidden mode: the advice mode stays as it was
    AdviceMode advice = AdviceMode::None;
    bool showAlert = false;
};

// The memory in the printer's user key (HKCU), value CraRemainToner.
class TonerAlertMemory {
public:
    TonerAlertMemory(platform::Registry& currentUser, QString printerUserKey);

    std::uint32_t Read() const;
    // Reads, updates and writes the memory, then decides the advice and whether the alert shows. A memory
    // that cannot be written counts as nothing announced.
    TonerAlertDecision Check(const ColourBytes& levels, TonerAlertMode mode, const AdviceFacts& facts);
    // The alert's Close with "do not remind me" checked.
    bool RememberDoNotRemind(const ColourBytes& levels);

private:
    platform::Registry& registry_;
    QString key_;
};

} // namespace tavo::statuswindow
