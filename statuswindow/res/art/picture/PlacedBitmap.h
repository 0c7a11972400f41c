#pragma once

#include <cstdint>

namespace tavo::statuswindow {

// A bitmap of the printer picture at its place: what the picture logic chooses and the artwork paints.
struct PlacedBitmap {
    std::uint16_t bitmapId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const PlacedBitmap&, const PlacedBitmap&) = default;
};

} // namespace tavo::statuswindow
