#pragma once

#include "ManagerSession.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace qvsrm {

// Ends closed sessions away from the caller's thread. A poll under way (a job list from the print server,
// a USB read) finishes in its own time; the window that closed the session never waits for it.
class SessionReaper {
public:
    SessionReaper() = default;
    // Waits for every retired session to end.
    ~SessionReaper();
    SessionReaper(const SessionReaper&) = delete;
    SessionReaper& operator=(const SessionReaper&) = delete;

    // Stops the session at once (no message is posted after this returns) and ends it later.
    void retire(std::unique_ptr<ManagerSession> session);
    // Returns once every session retired so far has ended.
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<ManagerSession>> retired_;
    bool ending_ = false;
    bool busy_ = false;
    std::thread thread_;
};

} // namespace qvsrm
