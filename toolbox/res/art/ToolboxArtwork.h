#pragma once

#include "platform/ui/Artwork.h"

namespace tavo::toolbox {

// Resource ids of the Tool Box's pictures.
namespace ArtId {
inline constexpr int AppIconSmall = 151;   // icon left of a page's title (16, 32, 256)
inline constexpr int HelpIcon = 152;       // 16x16, left of the "Help" link
inline constexpr int AppIcon = 153;        // the program's icon (16, 32, 256)
inline constexpr int BandLeft = 154;       // 700x30, band under the header
inline constexpr int BandRight = 155;      // 700x30, right end of the band
inline constexpr int PrinterPicture = 156; // 106x100, the printer in the navigation pane
inline constexpr int NetworkIcon = 158;    // 48x48, network connection
inline constexpr int UsbIcon = 159;        // 48x48, USB connection
inline constexpr int HeaderLeft = 160;     // 110x57, header, left-aligned
inline constexpr int HeaderFill = 161;     // 1300x57, header background
inline constexpr int HeaderRight = 162;    // 654x57, header, right-aligned
} // namespace ArtId

// The Tool Box's artwork, drawn as SVG and compiled in. The first call registers the resources.
const ui::ArtworkSet& ToolboxArtwork();

} // namespace tavo::toolbox
