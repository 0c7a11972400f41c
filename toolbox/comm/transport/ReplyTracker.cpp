/*
 * Keeps the state of the reply being read under one mutex, so a send from one thread and a read on
 * another see a consistent view. Sends add expectations and clear the deadline. BeginRead starts
 * the deadline and takes a snapshot, and EndRead uses up the expectations and stores the leftover.
 */
#include "toolbox/comm/transport/ReplyTracker.h"

#include "toolbox/comm/pjl/ReplyCompletion.h"
#include "toolbox/comm/transport/TransportLimits.h"

namespace tavo::toolbox {

void ReplyTracker::CommandSent(const QString& command) {
    if (command.isEmpty())
        return;
    const QStringList queries = ReplyCompletion::ExpectedEchoLines(command);
    const std::lock_guard lock(mutex_);
    expected_ += queries;
    deadlineRunning_ = false;
    givenUp_ = false;
}

void ReplyTracker::RawSent() {
    const std::lock_guard lock(mutex_);
    deadlineRunning_ = false;
    givenUp_ = false;
}

ReplyTracker::Read ReplyTracker::BeginRead() {
    const std::lock_guard lock(mutex_);
    if (!deadlineRunning_) {
        // Only a send clears deadlineRunning_, so later reads of the same reply keep this
        // deadline: with 30 s, a read 10 s in has 20 s left.
        deadline_ = Clock::now() + TransportLimits::ReplyDeadline();
        deadlineRunning_ = true;
    }
    if (!givenUp_ && Clock::now() >= deadline_)
        givenUp_ = true;
    Read read;
    read.givenUp = givenUp_;
    read.expected = expected_;
    read.deadline = deadline_;
    // The leftover is handed out only once, so it never feeds two reads.
    read.leftover = std::exchange(leftover_, QString());
    return read;
}

void ReplyTracker::EndRead(bool gotData, const QString& rest) {
    const std::lock_guard lock(mutex_);
    if (gotData)
        expected_.clear();
    leftover_ = rest;
}

void ReplyTracker::GiveUp() {
    const std::lock_guard lock(mutex_);
    givenUp_ = true;
}

bool ReplyTracker::GivenUp() const {
    const std::lock_guard lock(mutex_);
    return givenUp_;
}

void ReplyTracker::Reset() {
    const std::lock_guard lock(mutex_);
    expected_.clear();
    deadlineRunning_ = false;
    givenUp_ = false;
    leftover_.clear();
}

} // namespace tavo::toolbox
