/*
 * Queues stopped sessions and destroys them one at a time on a worker thread that the first retire
 * starts; mutex_ guards the queue and both flags.
 */
#include "SessionReaper.h"

namespace qvsrm {

SessionReaper::~SessionReaper() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so run's wait sees it; run still drains the queue first, so the join
        // waits for every session.
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SessionReaper::retire(std::unique_ptr<ManagerSession> session) {
    if (!session)
        return;
    session->stop();
    {
        const std::lock_guard lock(mutex_);
        retired_.push_back(std::move(session));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void SessionReaper::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return retired_.empty() && !busy_; });
}

void SessionReaper::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !retired_.empty(); });
        if (retired_.empty())
            return; // ending, nothing left to wait for
        std::unique_ptr<ManagerSession> session = std::move(retired_.front());
        retired_.pop_front();
        // Covers the session taken off the queue, so waitUntilIdle cannot return while it is still
        // ending.
        busy_ = true;
        lock.unlock();
        session.reset(); // joins the poll thread
        lock.lock();
        busy_ = false;
        if (retired_.empty())
            idle_.notify_all();
    }
}

} // namespace qvsrm
