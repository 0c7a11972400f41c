#pragma once

#include "platform/ui/DialogTemplate.h"

namespace tavo::toolbox {

// Control ids of the selection window (dialog 131) and the searching dialog (dialog 133).
namespace SelectControl {
inline constexpr int Ok = 1;
inline constexpr int Close = 2;
inline constexpr int NetworkConnection = 800;
inline constexpr int UsbConnection = 801;
inline constexpr int FoundNetworkPrinters = 802;
inline constexpr int TypedAddressChoice = 803;
inline constexpr int NetworkList = 804;
inline constexpr int Refresh = 805;
inline constexpr int AddressEdit = 806;
inline constexpr int UsbListLabel = 807;
inline constexpr int UsbList = 808;
inline constexpr int Search = 809;
inline constexpr int Help = 812;
inline constexpr int Intro = 814;
inline constexpr int Caution = 816;
inline constexpr int NetworkIcon = 817;
inline constexpr int UsbIcon = 818;
inline constexpr int ConnectionType = 819;
inline constexpr int Banner = 821;
inline constexpr int SearchingText = 900;
} // namespace SelectControl

// Texts of the two windows.
namespace SelectText {
inline constexpr int ToolBox = 7824;
inline constexpr int CannotFindFile = 7836;
inline constexpr int PrinterName = 7870;
inline constexpr int Port = 7871;
inline constexpr int AddressToUse = 7872;
inline constexpr int SerialNumber = 7877;
inline constexpr int PrinterModel = 7878;
inline constexpr int PrinterNotFound = 7886;
inline constexpr int UsbPrinterInUse = 8039;
} // namespace SelectText

// The windows' templates in dialog units.
const ui::DialogTemplate& SelectPrinterTemplate();
const ui::DialogTemplate& SearchingTemplate();

} // namespace tavo::toolbox
