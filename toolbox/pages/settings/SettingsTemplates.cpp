/*
 * Lays out the System Settings, Panel Language and Network Settings dialogs as lists of control
 * templates in dialog units. Each builder starts with the focus sink and the top pair of Apply and
 * Restart buttons, then adds rows that AddRow places in fixed columns. The builder moves y down as
 * it places rows, and the final y sets the dialog's height. The public accessors build each
 * template once and keep it, and TemplateControlIds derives a page's control table from that kept
 * template.
 */
#include "toolbox/pages/settings/SettingsTemplates.h"

#include "toolbox/settings/NetworkSettings.h"
#include "toolbox/settings/PanelLanguageSettings.h"
#include "toolbox/settings/SystemSettings.h"
#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
namespace Style = ui::Style;
namespace Sys = system_settings::Control;

// Column layout: a label starts at Left + 6 = 13 and is LabelWidth - 6 = 102 wide, so it ends
// before the control column at FieldX = 118. A unit text starts at UnitX.
constexpr int Left = 7;
constexpr int LabelWidth = 108;
constexpr int FieldX = 118;
constexpr int UnitX = 192;
constexpr int RowHeight = 16;
// The width of the main window's page area, as the report pages have it.
constexpr int PageWidth = 270;

// One labelled row: the label, its control and, when given, a unit text after it.
struct Row {
    // labelId, controlId and unitId are dialog control ids; labelText, unitText and controlText
    // are text ids. A unitId of 0 means the row has no unit text.
    int labelId;
    int labelText;
    int controlId;
    ControlKind kind;
    int fieldWidth;
    int unitId = 0;
    int unitText = 0;
    int controlText = 0;
    std::uint32_t style = Style::None;
};

// Places one row at y. The label sits 2 units lower than the control so their text lines up. A
// unit text runs from 192 to the page's right margin: 270 - 192 - 4 = 74 wide.
void AddRow(std::vector<ControlTemplate>& controls, const Row& row, int y) {
    controls.push_back(
        {row.labelId, ControlKind::Static, row.labelText, Left + 6, y + 2, LabelWidth - 6, 10});
    // A check box is 10 units high; combo boxes, edits and pickers are 13.
    const int height = row.kind == ControlKind::CheckBox ? 10 : 13;
    controls.push_back(
        {row.controlId, row.kind, row.controlText, FieldX, y, row.fieldWidth, height, row.style});
    if (row.unitId != 0)
        controls.push_back(
            {row.unitId, ControlKind::Static, row.unitText, UnitX, y + 2, PageWidth - UnitX - 4, 10});
}

constexpr int ButtonsHeight = ApplyButtonsHeight;
// Each AddRow call uses y += RowHeight inside its argument, so every row sits 16 units below the
// one before. Traced through, the three group boxes start at 41, 176 and 275, and the bottom
// buttons land at y = 668, which makes the page 668 + 34 + 4 = 706 high.
ui::DialogTemplate MakeSystemSettings() {
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    // The content starts below the top buttons at 4 and their 34 units, plus a 3-unit margin: 41.
    int y = 7 + ButtonsHeight;
    // The box height of 4 * 16 + 14 = 78 covers the three power rows and the minutes line, plus
    // the box's caption space.
    c.push_back({2264, ControlKind::GroupBox, 7250, Left, y, PageWidth - 2 * Left, 4 * RowHeight + 14});
    y += 11;
    AddRow(c, {2200, 7251, Sys::Sleep, ControlKind::ComboDropList, 70, 2201, 7284}, y);
    AddRow(c, {2202, 7252, Sys::DeepSleep, ControlKind::ComboDropList, 70, 2203, 7284}, y += RowHeight);
    AddRow(c, {2204, 7288, Sys::PowerOffMode, ControlKind::ComboDropList, 110}, y += RowHeight);
    y += RowHeight;
    // The minutes line has no label of its own. It sits under the power-off mode row in the field
    // column, with its text 2205 to the right at 118 + 46 = 164.
    c.push_back({Sys::PowerOffMinutes, ControlKind::Edit, 0, FieldX, y, 40, 13, Style::Number});
    c.push_back({2205, ControlKind::Static, 7291, FieldX + 46, y + 2, PageWidth - FieldX - 50, 10});
    y += RowHeight + 8;
    AddRow(c, {2206, 7273, Sys::AutoReset, ControlKind::ComboDropList, 70}, y);
    AddRow(c, {2207, 7274, Sys::FaultTimeout, ControlKind::ComboDropList, 70, 2208, 7287}, y += RowHeight);
    AddRow(c, {2209, 7275, Sys::JobTimeout, ControlKind::ComboDropList, 70, 2210, 7286}, y += RowHeight);
    y += RowHeight + 4;
    c.push_back({2265, ControlKind::GroupBox, 7253, Left, y, PageWidth - 2 * Left, 5 * RowHeight + 14});
    y += 11;
    AddRow(c, {2211, 7254, Sys::TimeZone, ControlKind::ComboDropList, 90}, y);
    AddRow(c, {2212, 7255, Sys::Date, ControlKind::DateTime, 70}, y += RowHeight);
    AddRow(c, {2213, 7257, Sys::Time, ControlKind::DateTime, 60, 0, 0, 0, Style::Time}, y += RowHeight);
    // The AM/PM choice shares the time row and sits 66 units into the field column, just past the
    // 60-wide time picker.
    c.push_back({Sys::AmPm, ControlKind::ComboDropList, 0, FieldX + 66, y, 40, 13});
    AddRow(c, {2214, 7256, Sys::DateFormat, ControlKind::ComboDropList, 70}, y += RowHeight);
    AddRow(c, {2215, 7258, Sys::TimeFormat, ControlKind::ComboDropList, 70}, y += RowHeight);
    y += RowHeight + 8;
    c.push_back({2266, ControlKind::GroupBox, 7260, Left, y, PageWidth - 2 * Left, 9 * RowHeight + 14});
    y += 11;
    // The nine tone rows take consecutive label ids 2216 to 2224 and consecutive control ids from
    // Sys::PanelTone, so those control ids must stay contiguous.
    for (int tone = 0; tone < 9; ++tone) {
        static constexpr int labels[] = {7261, 7262, 7263, 7265, 7266, 7267, 7268, 7269, 7270};
        AddRow(c, {2216 + tone, labels[tone], Sys::PanelTone + tone, ControlKind::ComboDropList, 70}, y);
        y += RowHeight;
    }
    y += 8;
    const Row output[] = {
        {2225, 7259, Sys::LengthUnit, ControlKind::ComboDropList, 110},
        {2226, 7276, Sys::DefaultPaper, ControlKind::ComboDropList, 110},
        {2227, 7281, Sys::A4LetterSwitch, ControlKind::CheckBox, 60, 0, 0, 7763},
        {2228, 7071, Sys::AutoLog, ControlKind::CheckBox, 60, 0, 0, 7763},
        {2229, 7289, Sys::TwoSidedReport, ControlKind::ComboDropList, 110},
        {2230, 7277, Sys::IdPrint, ControlKind::ComboDropList, 110},
        {2231, 7091, Sys::TextPrint, ControlKind::CheckBox, 60, 0, 0, 7763},
        {2232, 7278, Sys::BannerSheet, ControlKind::ComboDropList, 110},
        {2233, 7279, Sys::BannerTray, ControlKind::ComboDropList, 110},
        {2234, 7272, Sys::RamDisk, ControlKind::ComboDropList, 110},
        {2235, 7280, Sys::SubstituteTray, ControlKind::ComboDropList, 110},
        {2236, 7290, Sys::LetterheadDuplex, ControlKind::ComboDropList, 110},
        {2237, 7069, Sys::LowTonerMessage, ControlKind::CheckBox, 60, 0, 0, 7763},
        {2273, 7098, Sys::UseAnotherTray, ControlKind::CheckBox, 60, 0, 0, 7763},
    };
    // Fourteen rows of 16 units each, starting at y = 438, move y to 662.
    for (const Row& row : output) {
        AddRow(c, row, y);
        y += RowHeight;
    }
    y += 6;
    // The second Apply/Restart pair uses its own ids, so the bottom copy does not collide with the
    // top buttons.
    AddApplyButtons(c, PageControl::ApplyCopy, PageControl::RestartCopy, y);
    return {SettingsPageId::SystemSettings, PageWidth, y + ButtonsHeight + 4, 7017, {}, 9, std::move(c)};
}

// One row at 9 + 34 = 43. The dialog height of 33 + 34 = 67 leaves room below the 13-high combo.
ui::DialogTemplate MakePanelLanguage() {
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    AddRow(c,
           {panel_language::Control::Label, 7336, panel_language::Control::Language,
            ControlKind::ComboDropList, 100},
           9 + ButtonsHeight);
    return {SettingsPageId::PanelLanguage, PageWidth, 33 + ButtonsHeight, 7013, {}, 9, std::move(c)};
}

ui::DialogTemplate MakeNetworkSettings() {
    namespace Net = network_settings::Control;
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    // y = 45. The Display button starts 2 units above its label so that the 14-high button and the
    // 10-high text share a centre, and the HTTP check box does the same 1 unit up.
    const int y = 11 + ButtonsHeight;
    c.push_back({Net::ServerLabel, ControlKind::Static, 7341, Left + 6, y, 170, 10});
    c.push_back({Net::Display, ControlKind::PushButton, 7343, 190, y - 2, 60, 14});
    c.push_back({Net::WebToolLabel, ControlKind::Static, 7342, Left + 6, y + 20, 170, 10});
    c.push_back({Net::Http, ControlKind::CheckBox, 7763, 190, y + 19, 60, 10});
    return {SettingsPageId::NetworkSettings, PageWidth, y + 42, 7021, {}, 9, std::move(c)};
}

} // namespace

// Apply is 120 wide at y; Restart is 170 wide at y + 17 and ends at y + 31, inside
// ApplyButtonsHeight.
void AddApplyButtons(std::vector<ControlTemplate>& controls, int applyId, int restartId, int y) {
    controls.push_back({applyId, ControlKind::PushButton, 7445, Left, y, 120, 14});
    controls.push_back({restartId, ControlKind::PushButton, 7446, Left, y + 17, 170, 14});
}

// The function-local static is built on the first call and returned by reference after that, so
// every caller sees the same template object.
const ui::DialogTemplate& SystemSettingsTemplate() {
    static const ui::DialogTemplate page = MakeSystemSettings();
    return page;
}

const ui::DialogTemplate& PanelLanguageTemplate() {
    static const ui::DialogTemplate page = MakePanelLanguage();
    return page;
}

const ui::DialogTemplate& NetworkSettingsTemplate() {
    static const ui::DialogTemplate page = MakeNetworkSettings();
    return page;
}

// Keeps the template's order and drops only controls whose id equals PageControl::FocusSink.
std::vector<int> TemplateControlIds(const ui::DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id != PageControl::FocusSink)
            ids.push_back(control.id);
    }
    return ids;
}

} // namespace tavo::toolbox
