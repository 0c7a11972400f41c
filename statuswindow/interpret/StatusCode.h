#pragma once

#include "statuswindow/interpret/StatusItems.h"

namespace tavo::statuswindow {

// The first record (0..41) whose status word has a bit of its mask set; 41 when none has. A word-6 mask with
// bit 2 (deleting jobs) counts only while the user has a job in a queue.
int SelectStatusCode(const StatusWords& words, bool userHasJobs);

} // namespace tavo::statuswindow
