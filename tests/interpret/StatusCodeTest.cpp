// Which status a combination of status words and the user's jobs selects.
#include "statuswindow/interpret/StatusCode.h"

#include "statuswindow/interpret/PswStatusDefinition.h"

#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// One row of the table: the six status words, whether the user has jobs, and the code
// SelectStatusCode must return; name is printed when the row fails.
struct WordsCase {
    const char* name;
    StatusWords words; // words 1..6
    bool userHasJobs;
    int expected;
};

// All 32 bits set, so a row can fill a word or every word at once.
constexpr std::uint32_t all = 0xFFFFFFFFu;

// Rows follow the record order in StatusRecordBytes.h. Example: word 3 = 0x1 | 0x8 gives 32,
// because record 32 (word 3, 0x8) comes before record 39 (word 3, 0x1). Record 5 (word 6, 0x4)
// also needs the user to have a job. Without one, the check goes on to later records, or to the
// fallback 41.
const WordsCase cases[] = {
    {"nothing set", {0, 0, 0, 0, 0, 0}, false, 41},
    {"ready", {0, 0, 0x1, 0, 0, 0}, false, 39},
    {"printing beats ready: it comes first", {0, 0, 0x1 | 0x8, 0, 0, 0}, false, 32},
    {"deleting jobs of the user", {0, 0, 0, 0, 0, 0x4}, true, 5},
    {"deleting without a job of the user falls through to word 3", {0, 0, 0x1, 0, 0, 0x4}, false, 39},
    {"deleting without a job and nothing else", {0, 0, 0, 0, 0, 0x4}, false, 41},
    {"word 6 bit 2 with a job", {0, 0, 0x1, 0, 0, 0x4}, true, 5},
    {"job paused (word 6 bit 1) needs no job", {0, 0, 0, 0, 0, 0x2}, false, 30},
    {"cannot get printer information first", {0, 0x1000 | 0x400, 0, 0, 0, 0}, false, 1},
    {"unsupported printer in word 1", {0x80000, 0, 0, 0, 0, 0}, false, 4},
    {"printer error before cover open", {0, 0x80, 0x8000, 0, 0, 0}, false, 8},
    {"cover open before paper jam", {0, 0, 0x8000 | 0x10000, 0, 0, 0}, false, 9},
    {"no paper", {0, 0, 0x800000, 0, 0, 0}, false, 27},
    {"tray not set", {0, 0, 0x40000000, 0, 0, 0}, false, 26},
    {"toner soon in word 3 bit 1", {0, 0, 0x2, 0, 0, 0}, false, 35},
    {"printer paused in word 4", {0, 0, 0, 0x1, 0, 0}, false, 33},
    {"acquiring information", {0, 0x800, 0, 0, 0, 0}, false, 40},
    {"CTD sensor dirty (non-error record)", {0x100, 0, 0, 0, 0, 0}, false, 37},
    {"all bits of every word: the first record with a word", {all, all, all, all, all, all}, false, 1},
    {"all bits of word 3 only", {0, 0, all, 0, 0, 0}, false, 9},
    {"unknown bits only", {0x1, 0x1, 0x4, 0x4, 0x1, 0x8}, false, 41},
};

// EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
TEST(SelectStatus, PicksTheFirstMatchingRecord) {
    for (const WordsCase& c : cases)
        EXPECT_EQ(SelectStatusCode(c.words, c.userHasJobs), c.expected) << c.name;
}

// No two records test the same bit, so each record's own bits select it; record 0 and record 41 have none.
TEST(SelectStatus, EachRecordsOwnBitsSelectIt) {
    // Records 0 and 41 have mask 0 and are skipped. The rule in the comment above means each other
    // record sees no competing bit.
    for (const PswStatusDefinition& definition : StatusDefinitionTable()) {
        if (definition.mask == 0)
            continue;
        // Words are numbered 1..6; a 0 here would index before the array.
        ASSERT_GE(definition.word, 1u);
        StatusWords words{};
        words[definition.word - 1] = definition.mask;
        // userHasJobs is true so that record 5, which needs a job of the user, can be chosen by
        // its bit alone.
        EXPECT_EQ(SelectStatusCode(words, true), static_cast<int>(definition.statusCode));
    }
}

} // namespace
} // namespace tavo::statuswindow
