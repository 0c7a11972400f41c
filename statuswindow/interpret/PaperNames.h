#pragma once

#include <cstdint>

namespace tavo::statuswindow {

inline constexpr int UnknownTextId = 1201; // "Unknown"

// The string id naming a paper size code of the printer driver, the rotated name when bits 0..1 of the
// orientation byte are 2; 0 for a code the table does not have.
int PaperSizeNameId(std::uint32_t sizeCode, std::uint8_t orientation);

// The string id naming a paper type code; 0 for a code the table does not have. Some ids have no text.
int PaperTypeNameId(std::uint32_t typeCode);

} // namespace tavo::statuswindow
