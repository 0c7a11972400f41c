#pragma once

#include "toolbox/pages/settings/CustomSize.h"
#include "toolbox/settings/SettingsModel.h"

#include <QStringView>
#include <span>

// The Tray Settings page's settings (template 119): the MPF, tray 1 and tray 2 paper sizes, types, custom
// sizes and pop-ups, the MPF mode and the tray priority. Declared as rows in the order of the write job; the
// custom sizes, the direction lines and the priority are the page's own lines. No widgets.
namespace tavo::toolbox::tray_settings {

namespace Control {
inline constexpr int MpfMode = 2423;
inline constexpr int MpfSize = 2424;
inline constexpr int MpfHeight = 2425;
inline constexpr int MpfWidth = 2426;
inline constexpr int MpfType = 2427;
inline constexpr int Tray1Size = 2428;
inline constexpr int Tray1Height = 2429;
inline constexpr int Tray1Width = 2430;
inline constexpr int Tray1Type = 2431;
inline constexpr int Tray2Size = 2432;
inline constexpr int Tray2Height = 2433;
inline constexpr int Tray2Width = 2434;
inline constexpr int MpfPopup = 2435;
inline constexpr int Tray1Popup = 2436;
inline constexpr int Group = 2437;
inline constexpr int Tray2Type = 2438;
inline constexpr int Tray2Popup = 2443;
inline constexpr int Priority = 2447;
} // namespace Control

inline constexpr QStringView LengthUnitRow = u"IWALENGTHUNIT";
inline constexpr QStringView MpfSizeRow = u"INSMHSIZE";
inline constexpr QStringView MpfModeRow = u"IWAMODE_MPFFEED";
inline constexpr QStringView Tray1SizeRow = u"INTRAY1SIZE";
inline constexpr QStringView Tray2SizeRow = u"INTRAY2SIZE";
inline constexpr QStringView PriorityRow = u"IWATRAYPRIORITY";
inline constexpr QStringView Priority1Row = u"PRIORITY1";
inline constexpr QStringView Priority2Row = u"PRIORITY2";
inline constexpr QStringView Priority3Row = u"PRIORITY3";
inline constexpr QStringView CustomSizeKeyword = u"UNIVERSAL";
inline constexpr QStringView PanelSpecified = u"OFF"; // MPF mode: size and type from the panel

const SettingsDeclaration& Declaration();

// One custom-size combo: its row, control, range and the size row it belongs to.
struct CustomSizeControl {
    QStringView row;
    int controlId;
    CustomSizeRange range;
    QStringView sizeRow;
};
std::span<const CustomSizeControl> CustomSizeControls();

// The unit the page shows and writes custom sizes in, from the stored IWALENGTHUNIT.
LengthUnit UnitOf(const SettingValues& values);

// Whether a size keyword is "Custom Size".
bool IsCustomSize(QStringView sizeKeyword);

// The printer's current priority order as a keyword of the priority choices for this printer.
QString CurrentPriorityKeyword(const SettingValues& values, const PrinterFacts& facts);

// The page's own lines: a custom size (only while its tray's size is "Custom Size", written in 1/600 inch
// when the user changed it or a write failed), a tray's direction right after its size line (the value as
// read), and the priority (only the difference decides, and only once the user picked an order).
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values);

} // namespace tavo::toolbox::tray_settings
