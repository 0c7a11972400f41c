/*
 * Holds the fixed navigation tables (tab texts, each tab's entries and the page registry) and the
 * pure functions that work on them. VisibleEntries filters a tab's table into the list a printer
 * starts with. PlanRemoval and PlanInsertion then edit that shown list one entry at a time, and
 * PlanInsertion uses the table's order to choose where an entry goes back. Nothing here keeps
 * state beyond the constant arrays.
 */
#include "toolbox/ui/main/NavigationTables.h"

#include <algorithm>
#include <array>

namespace tavo::toolbox {

namespace {

constexpr std::array<int, TabCount> kTabTexts = {7003, 7004, 7005};

constexpr std::array<NavigationEntry, 6> kSettingReports = {{
    {7006, 103}, // Printer Information
    {7007, 104}, // Menu Settings
    {7008, 105}, // Reports
    {7009, 106}, // TCP/IP Settings (report)
    {7010, 134}, // Tray Settings (report)
    {7013, 135}, // Panel Language (report)
}};

constexpr std::array<NavigationEntry, 6> kMaintenance = {{
    {7017, 109}, // System Settings
    {7019, 139}, // Maintenance
    {7010, 119}, // Tray Settings
    {7013, 140}, // Panel Language
    {7009, 117}, // TCP/IP Settings
    {7021, 118}, // Network Settings
}};

constexpr std::array<NavigationEntry, 2> kDiagnosis = {{
    {7027, 124}, // Chart Print
    {7028, 127}, // Environment Sensor Info
}};

// One registration per dialog id of the tab tables; a title text may repeat (7010, 7013 and 7009
// each title two pages), so dialog ids, not texts, tell pages apart.
constexpr std::array<PageRegistration, 14> kRegistry = {{
    {103, 7006},
    {104, 7007},
    {105, 7008},
    {106, 7009},
    {134, 7010},
    {135, 7013},
    {109, 7017},
    {139, 7019},
    {119, 7010},
    {140, 7013},
    {117, 7009},
    {118, 7021},
    {124, 7027},
    {127, 7028},
}};

bool HasText(std::span<const NavigationEntry> list, int textId) {
    return std::ranges::any_of(list,
                               [textId](const NavigationEntry& entry) { return entry.textId == textId; });
}

} // namespace

std::span<const int> TabTextIds() {
    return kTabTexts;
}

std::span<const NavigationEntry> TabEntries(int tab) {
    switch (tab) {
    case 0:
        return kSettingReports;
    case 1:
        return kMaintenance;
    case 2:
        return kDiagnosis;
    default:
        return {};
    }
}

std::span<const PageRegistration> PageRegistry() {
    return kRegistry;
}

std::vector<NavigationEntry> VisibleEntries(int tab, int connectionType, bool tcpipEntryHidden) {
    std::vector<NavigationEntry> entries;
    for (const NavigationEntry& entry : TabEntries(tab)) {
        // The TCP/IP rule applies only on tab 1; tab 0's report entry with the same text stays
        // listed.
        if (tab == 1 && tcpipEntryHidden && entry.textId == EntryText::TcpIpSettings)
            continue;
        // Dropped on any tab unless connectionType is 2.
        if (entry.textId == EntryText::NetworkSettings && connectionType != 2)
            continue;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<Removal> PlanRemoval(std::span<const NavigationEntry> list, int selectedIndex, int textId) {
    const auto found =
        std::ranges::find_if(list, [textId](const NavigationEntry& entry) { return entry.textId == textId; });
    if (found == list.end())
        return std::nullopt;
    Removal removal;
    removal.removedIndex = static_cast<int>(found - list.begin());
    // The selection keeps its index even when the removed row was above it; only a now
    // out-of-range index is clamped. Example: four rows, row 3 selected, any row removed:
    // remaining 3, selectedAfter min(3, 2) = 2. Removing the only row, or having no selection,
    // leaves -1.
    const int remaining = static_cast<int>(list.size()) - 1;
    if (selectedIndex >= 0 && remaining > 0)
        removal.selectedAfter = std::min(selectedIndex, remaining - 1);
    return removal;
}

std::optional<int> PlanInsertion(std::span<const NavigationEntry> list, int tab, int textId) {
    if (HasText(list, textId))
        return std::nullopt;
    const std::span<const NavigationEntry> table = TabEntries(tab);
    const auto found = std::ranges::find_if(
        table, [textId](const NavigationEntry& entry) { return entry.textId == textId; });
    if (found == table.end())
        return std::nullopt;
    // The table index is clamped to the list's length, not adjusted for other hidden entries.
    // Example: tab 1 without TCP/IP has five rows; 7009 sits at table index 4, so it goes in
    // before Network Settings. If that entry is hidden too, min(4, 4) appends it.
    return std::min(static_cast<int>(found - table.begin()), static_cast<int>(list.size()));
}

} // namespace tavo::toolbox
