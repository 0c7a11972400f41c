#pragma once

#include <optional>
#include <span>
#include <vector>

namespace tavo::toolbox {

// One entry of the navigation list: its text and the dialog id of the page it shows.
struct NavigationEntry {
    int textId = 0;
    int dialogId = 0;
    friend bool operator==(const NavigationEntry&, const NavigationEntry&) = default;
};

inline constexpr int TabCount = 3;

// Entries the list shows or hides by rule.
namespace EntryText {
inline constexpr int TcpIpSettings = 7009;   // hidden on tab 1 while the printer reports IPv6
inline constexpr int NetworkSettings = 7021; // network printers only
} // namespace EntryText

// The tab strip's texts, in tab order.
std::span<const int> TabTextIds();
// A tab's entries in list order; empty for a tab that does not exist.
std::span<const NavigationEntry> TabEntries(int tab);

// A page of the registry: its dialog id and the text of its entry (the page's title).
struct PageRegistration {
    int dialogId = 0;
    int titleTextId = 0;
};
// Every page the pane owns, in the order it registers them.
std::span<const PageRegistration> PageRegistry();

// The entries a tab's list starts with for this printer: the tab's table without "TCP/IP Settings" on tab 1
// while it is hidden, and without "Network Settings" unless the printer is on the network.
std::vector<NavigationEntry> VisibleEntries(int tab, int connectionType, bool tcpipEntryHidden);

// Taking an entry out of the list: which row goes and which row is selected afterwards (-1: none).
struct Removal {
    int removedIndex = -1;
    int selectedAfter = -1;
};
// nullopt when the list has no entry with that text. The selection keeps its index, or moves to the new last
// row when that index is gone.
std::optional<Removal> PlanRemoval(std::span<const NavigationEntry> list, int selectedIndex, int textId);
// Where an entry of the tab's table goes back into the list: its index in the table (at most the list's
// length). nullopt when the list has it already or the tab's table has no such entry.
std::optional<int> PlanInsertion(std::span<const NavigationEntry> list, int tab, int textId);

} // namespace tavo::toolbox
