#pragma once

#include "platform/ui/Artwork.h"

class QPainter;
class QRect;

namespace tavo::statuswindow {

// Resource ids of the status window's pictures.
namespace ArtId {
inline constexpr int BannerLeft = 10015;   // 220x57, drawn at the banner's left
inline constexpr int BannerFill = 10016;   // 16x57, tiled across the banner
inline constexpr int BannerRight = 10017;  // 654x57, right-aligned
inline constexpr int PrinterBase = 10001;  // 165x75, the printer of the picture
inline constexpr int PrinterTray2 = 10002; // 165x30, the second tray under it
inline constexpr int GaugeBlackFull =
    10111; // 28x44; ..10121 empty; cyan 10131.., magenta 10151.., yellow 10171..
inline constexpr int GaugeUnknown = 10191;
inline constexpr int AppIcon = 20001;
inline constexpr int Warning32 = 20002;
inline constexpr int Question32 = 20003;
inline constexpr int Error32 = 20004;
inline constexpr int OrderOnline = 20005; // 48x48
inline constexpr int OrderByPhone = 20006;
inline constexpr int Recycling = 20007;
inline constexpr int MarkOk = 20008; // 16x16 status marks
inline constexpr int MarkError = 20009;
inline constexpr int MarkWarning = 20010;
inline constexpr int MarkInformation = 20011;
} // namespace ArtId

// The gauge colours in the order of controls 203..206.
enum class GaugeColour { Black, Cyan, Magenta, Yellow };

// The gauge picture for a remaining-life byte: 91-100 the full one, each ten less one step lower, 0 the
// empty one, 101-255 the unknown one.
int tonerGaugeArtId(GaugeColour colour, int level);

// The status window's artwork, drawn as SVG and compiled in. The first call registers the resources.
const ui::ArtworkSet& StatusWindowArtwork();

// The banner strip of the main window and the toner alert: white, the fill tiled across, the right part
// against the right edge and the logo at the left.
void PaintBanner(QPainter& painter, const QRect& rect);

} // namespace tavo::statuswindow
