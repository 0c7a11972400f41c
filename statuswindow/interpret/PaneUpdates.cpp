/*
 * Builds lists of control updates from the interpreted status and the consumable displays without
 * touching any widget; the window applies them by pane and control id. Text passes through Text,
 * which turns carriage returns into line feeds. Text ids are resolved through the TextSource
 * callable the caller supplies.
 */
#include "statuswindow/interpret/PaneUpdates.h"

namespace tavo::statuswindow {
namespace {

using Kind = ControlUpdate::Kind;

// The string tables break lines with a carriage return; Qt's labels break them at a line feed.
ControlUpdate Text(int pane, int control, QString text) {
    text.replace(u'\r', u'\n');
    return {pane, control, Kind::Text, std::move(text)};
}
ControlUpdate Icon(int pane, int control, StatusIcon icon) {
    return {pane, control, Kind::Icon, {}, icon};
}
ControlUpdate Visible(int pane, int control, bool on) {
    return {pane, control, Kind::Visible, {}, {}, on};
}
ControlUpdate Enabled(int pane, int control, bool on) {
    return {pane, control, Kind::Enabled, {}, {}, on};
}

// Each row adds its icon and then its text, so a four-row display yields eight updates for the
// pane.
void AddRows(ControlUpdates& updates, int pane, const SupplyDisplay& display, const TextSource& texts) {
    for (const SupplyRow& row : display.rows) {
        updates.push_back(Icon(pane, row.iconControl, row.display.icon));
        updates.push_back(Text(pane, row.textControl, texts(row.display.textId)));
    }
}

} // namespace

ControlUpdates StatusTextUpdates(const StatusText& status, const QString& advice) {
    const bool remedy = !status.remedy.isEmpty();
    // The remedy text is always written, even when empty, while its label and control are shown
    // only when it is not.
    ControlUpdates updates{
        Visible(ErrorRecoveryPaneId, ShowMeHowControl, false),
        Enabled(ErrorRecoveryPaneId, ShowMeHowControl, false),
        Text(MessagePaneId, AdviceControl, advice),
        Text(OrderingPaneId, AdviceControl, advice),
        Text(ErrorRecoveryPaneId, RemedyControl, status.remedy),
        Visible(ErrorRecoveryPaneId, RemedyLabelControl, remedy),
        Visible(ErrorRecoveryPaneId, RemedyControl, remedy),
    };
    // An empty status text writes nothing, so the status pane keeps its previous text.
    if (!status.text.isEmpty())
        updates.push_back(Text(StatusPaneId, StatusTextControl, status.text));
    return updates;
}

ControlUpdates TonerUpdates(const SupplyDisplay& toners, const TextSource& texts) {
    ControlUpdates updates;
    AddRows(updates, StatusPaneId, toners, texts);
    // The same toner rows go out twice, once for each pane, with the same control ids on both.
    AddRows(updates, ConsumablesPaneId, toners, texts);
    return updates;
}

ControlUpdates DrumUpdates(const SupplyDisplay& drums, const TextSource& texts) {
    ControlUpdates updates;
    AddRows(updates, ConsumablesPaneId, drums, texts);
    return updates;
}

ControlUpdates WasteTonerUpdates(const StateDisplay& wasteToner, const TextSource& texts) {
    return {Icon(ConsumablesPaneId, WasteTonerIconControl, wasteToner.icon),
            Text(ConsumablesPaneId, WasteTonerTextControl, texts(wasteToner.textId))};
}

ControlUpdates TrayUpdates(const std::array<TrayRow, 3>& trays, const TextSource& texts) {
    ControlUpdates updates;
    for (const TrayRow& row : trays) {
        // The colon is added after the looked-up name, not taken from the string table.
        updates.push_back(Text(ConsumablesPaneId, row.labelControl, texts(row.nameId) + u':'));
        updates.push_back(Icon(ConsumablesPaneId, row.iconControl, row.icon));
        updates.push_back(Text(ConsumablesPaneId, row.textControl, texts(row.textId)));
    }
    return updates;
}

} // namespace tavo::statuswindow
