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
        300,
        332,
        0,
        {},
        9,
        {
            {Id::Banner, ControlKind::Picture, 0, 0, 0, 300, 30, St::FixedSize | St::NoTabStop},
            {Id::Intro, ControlKind::Static, 7865, 7, 36, 286, 10},
            {Id::Caution, ControlKind::Static, 7866, 7, 49, 286, 18, St::Bold},
            {Id::ConnectionType, ControlKind::Static, 7867, 7, 71, 286, 10},
            {Id::NetworkIcon, ControlKind::Icon, 0, 10, 85, 26, 26, St::FixedSize | St::NoTabStop},
            {Id::NetworkConnection, ControlKind::RadioButton, 7868, 42, 86, 200, 10, St::None,
             ConnectionGroup},
            {Id::FoundNetworkPrinters, ControlKind::RadioButton, 7869, 54, 100, 200, 10, St::None,
             NetworkChoiceGroup},
            {Id::NetworkList, ControlKind::ListView, 0, 66, 113, 227, 64},
            {Id::Refresh, ControlKind::PushButton, 7873, 243, 181, 50, 14},
            {Id::TypedAddressChoice, ControlKind::RadioButton, 7874, 54, 184, 185, 10, St::None,
             NetworkChoiceGroup},
            {Id::AddressEdit, ControlKind::Edit, 0, 66, 198, 227, 12},
            {Id::UsbIcon, ControlKind::Icon, 0, 10, 219, 26, 26, St::FixedSize | St::NoTabStop},
            {Id::UsbConnection, ControlKind::RadioButton, 7875, 42, 220, 200, 10, St::None, ConnectionGroup},
            {Id::UsbListLabel, ControlKind::Static, 7876, 54, 234, 200, 10},
            {Id::UsbList, ControlKind::ListView, 0, 66, 246, 227, 42},
            {Id::Search, ControlKind::PushButton, 7879, 243, 292, 50, 14},
            {Id::Ok, ControlKind::DefaultButton, 7000, 135, 312, 50, 14},
            {Id::Close, ControlKind::PushButton, 7880, 189, 312, 50, 14},
            {Id::Help, ControlKind::PushButton, 7881, 243, 312, 50, 14},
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
