/*
 * Keeps one window's job counters and counts jobs in a raw queue value. rememberPrevious runs
 * before new values are stored, so each counter's previous holds the last round's value.
 * recomputeTotals then derives the other-users and both-queue totals from the four stored counts.
 */
#include "statuswindow/status/JobCounts.h"

#include "statuswindow/status/StatusItemTable.h"

#include <QString>
#include <algorithm>

namespace tavo::statuswindow {

void JobCounts::rememberPrevious() {
    for (JobCounter* counter : {&userPrinter, &userSpooler, &allPrinter, &allSpooler, &otherPrinter,
                                &otherSpooler, &userBoth, &allBoth})
        counter->previous = counter->value;
}

void JobCounts::recomputeTotals() {
    // The min keeps the subtraction from wrapping: with 5 of the user's jobs but only 3 in all,
    // others is 0 rather than a huge unsigned number.
    otherPrinter.value = allPrinter.value - std::min(userPrinter.value, allPrinter.value);
    otherSpooler.value = allSpooler.value - std::min(userSpooler.value, allSpooler.value);
    userBoth.value = userPrinter.value + userSpooler.value;
    allBoth.value = allPrinter.value + allSpooler.value;
}

QueueCount countJobs(const std::vector<std::uint8_t>& queue, std::u16string_view userName) {
    const std::uint32_t declared = readDword(queue, 0);
    // A value shorter than its 4-byte count holds no record, and a trailing partial record is
    // dropped by the integer division, so a count larger than the data cannot read past it.
    const std::size_t held = queue.size() < 4 ? 0 : (queue.size() - 4) / JobRecordSize;
    const std::size_t records = std::min<std::size_t>(declared, held);
    const QString user = QString::fromUtf16(userName.data(), static_cast<qsizetype>(userName.size()));
    QueueCount count;
    count.all = static_cast<std::uint32_t>(records);
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t recordStart = 4 + i * JobRecordSize;
        const std::u16string owner =
            readWideText(queue, recordStart + JobOwnerOffset, JobRecordSize - JobOwnerOffset);
        const QString ownerText = QString::fromUtf16(owner.data(), static_cast<qsizetype>(owner.size()));
        // An empty user name matches no owner, so user stays 0 while all still counts every
        // record.
        if (!user.isEmpty() && ownerText.compare(user, Qt::CaseInsensitive) == 0)
            ++count.user;
    }
    return count;
}

std::uint32_t SuppressionAfterQueueChange(std::uint32_t suppression, std::uint32_t userTotal,
                                          std::uint32_t allTotal) {
    if (allTotal == 0)
        return 0;
    return userTotal == 0 ? suppression & ~std::uint32_t{1} : suppression;
}

} // namespace tavo::statuswindow
