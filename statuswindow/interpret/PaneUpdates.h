#pragma once

// What the panes show for an interpretation, as control updates by pane and control id, so the window applies
// them with its id maps and nothing here needs a widget.

#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/StatusText.h"
#include "statuswindow/interpret/TextSource.h"

#include <QString>
#include <array>
#include <vector>

namespace tavo::statuswindow {

// The panes by their template ids.
inline constexpr int StatusPaneId = 153;
inline constexpr int MessagePaneId = 154;
inline constexpr int OrderingPaneId = 155;
inline constexpr int ErrorRecoveryPaneId = 156;
inline constexpr int ConsumablesPaneId = 157;

inline constexpr int StatusTextControl = 201;
inline constexpr int AdviceControl = 131;
inline constexpr int RemedyLabelControl = 121;
inline constexpr int RemedyControl = 211;
inline constexpr int ShowMeHowControl = 212;

struct ControlUpdate {
    enum class Kind { Text, Icon, Visible, Enabled };
    int pane = 0;
    int control = 0;
    Kind kind = Kind::Text;
    QString text;                       // Kind::Text, lines broken by line feeds
    StatusIcon icon = StatusIcon::None; // Kind::Icon; None: no mark
    bool on = false;                    // Kind::Visible, Kind::Enabled
};

using ControlUpdates = std::vector<ControlUpdate>;

// The status text into the status pane (only when there is one), the advice line into the message and the
// ordering pane, and the remedy with its label on the error-recovery pane. Show Me How starts hidden and
// disabled; the window shows it when the troubleshooting file has a page for the error code.
ControlUpdates StatusTextUpdates(const StatusText& status, const QString& advice);

// Toner rows on the status pane and the consumables pane.
ControlUpdates TonerUpdates(const SupplyDisplay& toners, const TextSource& texts);
// Drum rows, the waste toner box row and the tray rows on the consumables pane.
ControlUpdates DrumUpdates(const SupplyDisplay& drums, const TextSource& texts);
ControlUpdates WasteTonerUpdates(const StateDisplay& wasteToner, const TextSource& texts);
ControlUpdates TrayUpdates(const std::array<TrayRow, 3>& trays, const TextSource& texts);

} // namespace tavo::statuswindow
