// The main window's rules that need no screen: tab tables and page registry, the list's show/hide, removal
// and insertion rules, the leave-page guard, the status texts and the window size per dpi.
#include "platform/strings/StringTables.h"
#include "toolbox/res/ToolboxStrings.h"
#include "toolbox/ui/main/LeaveGuard.h"
#include "toolbox/ui/main/MainWindowSize.h"
#include "toolbox/ui/main/NavigationTables.h"
#include "toolbox/ui/main/PrinterStatusTexts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavo::toolbox {
namespace {

// Collects only the text ids, in list order, so the expected lists can be compared against a plain
// vector of ints.
std::vector<int> TextsOf(std::span<const NavigationEntry> entries) {
    std::vector<int> texts;
    for (const NavigationEntry& entry : entries)
        texts.push_back(entry.textId);
    return texts;
}

// Copies the span into a vector because PlanRemoval and PlanInsertion take the tab's whole table
// as their list. The copy holds every entry, with none of the connection or IPv6 filtering.
std::vector<NavigationEntry> Entries(int tab) {
    const std::span<const NavigationEntry> table = TabEntries(tab);
    return {table.begin(), table.end()};
}

// Registry order and tab order must agree: walking tabs 0 to TabCount-1 and their entries in turn
// gives the same fourteen dialog ids as walking the registry.
TEST(NavigationTables, RegistryHoldsEveryTabEntryOnceInItsOrder) {
    const std::vector<int> expected = {103, 104, 105, 106, 134, 135, 109, 139, 119, 140, 117, 118, 124, 127};
    std::vector<int> registered;
    for (const PageRegistration& page : PageRegistry())
        registered.push_back(page.dialogId);
    EXPECT_EQ(registered, expected);

    // The tabs list exactly the registered pages, each once, with the registry's title.
    std::vector<int> listed;
    // A listed entry missing from the registry stops this tab's check through ASSERT_NE. A
    // matching title id is checked separately, so a page can be present but carry the wrong title.
    for (int tab = 0; tab < TabCount; ++tab) {
        for (const NavigationEntry& entry : TabEntries(tab)) {
            listed.push_back(entry.dialogId);
            const auto page = std::ranges::find(PageRegistry(), entry.dialogId, &PageRegistration::dialogId);
            ASSERT_NE(page, PageRegistry().end()) << entry.dialogId;
            EXPECT_EQ(page->titleTextId, entry.textId) << entry.dialogId;
        }
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(std::vector<int>(TabTextIds().begin(), TabTextIds().end()),
              (std::vector<int>{7003, 7004, 7005}));
    // Tabs past the last one, or negative, give an empty span rather than failing, and callers may
    // rely on that.
    EXPECT_TRUE(TabEntries(3).empty());
    EXPECT_TRUE(TabEntries(-1).empty());
}

// Each case filters one tab by connection type and the tcpipHidden flag. Tab 1 with type 2 and
// nothing hidden keeps all six entries. Type 1 drops 7021, and hiding drops 7009, so type 1 with
// hiding leaves four.
TEST(NavigationTables, VisibleEntriesFollowConnectionAndIpv6Rules) {
    struct Case {
        int tab;
        int connectionType;
        bool tcpipHidden;
        std::vector<int> texts;
    };
    const std::vector<Case> cases = {
        {0, 1, false, {7006, 7007, 7008, 7009, 7010, 7013}},
        {0, 2, true, {7006, 7007, 7008, 7009, 7010, 7013}}, // the report page stays
        {1, 1, false, {7017, 7019, 7010, 7013, 7009}},      // USB: no "Network Settings"
        {1, 2, false, {7017, 7019, 7010, 7013, 7009, 7021}},
        {1, 2, true, {7017, 7019, 7010, 7013, 7021}},
        {1, 1, true, {7017, 7019, 7010, 7013}},
        {2, 2, false, {7027, 7028}},
        {3, 2, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextsOf(VisibleEntries(c.tab, c.connectionType, c.tcpipHidden)), c.texts)
            << "tab " << c.tab << " type " << c.connectionType << " hidden " << c.tcpipHidden;
    }
}

// The cases treat tab 1 as six entries with 7009 at index 4 and 7021 last at index 5. Removing an
// entry before the selection pulls it back by one (5 becomes 4). Removing one after it leaves it
// alone (1 stays 1). Removing the selected last entry selects the new last.
TEST(NavigationTables, RemovalKeepsTheSelectionIndexWithinTheList) {
    const std::vector<NavigationEntry> tab1 = Entries(1);
    struct Case {
        const char* name;
        int selected;
        int textId;
        bool found;
        int removed;
        int selectedAfter;
    };
    // A selection of -1 stays -1. Removing a text that is not in the list yields no plan, so
    // nothing is removed.
    const std::vector<Case> cases = {
        {"selected last goes: new last", 5, 7021, true, 5, 4},
        {"entry before the selection", 5, 7009, true, 4, 4},
        {"entry after the selection", 1, 7021, true, 5, 1},
        {"no selection", -1, 7009, true, 4, -1},
        {"not listed", 2, 7006, false, -1, -1},
    };
    for (const Case& c : cases) {
        const std::optional<Removal> removal = PlanRemoval(tab1, c.selected, c.textId);
        ASSERT_EQ(removal.has_value(), c.found) << c.name;
        if (!removal)
            continue;
        EXPECT_EQ(removal->removedIndex, c.removed) << c.name;
        EXPECT_EQ(removal->selectedAfter, c.selectedAfter) << c.name;
    }
    // With one entry, removing it leaves nothing to select, so selectedAfter is -1.
    const std::vector<NavigationEntry> single = {{7027, 124}};
    ASSERT_TRUE(PlanRemoval(single, 0, 7027));
    EXPECT_EQ(PlanRemoval(single, 0, 7027)->selectedAfter, -1);
}

// PlanInsertion returns the index in the shown list where the entry belongs, or nullopt when it is
// already listed or not part of that tab.
TEST(NavigationTables, InsertionPutsAnEntryBackAtItsTablePlace) {
    const std::vector<NavigationEntry> withoutTcpip = VisibleEntries(1, 2, true);
    // 7009 sits at table index 4. In the five-entry list without it, index 4 is just before 7021,
    // so it goes back between 7013 and 7021.
    EXPECT_EQ(PlanInsertion(withoutTcpip, 1, 7009), 4);
    const std::vector<NavigationEntry> usb = VisibleEntries(1, 1, true); // 4 entries
    EXPECT_EQ(PlanInsertion(usb, 1, 7021), 4);                           // table index 5, clamped to the end
    EXPECT_EQ(PlanInsertion(Entries(1), 1, 7009), std::nullopt);         // listed already
    EXPECT_EQ(PlanInsertion(Entries(2), 2, 7021), std::nullopt);         // not an entry of that tab
}

// One user action changes the list several times; the guard asks once and answers the rest alike.
TEST(LeaveGuard, AsksOncePerActionAndKeepsThePageOnStay) {
    // Change is a list change that moves off the page, and Keep is one that keeps the selection.
    // Click and Key are user input that ends or restarts an action.
    struct Step {
        enum Kind { Change, Keep, Click, Key } kind;
        int answer;   // what the question would answer
        bool asked;   // the question was asked
        bool allowed; // for changes
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Scenario> scenarios = {
        {"click, Cancel: two refused changes, one question",
         {{Step::Change, LeaveAnswer::Stay, true, false},
          {Step::Change, LeaveAnswer::Stay, false, false},
          {Step::Click, 0, false, false},
          {Step::Change, LeaveAnswer::Stay, true, false}}},
        {"OK: allowed, and later changes ask the page again",
         {{Step::Change, LeaveAnswer::Discard, true, true},
          {Step::Change, LeaveAnswer::NoChanges, true, true}}},
        {"changes that keep the selection pass without a question",
         {{Step::Keep, LeaveAnswer::Stay, false, true}}},
        {"two refused changes end the action: the third asks again",
         {{Step::Change, LeaveAnswer::Stay, true, false},
          {Step::Change, LeaveAnswer::Stay, false, false},
          {Step::Change, LeaveAnswer::Stay, true, false}}},
        {"a key press asks again at once",
         {{Step::Change, LeaveAnswer::Stay, true, false},
          {Step::Key, 0, false, false},
          {Step::Change, LeaveAnswer::Stay, true, false}}},
    };
    for (const Scenario& scenario : scenarios) {
        // A fresh guard for each scenario, so a refused action in one scenario cannot silence the
        // question in the next.
        LeaveGuard guard;
        int index = 0;
        for (const Step& step : scenario.steps) {
            bool asked = false;
            // Captured by reference so each step can see whether the guard called the question.
            // The question answers with that step's answer.
            const auto confirm = [&] {
                asked = true;
                return step.answer;
            };
            switch (step.kind) {
            case Step::Change:
            case Step::Keep: {
                // Keep passes false, so the guard must allow the change without calling confirm.
                // The scenario with Keep and LeaveAnswer::Stay shows that the answer is never
                // consulted.
                const bool allowed = guard.AllowChange(step.kind == Step::Change, confirm);
                EXPECT_EQ(allowed, step.allowed) << scenario.name << " step " << index;
                break;
            }
            case Step::Click:
                guard.OnClick();
                break;
            case Step::Key:
                guard.OnKeyDown();
                break;
            }
            EXPECT_EQ(asked, step.asked) << scenario.name << " step " << index;
            ++index;
        }
    }
}

// The table must hold no duplicate codes, and StatusTextFor must give 7790 for every code absent
// from the table, including 0xFFFFFFFF.
TEST(PrinterStatusTexts, EveryCodeMapsToItsTextAndOthersToUnknown) {
    const std::span<const StatusCodeText> table = PrinterStatusTexts();
    // The counts per text below add up to 281 (61 + 19 + ... + 159), so the size and the per-text
    // tally check each other.
    EXPECT_EQ(table.size(), 281u);
    std::set<quint32> codes;
    for (const StatusCodeText& entry : table)
        EXPECT_TRUE(codes.insert(entry.code).second) << "code twice: " << entry.code;

    // Both ends of every range, and the codes between ranges that must stay unknown.
    struct Case {
        quint32 code;
        int textId;
    };
    // Adjacent codes such as 0x21 and 0x23 test the boundaries. Only single codes are checked
    // here, while the per-text counts catch a range that is too wide or too narrow.
    const std::vector<Case> cases = {
        {0x00, 7792},  {0x20, 7792},  {0x21, 7790},  {0x22, 7790},  {0x23, 7792},       {0x2F, 7790},
        {0x36, 7790},  {0x38, 7790},  {0x49, 7790},  {0x4B, 7784},  {0x4D, 7790},       {0x51, 7790},
        {0x58, 7790},  {0x59, 7765},  {0x5A, 7792},  {0x5B, 7765},  {0x6D, 7773},       {0x75, 7773},
        {0x76, 7770},  {0x7B, 7770},  {0x7C, 7790},  {0x7E, 7770},  {0x83, 7770},       {0x84, 7790},
        {0x8F, 7770},  {0x91, 7790},  {0x96, 7770},  {0x97, 7792},  {0x9F, 7790},       {0xA8, 7790},
        {0xB5, 7790},  {0xB6, 7784},  {0xBA, 7784},  {0xBF, 7790},  {0xC1, 7790},       {0xC6, 7790},
        {0xCF, 7790},  {0xDA, 7787},  {0xDD, 7787},  {0xDE, 7771},  {0xDF, 7772},       {0xE1, 7771},
        {0xE2, 7776},  {0xE3, 7776},  {0xE4, 7790},  {0xE8, 7765},  {0xE9, 7788},       {0xF1, 7765},
        {0xF4, 7792},  {0xFC, 7765},  {0xFD, 7792},  {0x103, 7792}, {0x104, 7765},      {0x114, 7765},
        {0x115, 7773}, {0x117, 7782}, {0x119, 7765}, {0x11A, 7776}, {0x11E, 7776},      {0x11F, 7782},
        {0x120, 7765}, {0x122, 7783}, {0x125, 7783}, {0x126, 7765}, {0x12A, 7792},      {0x131, 7792},
        {0x132, 7790}, {0x134, 7765}, {0x137, 7790}, {0x139, 7790}, {0x13C, 7773},      {0x13D, 7782},
        {0x14D, 7765}, {0x14E, 7790}, {0x150, 7765}, {0x151, 7790}, {0xFFFFFFFF, 7790},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusTextFor(c.code), c.textId) << std::hex << "code 0x" << c.code;

    // How many codes each text has, so a range typed wrong shows.
    std::map<int, int> perText;
    for (const StatusCodeText& entry : table)
        ++perText[entry.textId];
    // 7790 does not appear here: it is not stored in the table and only comes back as the lookup's
    // fallback.
    const std::map<int, int> expected = {{7765, 61}, {7770, 19}, {7771, 3}, {7772, 1},
                                         {7773, 12}, {7776, 7},  {7782, 4}, {7783, 4},
                                         {7784, 6},  {7787, 4},  {7788, 1}, {7792, 159}};
    EXPECT_EQ(perText, expected);

    // Every text the status line can show exists in every language.
    std::set<int> texts = {StatusText::Ready, StatusText::PowerOff, StatusText::NotSupported,
                           StatusText::Unknown};
    for (const auto& [textId, count] : perText)
        texts.insert(textId);
    // The string tables are loaded before lookup. Every language must then give a non-empty text
    // for each table text and for the four fixed status texts.
    initToolboxStrings();
    for (const StringLanguage& language : stringLanguages) {
        for (const int textId : texts) {
            const std::optional<QString> text = findToolboxText(language.languageId, textId);
            EXPECT_TRUE(text && !text->isEmpty()) << language.fileStem << " " << textId;
        }
    }
}

// Only the first eight characters are read and must all be hex digits. The test cases give fewer
// than eight characters, a non-hex digit, or an empty string as nullopt.
TEST(PrinterStatusTexts, StatusFieldGivesItsFirstEightHexDigits) {
    EXPECT_EQ(StatusCodeFromField(QStringLiteral("00000120")), 0x120u);
    // Twenty characters: the first eight, "00000116", give 0x116, and the rest is ignored.
    EXPECT_EQ(StatusCodeFromField(QStringLiteral("0000011600000000ABCD")), 0x116u);
    EXPECT_EQ(StatusCodeFromField(QStringLiteral("0000012")), std::nullopt);
    EXPECT_EQ(StatusCodeFromField(QStringLiteral("0000012G")), std::nullopt);
    EXPECT_EQ(StatusCodeFromField(QString()), std::nullopt);
}

// Each case compares the whole struct of four values for one dpi and one work-area height.
TEST(MainWindowSize, WidthIsFixedByDpiAndHeightFitsTheWorkArea) {
    struct Case {
        int dpi;
        int workArea;
        MainWindowSize size;
    };
    // Width depends on dpi alone: 770, 924 and 1108 for 96, 120 and 144. 72 dpi gives the same
    // size as 96. The last member is 1000, or the work area when that is lower, and the two middle
    // members never exceed the work area: 864 at 144 dpi becomes 700 with a work area of 700.
    const std::vector<Case> cases = {
        {96, 1040, {770, 600, 600, 1000}},  {72, 1040, {770, 600, 600, 1000}},
        {120, 1040, {924, 720, 720, 1000}}, {144, 1400, {1108, 864, 864, 1000}},
        {96, 500, {770, 500, 500, 500}},   // a low work area: its height
        {144, 700, {1108, 700, 700, 700}}, // scaled beyond the work area: kept inside it
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowSizeFor(c.dpi, c.workArea), c.size) << c.dpi << " dpi, work area " << c.workArea;
}

} // namespace
} // namespace tavo::toolbox
