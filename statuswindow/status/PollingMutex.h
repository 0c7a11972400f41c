#pragma once

#include <QString>
#include <memory>

namespace tavo::statuswindow {

// The session-wide named lock "QVPSP:PollingMutex" that keeps forced refreshes apart. Like a named mutex it
// belongs to a thread: the thread that holds it may take it again (every window of one host thread may ask
// for its own refresh), while other threads and other processes of the session find it taken. Across
// processes it is a file lock in the user's runtime folder, released by the system if the owner dies.
class PollingMutex {
public:
    PollingMutex() = default;
    ~PollingMutex();
    PollingMutex(const PollingMutex&) = delete;
    PollingMutex& operator=(const PollingMutex&) = delete;

    // In the user's runtime folder; empty when there is none.
    static QString defaultPath();

    // Opens the named lock once; false when its file cannot be opened or is not a private file of this user
    // (a link, another user's file, a file with a second name).
    bool create(const QString& path = defaultPath());
    bool isCreated() const { return shared_ != nullptr; }
    // Without waiting; false when another thread or process holds it.
    bool tryLock();
    void unlock();
    bool isLocked() const { return locked_; }

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool locked_ = false;
};

} // namespace tavo::statuswindow
