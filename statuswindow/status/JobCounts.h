#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavo::statuswindow {

struct JobCounter {
    std::uint32_t value = 0;
    std::uint32_t previous = 0;
};

// The job counters of one window, each with its previous value.
struct JobCounts {
    JobCounter userPrinter;
    JobCounter userSpooler;
    JobCounter allPrinter;
    JobCounter allSpooler;
    JobCounter otherPrinter;
    JobCounter otherSpooler;
    JobCounter userBoth;
    JobCounter allBoth;

    void rememberPrevious();
    // Other users' per queue, the user's in both queues, all in both queues.
    void recomputeTotals();
};

struct QueueCount {
    std::uint32_t user = 0;
    std::uint32_t all = 0;
};

// Counts a queue value (a 32-bit count, then 580-byte job records with the owner's name, UTF-16, at offset
// 512). The user's jobs are those whose owner equals userName ignoring case. Records that the value does not
// hold are not counted, and an owner name without terminator ends at its record's end.
QueueCount countJobs(const std::vector<std::uint8_t>& queue, std::u16string_view userName);

// The pop-up suppression bits after a queue change: all of them once no job is left, the own-jobs bit (0)
// once the user has none.
std::uint32_t SuppressionAfterQueueChange(std::uint32_t suppression, std::uint32_t userTotal,
                                          std::uint32_t allTotal);

} // namespace tavo::statuswindow
