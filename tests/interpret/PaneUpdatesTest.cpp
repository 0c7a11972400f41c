// Which pane controls an interpretation fills.
#include "statuswindow/interpret/PaneUpdates.h"

#include "tests/app/QtPrinting.h"

#include <gtest/gtest.h>
#include <optional>

namespace tavo::statuswindow {
namespace {

using Kind = ControlUpdate::Kind;

// Produces "t" followed by the id, so an expected string such as "t1567" names the text id the
// updater looked up.
QString IdText(int id) {
    return QStringLiteral("t%1").arg(id);
}

// The last update of one kind for a control: the one that holds once all are applied.
std::optional<ControlUpdate> Last(const ControlUpdates& updates, int pane, int control, Kind kind) {
    // Each match overwrites found, so the last match wins. No match leaves nullopt, and the
    // callers that use -> assume a match exists.
    std::optional<ControlUpdate> found;
    for (const ControlUpdate& update : updates) {
        if (update.pane == pane && update.control == control && update.kind == kind)
            found = update;
    }
    return found;
}

// In both cases Show Me How stays hidden and disabled. The advice text goes to both the message
// pane and the ordering pane.
TEST(PaneUpdates, RemedyAndItsLabelShowOnlyWithARemedy) {
    const struct {
        const char* name;
        StatusText status;
        bool remedyShown;
    } cases[] = {
        {"error with remedy",
         {QStringLiteral("Printer error.\n016-316"), QStringLiteral("Off.\rReseat it."), {}, 2175, 2176},
         true},
        {"error without remedy", {QStringLiteral("The cover is open."), {}, {}, 2008, 0}, false},
    };
    for (const auto& c : cases) {
        const ControlUpdates updates = StatusTextUpdates(c.status, QStringLiteral("advice"));
        for (int control : {RemedyLabelControl, RemedyControl})
            EXPECT_EQ(Last(updates, ErrorRecoveryPaneId, control, Kind::Visible)->on, c.remedyShown)
                << c.name;
        // Even the case with no remedy expects a Text update for the remedy control, carrying the
        // empty text.
        EXPECT_EQ(Last(updates, ErrorRecoveryPaneId, RemedyControl, Kind::Text)->text,
                  QString(c.status.remedy).replace(u'\r', u'\n'))
            << c.name << ": lines break at a line feed";
        EXPECT_FALSE(Last(updates, ErrorRecoveryPaneId, ShowMeHowControl, Kind::Visible)->on) << c.name;
        EXPECT_FALSE(Last(updates, ErrorRecoveryPaneId, ShowMeHowControl, Kind::Enabled)->on) << c.name;
        EXPECT_EQ(Last(updates, StatusPaneId, StatusTextControl, Kind::Text)->text, c.status.text) << c.name;
        for (int pane : {MessagePaneId, OrderingPaneId})
            EXPECT_EQ(Last(updates, pane, AdviceControl, Kind::Text)->text, QStringLiteral("advice"))
                << c.name;
    }
}

// An empty status text sends no status-pane text at all, yet the advice controls are still
// written, here with empty text.
TEST(PaneUpdates, AnEmptyStatusTextLeavesTheStatusPaneAlone) {
    const ControlUpdates updates = StatusTextUpdates(StatusText{}, QString());
    EXPECT_FALSE(Last(updates, StatusPaneId, StatusTextControl, Kind::Text).has_value());
    EXPECT_EQ(Last(updates, MessagePaneId, AdviceControl, Kind::Text)->text, QString())
        << "advice is cleared";
}

// From {0, 0, 3, 2}, Black state 2 gives 1567, Cyan 3 gives 1563 and Yellow 0 gives 1202. Toner
// rows go to both panes, while drum rows go only to the consumables pane; drum state 5 is Yellow's
// and lands on text control 503.
TEST(PaneUpdates, TonerRowsFillBothPanesDrumAndTrayRowsTheConsumablesPane) {
    const ControlUpdates toners = TonerUpdates(TonerDisplay({0, 0, 3, 2}), IdText);
    for (int pane : {StatusPaneId, ConsumablesPaneId}) {
        EXPECT_EQ(Last(toners, pane, 440, Kind::Text)->text, QStringLiteral("t1567")) << "Black: replace";
        EXPECT_EQ(Last(toners, pane, 430, Kind::Icon)->icon, StatusIcon::Error);
        EXPECT_EQ(Last(toners, pane, 441, Kind::Text)->text, QStringLiteral("t1563")) << "Cyan: low";
        EXPECT_EQ(Last(toners, pane, 443, Kind::Text)->text, QStringLiteral("t1202")) << "Yellow: OK";
    }
    const ControlUpdates drums = DrumUpdates(DrumDisplay({5, 0, 0, 0}), IdText);
    EXPECT_EQ(Last(drums, ConsumablesPaneId, 503, Kind::Text)->text, QStringLiteral("t1575"));
    EXPECT_FALSE(Last(drums, StatusPaneId, 503, Kind::Text).has_value());

    const ControlUpdates waste = WasteTonerUpdates(WasteTonerStateDisplay(3), IdText);
    EXPECT_EQ(Last(waste, ConsumablesPaneId, 470, Kind::Text)->text, QStringLiteral("t1577"));
    EXPECT_EQ(Last(waste, ConsumablesPaneId, 460, Kind::Icon)->icon, StatusIcon::Warning);

    // A tray label gets its name text followed by a colon. Tray 1 has no record, so it gets 1572
    // and no icon, and tray 2001 at level 0 gets 1569.
    const TrayRecord listed[] = {{2001, 3, 0}};
    const ControlUpdates trays = TrayUpdates(TrayDisplay(listed), IdText);
    EXPECT_EQ(Last(trays, ConsumablesPaneId, 251, Kind::Text)->text, QStringLiteral("t1501:"));
    EXPECT_EQ(Last(trays, ConsumablesPaneId, 253, Kind::Text)->text, QStringLiteral("t1503:"));
    EXPECT_EQ(Last(trays, ConsumablesPaneId, 420, Kind::Text)->text, QStringLiteral("t1569"));
    EXPECT_EQ(Last(trays, ConsumablesPaneId, 411, Kind::Icon)->icon, StatusIcon::None);
    EXPECT_EQ(Last(trays, ConsumablesPaneId, 421, Kind::Text)->text, QStringLiteral("t1572"));
}

} // namespace
} // namespace tavo::statuswindow
