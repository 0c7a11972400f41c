#include "toolbox/app/select/SelectPrinterTemplates.h"

namespace tavo::toolbox {

namespace {

using ui::ControlKind;
namespace St = ui::Style;
namespace Id = SelectControl;

// Radio groups: the connection kind, and the way a network printer is chosen.
constexpr int ConnectionGroup = 1;
constexpr int NetworkChoiceGroup = 2;

} // namespace

const ui::DialogTemplate& SelectPrinterTemplate() {
    // The banner spans the top; below it the introduction, then the network group (icon, radio, found list
    // with Refresh, typed address) and the USB group (icon, radio, found list with Search), then the buttons.
    static const ui::DialogTemplate dialog{
        131,
        316,
        332,
        0,
        {},
        9,
        {
            {Id::Banner, ControlKind::Picture, 0, 0, 0, 316, 30, St::FixedSize | St::NoTabStop},
            {Id::Intro, ControlKind::Static, 7865, 7, 36, 302, 10},
            {Id::Caution, ControlKind::Static, 7866, 7, 49, 302, 18, St::Bold},
            {Id::ConnectionType, ControlKind::Static, 7867, 7, 71, 302, 10},
            {Id::NetworkIcon, ControlKind::Icon, 0, 7, 85, 26, 26, St::FixedSize | St::NoTabStop},
            {Id::NetworkConnection, ControlKind::RadioButton, 7868, 38, 86, 200, 10, St::None,
             ConnectionGroup},
            {Id::FoundNetworkPrinters, ControlKind::RadioButton, 7869, 48, 100, 200, 10, St::None,
             NetworkChoiceGroup},
            {Id::NetworkList, ControlKind::ListView, 0, 48, 113, 261, 64},
            {Id::Refresh, ControlKind::PushButton, 7873, 259, 181, 50, 14},
            {Id::TypedAddressChoice, ControlKind::RadioButton, 7874, 48, 184, 205, 10, St::None,
             NetworkChoiceGroup},
            {Id::AddressEdit, ControlKind::Edit, 0, 48, 198, 261, 12},
            {Id::UsbIcon, ControlKind::Icon, 0, 7, 219, 26, 26, St::FixedSize | St::NoTabStop},
            {Id::UsbConnection, ControlKind::RadioButton, 7875, 38, 220, 200, 10, St::None, ConnectionGroup},
            {Id::UsbListLabel, ControlKind::Static, 7876, 48, 234, 200, 10},
            {Id::UsbList, ControlKind::ListView, 0, 48, 246, 261, 42},
            {Id::Search, ControlKind::PushButton, 7879, 259, 292, 50, 14},
            {Id::Ok, ControlKind::DefaultButton, 7000, 151, 312, 50, 14},
            {Id::Close, ControlKind::PushButton, 7880, 205, 312, 50, 14},
            {Id::Help, ControlKind::PushButton, 7881, 259, 312, 50, 14},
        }};
    return dialog;
}

const ui::DialogTemplate& SearchingTemplate() {
    static const ui::DialogTemplate dialog{
        133,
        186,
        40,
        SelectText::ToolBox,
        {},
        9,
        {
            {Id::SearchingText, ControlKind::Static, 7882, 7, 15, 172, 10, St::AlignCenter},
        }};
    return dialog;
}

} // namespace tavo::toolbox
