/*
 * Builds the dialog templates of the tray and TCP/IP settings pages as lists of control records:
 * id, kind, text id, x, y, width and height. The rows run top-down from a running y. The row
 * helpers put each label at LabelX and its field at FieldX. Each template is built on the first
 * call of its accessor and kept in a function-local static after that.
 */
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"

#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/pages/settings/TcpIpSettings.h"
#include "toolbox/pages/settings/TraySettings.h"
#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
namespace Tray = tray_settings::Control;
namespace TcpIp = tcpip_settings::Control;

// Layout units shared by both templates: frame inset, label and field columns, and the step from
// one row to the next.
constexpr int Left = 7;
constexpr int LabelX = 13;
constexpr int LabelWidth = 102;
constexpr int FieldX = 118;
constexpr int RowHeight = 16;
// The width of the main window's page area, as the report pages have it.
constexpr int PageWidth = 270;
constexpr int MillimetresText = 7486;
constexpr int OnText = 7763;

void AddLabel(std::vector<ControlTemplate>& c, int id, int textId, int y) {
    // Placed 2 below the row's top, so the 10-high text sits level with the 13-high combo that
    // starts at y.
    c.push_back({id, ControlKind::Static, textId, LabelX, y + 2, LabelWidth, 10});
}

// A label and its combo (or check box "On").
void AddRow(std::vector<ControlTemplate>& c, int labelId, int labelText, int controlId, ControlKind kind,
            int width, int y) {
    AddLabel(c, labelId, labelText, y);
    // A check box sits 1 lower and 10 high with the "On" text; a combo has no text and is 13 high.
    if (kind == ControlKind::CheckBox)
        c.push_back({controlId, kind, OnText, FieldX, y + 1, width, 10});
    else
        c.push_back({controlId, kind, 0, FieldX, y, width, 13});
}

// A custom-size row: label, combo of lengths, unit label.
void AddSizeRow(std::vector<ControlTemplate>& c, int labelId, int labelText, int comboId, int unitId, int y) {
    AddRow(c, labelId, labelText, comboId, ControlKind::ComboDropList, 48, y);
    // The 48-wide combo ends at FieldX + 48; the unit label starts 6 further right at 172 and is
    // 270 - 118 - 60 = 92 wide, ending at 264. Its millimetres text is replaced at run time by
    // ShowCustomSizes.
    c.push_back(
        {unitId, ControlKind::Static, MillimetresText, FieldX + 54, y + 2, PageWidth - FieldX - 60, 10});
}

constexpr int ButtonsHeight = ApplyButtonsHeight;
ui::DialogTemplate MakeTray() {
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    // The first row starts below the top Apply buttons placed at y 4.
    int y = 8 + ButtonsHeight;
    const int rows = 18;
    // The frame is 18 * 16 + 16 = 304 units high. Counting from its top, the priority row starts
    // at 12 + 3 * 80 + 3 * 6 + 16 = 286, so its combo ends at 299.
    c.push_back(
        {Tray::Group, ControlKind::GroupBox, 7010, Left, y, PageWidth - 2 * Left, rows * RowHeight + 16});
    y += 12;
    // 270 - 7 - 118 - 2 = 143, so a wide field ends at 261, inside the frame's right edge at 263.
    constexpr int Wide = PageWidth - Left - FieldX - 2; // inside the group's frame
    AddRow(c, 2400, 7334, Tray::MpfMode, ControlKind::ComboDropList, 110, y);
    AddRow(c, 2401, 7335, Tray::MpfPopup, ControlKind::CheckBox, 80, y += RowHeight);
    AddRow(c, 2402, 7319, Tray::MpfSize, ControlKind::ComboDropList, Wide, y += RowHeight);
    AddSizeRow(c, 2403, 7320, Tray::MpfHeight, 2404, y += RowHeight);
    AddSizeRow(c, 2405, 7321, Tray::MpfWidth, 2406, y += RowHeight);
    AddRow(c, 2407, 7322, Tray::MpfType, ControlKind::ComboDropList, Wide, y += RowHeight);
    // A 6-unit gap separates the MPF, tray 1, tray 2 and priority blocks.
    y += 6;
    AddRow(c, 2408, 7156, Tray::Tray1Popup, ControlKind::CheckBox, 80, y += RowHeight);
    AddRow(c, 2409, 7324, Tray::Tray1Size, ControlKind::ComboDropList, Wide, y += RowHeight);
    AddSizeRow(c, 2410, 7325, Tray::Tray1Height, 2411, y += RowHeight);
    AddSizeRow(c, 2412, 7326, Tray::Tray1Width, 2413, y += RowHeight);
    AddRow(c, 2414, 7327, Tray::Tray1Type, ControlKind::ComboDropList, Wide, y += RowHeight);
    y += 6;
    AddRow(c, 2415, 7157, Tray::Tray2Popup, ControlKind::CheckBox, 80, y += RowHeight);
    AddRow(c, 2416, 7328, Tray::Tray2Size, ControlKind::ComboDropList, Wide, y += RowHeight);
    AddSizeRow(c, 2417, 7329, Tray::Tray2Height, 2418, y += RowHeight);
    AddSizeRow(c, 2419, 7330, Tray::Tray2Width, 2420, y += RowHeight);
    AddRow(c, 2421, 7331, Tray::Tray2Type, ControlKind::ComboDropList, Wide, y += RowHeight);
    y += 6;
    AddRow(c, 2422, 7333, Tray::Priority, ControlKind::ComboDropList, Wide, y += RowHeight);
    // The bottom buttons start 28 below the priority row's top, which puts them 10 below the group
    // frame.
    y += RowHeight + 12;
    AddApplyButtons(c, PageControl::ApplyCopy, PageControl::RestartCopy, y);
    return {SettingsPageId::TraySettings, PageWidth, y + ButtonsHeight + 4, 0, {}, 9, std::move(c)};
}

ui::DialogTemplate MakeTcpIp() {
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    int y = 12 + ButtonsHeight;
    AddRow(c, TcpIp::ModeLabel, 7337, TcpIp::Mode, ControlKind::ComboDropList, 90, y);
    // TCP/IP rows step by RowHeight + 2 and have no group frame.
    AddRow(c, TcpIp::AddressLabel, 7338, TcpIp::Address, ControlKind::IpAddress, 110, y += RowHeight + 2);
    AddRow(c, TcpIp::MaskLabel, 7339, TcpIp::Mask, ControlKind::IpAddress, 110, y += RowHeight + 2);
    AddRow(c, TcpIp::GatewayLabel, 7340, TcpIp::Gateway, ControlKind::IpAddress, 110, y += RowHeight + 2);
    return {SettingsPageId::TcpIpSettings, PageWidth, y + 24, 0, {}, 9, std::move(c)};
}

} // namespace

const ui::DialogTemplate& TraySettingsTemplate() {
    // Built once on the first call; C++ makes the static's initialisation thread-safe, and the
    // reference stays valid for the rest of the run.
    static const ui::DialogTemplate dialog = MakeTray();
    return dialog;
}

const ui::DialogTemplate& TcpIpSettingsTemplate() {
    static const ui::DialogTemplate dialog = MakeTcpIp();
    return dialog;
}

} // namespace tavo::toolbox
