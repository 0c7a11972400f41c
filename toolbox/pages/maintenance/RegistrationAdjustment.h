#pragma once

#include <QString>
#include <array>

// The manual colour registration offsets of the Service Tools page and the two printer lines that carry them.
namespace tavo::toolbox::registration {

// The nine offsets in the order of the lines: left yellow, magenta, cyan; right yellow, magenta, cyan (the
// lateral line); process yellow, magenta, cyan (the process line).
inline constexpr int OffsetCount = 9;
inline constexpr int LateralCount = 6;
using Keywords = std::array<QString, OffsetCount>;

// The parameter name of each offset in its line: ADJLY ... ADJRC, ADJY, ADJM, ADJC.
const std::array<const char16_t*, OffsetCount>& ParameterNames();

// A step of -9 ... +9 as the printer takes it: a two's-complement byte, "0x" and two upper-case hexadecimal
// digits (-9 gives "0xF7", +2 "0x02"). Empty outside -128 ... 127.
QString StepKeyword(int step);

// The job lines for the offsets' keywords (an empty keyword stands for no selection and counts as "0x00"):
// when any offset differs from "0x00", the lateral line with all six lateral offsets and then the process
// line with all three process offsets; otherwise an empty text. A keyword that is not a two's-complement byte
// ("0x" and two hexadecimal digits) gives an empty text as well: nothing half right goes to the printer.
QString BuildCommands(const Keywords& keywords);

} // namespace tavo::toolbox::registration
