/*
 * Builds, once and on demand, the control templates of the window's six panes, keyed 153 to 158:
 * status, message, ordering, error recovery, consumables and button bar. Every pane is laid out
 * against the same width of 250. tonerRow and stateRow add the repeated rows that the status and
 * consumables panes share. paneTemplate hands out these templates by pane id. widthFollowers
 * lists, per pane, the controls that must adapt when the pane turns out wider than its template.
 */
#include "statuswindow/window/PaneTemplates.h"

#include <QHash>

namespace tavo::statuswindow {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;
namespace Style = ui::Style;

constexpr int Column = 57; // one toner colour's column

// Gauge, name, mark and state text of the four colours, Black to Yellow, starting at dialog row y: the name
// beside the gauge, the mark and the state text under it across the whole column, so that one-word states in
// every language ("Replace", "Ersetzen", "Unbekannt") fit and two-word ones wrap. Ends at y + TonerRowHeight.
constexpr int TonerRowHeight = 49;
// Column i starts at x 12 + 57 i, so the columns start at 12, 69, 126 and 183. Ids come in blocks
// of four: gauges 203-206, names 207-210, marks 430-433 and state texts 440-443. Subtracting the
// block start from an id gives its colour index.
void tonerRow(std::vector<ControlTemplate>& controls, int y) {
    for (int i = 0; i < 4; ++i) {
        const int x = 12 + Column * i;
        controls.push_back(
            {203 + i, ControlKind::Picture, 0, x, y, 18, 30, Style::Disabled | Style::FixedSize});
        controls.push_back(
            {207 + i, ControlKind::Static, PaneText::Black + i, x + 21, y + 11, 34, 9, Style::NoWrap});
        controls.push_back({430 + i, ControlKind::Icon, 0, x, y + 34, 8, 8, Style::FixedSize});
        // The state text spans the column minus its mark, 45 wide and 16 high, so a two-word state
        // wraps onto a second line.
        controls.push_back({440 + i, ControlKind::Static, 0, x + 10, y + 34, Column - 12, 16});
    }
}

// A labelled state row: label, mark, text.
void stateRow(std::vector<ControlTemplate>& controls, int label, int labelText, int icon, int text, int y) {
    // The label sits at x 12, the mark at 78 and the text at 90, the same in every state row.
    controls.push_back({label, ControlKind::Static, labelText, 12, y, 64, 9, Style::NoWrap});
    // The mark starts one unit above the row so it lines up with the text.
    controls.push_back({icon, ControlKind::Icon, 0, 78, y - 1, 8, 8, Style::FixedSize});
    controls.push_back({text, ControlKind::Static, 0, 90, y, 150, 9});
}

DialogTemplate statusPane() {
    // Tall enough below label 122 for the 225 x 160 printer picture that replaces the toner group on errors.
    DialogTemplate t{153, 250, 146, 0, {}, 9, {}};
    t.controls = {
        {121, ControlKind::Static, PaneText::PrintingStatus, 7, 5, 236, 9, Style::Bold | Style::NoWrap},
        {201, ControlKind::Static, 0, 7, 16, 236, 26},
        {202, ControlKind::Static, 0, 7, 43, 236, 9, Style::NoWrap},
        {120, ControlKind::GroupBox, 0, 4, 56, 242, 86},
        {122, ControlKind::Static, PaneText::EstimatedTonerLevel, 9, 64, 232, 9, Style::Bold | Style::NoWrap},
    };
    tonerRow(t.controls, 77);
    return t;
}

DialogTemplate messagePane() {
    DialogTemplate t{154, 250, 118, 0, {}, 9, {}};
    // The guide button 213 starts hidden.
    t.controls = {
        {131, ControlKind::Static, 0, 7, 6, 236, 80, Style::Bold},
        {213, ControlKind::PushButton, PaneText::UsersGuide, 160, 98, 82, 14, Style::Hidden},
    };
    return t;
}

DialogTemplate orderingPane() {
    DialogTemplate t{155, 250, 145, 0, {}, 9, {}};
    // Online and phone ordering each get a bold heading, a 24 x 24 icon at x 12 and content at x
    // 42.
    t.controls = {
        {131, ControlKind::Static, 0, 7, 6, 236, 28, Style::Bold},
        {134, ControlKind::Separator, 0, 7, 37, 236, 2, Style::FixedSize},
        {137, ControlKind::Static, PaneText::OrderOnline, 7, 43, 120, 9, Style::Bold | Style::NoWrap},
        {139, ControlKind::Icon, 0, 12, 55, 24, 24, Style::FixedSize},
        {141, ControlKind::Link, 0, 42, 57, 200, 24}, // a wrapping link; its text is set by the window
        {138, ControlKind::Static, PaneText::OrderByPhone, 7, 85, 120, 9, Style::Bold | Style::NoWrap},
        {140, ControlKind::Icon, 0, 12, 97, 24, 24, Style::FixedSize},
        {133, ControlKind::Static, PaneText::OrderByPhoneHint, 42, 97, 196, 18},
        {132, ControlKind::ComboDropList, 0, 42, 120, 160, 60},
    };
    return t;
}

DialogTemplate errorRecoveryPane() {
    // Same height of 118 as the message pane, with its button at the same place as that pane's
    // guide button.
    DialogTemplate t{156, 250, 118, 0, {}, 9, {}};
    t.controls = {
        {121, ControlKind::Static, PaneText::ErrorRecovery, 7, 6, 236, 9, Style::Bold | Style::NoWrap},
        {211, ControlKind::Static, 0, 7, 18, 236, 76},
        {212, ControlKind::PushButton, PaneText::ShowMeHow, 160, 98, 82, 14},
    };
    return t;
}

DialogTemplate consumablesPane() {
    DialogTemplate t{157, 250, 264, 0, {}, 9, {}};
    t.controls = {
        {121, ControlKind::Static, PaneText::PaperSource, 7, 5, 236, 9, Style::Bold | Style::NoWrap}};
    // Three state rows 11 units apart, at y 17, 28 and 39.
    stateRow(t.controls, 251, 1501, 411, 421, 17);
    stateRow(t.controls, 252, 1502, 412, 422, 28);
    stateRow(t.controls, 253, 1503, 410, 420, 39);
    t.controls.push_back({125, ControlKind::Static, PaneText::EstimatedTonerLevel, 7, 53, 236, 9,
                          Style::Bold | Style::NoWrap});
    tonerRow(t.controls, 65);
    // With the toner row at 65, the others section starts at 65 + 49 + 4 = 118, with its row at
    // 130. Drums start at 144, with rows at 156, 167, 178 and 189.
    const int others = 65 + TonerRowHeight + 4;
    t.controls.push_back(
        {450, ControlKind::Static, PaneText::Others, 7, others, 236, 9, Style::Bold | Style::NoWrap});
    stateRow(t.controls, 451, 1557, 460, 470, others + 12);
    const int drums = others + 26;
    t.controls.push_back(
        {480, ControlKind::Static, PaneText::DrumCartridge, 7, drums, 236, 9, Style::Bold | Style::NoWrap});
    for (int i = 0; i < 4; ++i)
        stateRow(t.controls, 481 + i, PaneText::Black + i, 490 + i, 500 + i, drums + 12 + 11 * i);
    // Button 135 sits at y 210, below the last drum row and within the pane's height of 264.
    t.controls.push_back({135, ControlKind::PushButton, PaneText::OrderSuppliesOnline, 130, 210, 112, 14});
    return t;
}

DialogTemplate buttonBar() {
    DialogTemplate t{158, 250, 24, 0, {}, 9, {}};
    // The buttons at x 4, 82, 136 and 190 leave 4 units between each and end at 246, 4 units short
    // of the 250-wide separator.
    t.controls = {
        {0, ControlKind::Separator, 0, 0, 0, 250, 2, Style::FixedSize},
        {303, ControlKind::PushButton, PaneText::ViewPrintQueue, 4, 6, 74, 14},
        {301, ControlKind::PushButton, PaneText::Refresh, 82, 6, 50, 14},
        {8, ControlKind::DefaultButton, PaneText::Close, 136, 6, 50, 14},
        {302, ControlKind::PushButton, PaneText::Help, 190, 6, 56, 14},
    };
    return t;
}

} // namespace

const ui::DialogTemplate& paneTemplate(int paneId) {
    // Function-local statics are built once, on the first call. The returned references stay valid
    // for the rest of the program.
    static const QHash<int, DialogTemplate> templates{
        {153, statusPane()},        {154, messagePane()},     {155, orderingPane()},
        {156, errorRecoveryPane()}, {157, consumablesPane()}, {158, buttonBar()},
    };
    // An unknown id returns this default-constructed template instead of failing.
    static const DialogTemplate none;
    const auto found = templates.constFind(paneId);
    return found == templates.cend() ? none : *found;
}

const WidthFollowers& widthFollowers(int paneId) {
    // The button bar's buttons are placed side by side by the window; only its separator follows.
    static const QHash<int, WidthFollowers> followers{
        {153, {{121, 201, 202, 120, 122}, {}}}, {154, {{131}, {213}}},
        {155, {{131, 134, 141}, {}}},           {156, {{121, 211}, {212}}},
        {157, {{121, 125, 450, 480}, {135}}},   {158, {{0}, {}}},
    };
    // An unknown id gets empty lists, so no control follows the width.
    static const WidthFollowers none;
    const auto found = followers.constFind(paneId);
    return found == followers.cend() ? none : *found;
}

} // namespace tavo::statuswindow
