#pragma once

// What the printer picture shows: the printer's configuration, and for a status the bitmaps to draw over the
// base drawing and where. No widgets: the picture pane paints the list this computes.

#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/interpret/StatusItems.h"
#include "statuswindow/res/art/picture/PlacedBitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavo::statuswindow {

inline constexpr int PictureWidth = 225;
inline constexpr int PictureHeight = 160;
inline constexpr std::uint16_t PictureBaseBitmap = 10200;

// (trays, MPF, options) as the overlays' configuration triples name it.
struct PictureConfiguration {
    std::int32_t trays = 0;
    std::int32_t mpf = 0;
    std::int32_t options = 0;

    friend bool operator==(const PictureConfiguration&, const PictureConfiguration&) = default;
};

// One record of PrinterOptConfig.
struct OptionRecord {
    std::uint16_t id = 0;
    std::uint16_t value = 0;
};

inline constexpr std::size_t OptionRecordSize = 4;

// The records the buffer really holds: a count larger than the bytes that follow it is cut to them.
std::vector<OptionRecord> DecodeOptionList(ItemBytes printerOptConfig);

PictureConfiguration ComputePictureConfiguration(std::span<const TrayRecord> trays,
                                                 std::span<const OptionRecord> options);
// What the picture draws with: anything it has no drawing for becomes the fullest printer (2, 1, 1).
PictureConfiguration NormalisePictureConfiguration(PictureConfiguration configuration);
bool OverlayMatches(const PictureOverlay& overlay, PictureConfiguration configuration);

// Per-colour capacity options for ordering: 2 or 4 (6 when both are set), byte 0 Yellow .. 3 Black.
ColourBytes ComputeCapacityOptions(std::span<const OptionRecord> options);

// The items the picture reads besides the status code.
struct PictureItems {
    std::uint32_t coverOpen = 0;      // ErrCoverOpen
    std::uint32_t paperJam = 0;       // ErrPaperJam
    std::uint32_t jamZone = 0;        // ErrJamZone
    std::uint16_t paperTray = 0;      // the tray of ErrNoPaper2
    std::uint32_t currentFeeder = 0;  // CurrentFeeder; 0 when it could not be read
    std::vector<TrayRecord> trays;    // PrinterBinConfig
    ColourBytes tonerStates{};        // ErrSupplies
    ColourBytes drumStates{};         // ErrSupplies2
    std::uint32_t periodicChange = 0; // ErrPeriodicChange
    std::uint8_t wasteToner = 0;      // byte 0 of ErrConsumables
};

// Which part the consumable statuses (11, 12, 13, 16, 17, 35, 36) point at: 1 several toners, 2 several
// drums, 3 and 4 the periodic parts, 5 the waste toner box, 8..11 one toner (Yellow..Black), 12..15 one drum,
// 16 several kinds. 0 for any other status code.
int ConsumableSelector(int statusCode, const PictureItems& items);

// Everything drawn for a status, in drawing order, starting with the base drawing at (0, 0). The
// configuration is the normalised one the caller stores back.
std::vector<PlacedBitmap> ComposePicture(int statusCode, const PictureItems& items,
                                         PictureConfiguration configuration);

} // namespace tavo::statuswindow
