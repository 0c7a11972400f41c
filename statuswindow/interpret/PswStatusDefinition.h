#pragma once

// The status definition table: one record per status code the window can show. The host reads it through
// GetPSWStatusTable, so the records are the exported types, laid out as a 64-bit little-endian host expects.

#include "platform/abi/WKP8RSZ.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavo::statuswindow {

inline constexpr std::uint32_t NoRemedyId = 1000;

using ErrorCodeRecord = ::PswErrorCodeRecord;
using PswStatusDefinition = ::PswStatusDefinition;

// Which printer configurations an overlay belongs to: (trays, MPF, options); (0, 0, 0) ends a list.
struct OverlayConfiguration {
    std::int32_t trays;
    std::int32_t mpf;
    std::int32_t options;
};

inline constexpr std::size_t MaxOverlayConfigurations = 5; // the last one is always the (0, 0, 0) end

// A bitmap drawn over the printer picture at (x, y) when the configuration matches one of its triples. A
// record's overlays pointer addresses an array of these.
struct PictureOverlay {
    std::uint16_t bitmapId;
    std::int32_t x;
    std::int32_t y;
    OverlayConfiguration configurations[MaxOverlayConfigurations];
};

static_assert(sizeof(void*) == 8, "the exported table has the layout of a 64-bit host");
static_assert(offsetof(PswStatusDefinition, statusCode) == 0);
static_assert(offsetof(PswStatusDefinition, reserved1) == 20);
static_assert(offsetof(PswStatusDefinition, reserved2) == 36);
static_assert(sizeof(PictureOverlay) == 72);

inline constexpr std::size_t StatusCodeCount = PSW_STATUS_COUNT;
inline constexpr int NoStatusStatusCode = 41; // "Cannot get printer status."

// The 42 records, constant for the life of the process.
std::span<const PswStatusDefinition, StatusCodeCount> StatusDefinitionTable();

// The records of one error-code table up to and including its end record; empty for a record without one.
std::span<const ErrorCodeRecord> ErrorCodeTable(const PswStatusDefinition& definition);

// The overlays a record names for the printer picture when no more specific list applies.
std::span<const PictureOverlay> StatusOverlays(const PswStatusDefinition& definition);

// The lists the records point at: B for the printer error (code 8), A for the others that have overlays.
std::span<const PictureOverlay> StatusOverlayListA();
std::span<const PictureOverlay> StatusOverlayListB();

} // namespace tavo::statuswindow
