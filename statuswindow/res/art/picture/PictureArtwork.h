#pragma once

// The printer picture's drawings by resource id, and the painting of a composed picture.

#include "platform/ui/Artwork.h"
#include "statuswindow/res/art/picture/PlacedBitmap.h"

#include <vector>

class QPainter;

namespace tavo::statuswindow {

// The picture's own set: the room (10200), the printer and its second tray (10001, 10002) drawn to the
// highlight places, and every highlight. The first call registers the resources.
const ui::ArtworkSet& PictureArtwork();

// Draws the bitmaps in order at their places, from the painter's origin. Returns the ids it could not draw.
std::vector<std::uint16_t> PaintPrinterPicture(QPainter& painter, const std::vector<PlacedBitmap>& bitmaps);

} // namespace tavo::statuswindow
