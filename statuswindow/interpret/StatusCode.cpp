/*
 * Picks the status code for a set of status words by scanning the definition table in row order
 * and returning the first record whose status word has a bit of its mask set. When no record
 * matches, it falls back to 41.
 */
#include "statuswindow/interpret/StatusCode.h"

#include "statuswindow/interpret/PswStatusDefinition.h"

namespace tavo::statuswindow {
namespace {

constexpr std::uint32_t jobWord = 6;
constexpr std::uint32_t userJobBit = 0x4;

// Word numbers outside 1..6 never match, which excludes record 0 (word 0). Only record 5 has word
// 6 with bit 0x4, so it alone depends on userHasJobs.
bool Matches(const PswStatusDefinition& definition, const StatusWords& words, bool userHasJobs) {
    if (definition.word < 1 || definition.word > StatusWordCount)
        return false;
    if ((words[definition.word - 1] & definition.mask) == 0)
        return false;
    return definition.word != jobWord || (definition.mask & userJobBit) == 0 || userHasJobs;
}

} // namespace

int SelectStatusCode(const StatusWords& words, bool userHasJobs) {
    for (const PswStatusDefinition& definition : StatusDefinitionTable()) {
        if (Matches(definition, words, userHasJobs))
            return static_cast<int>(definition.statusCode);
    }
    return NoStatusStatusCode;
}

} // namespace tavo::statuswindow
