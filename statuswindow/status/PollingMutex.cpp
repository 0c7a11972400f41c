#include "statuswindow/status/PollingMutex.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavo::statuswindow {

// One per lock name and process: the open lock file and which thread holds it how often.
struct PollingMutex::Shared {
    std::mutex mutex;
    int fd = -1;
    std::thread::id owner;
    int count = 0;
    ~Shared() {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

// Opens the lock file without following a link, and only when it is a plain file of this user that no other
// name points at; it is then made private (0600). A file someone else planted is refused, not used.
int openLockFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1 || ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The named objects of the process, as the system keeps named mutexes; entries die with their last user.
std::shared_ptr<PollingMutex::Shared> openNamed(const QString& path) {
    static std::mutex registryMutex;
    static QHash<QString, std::weak_ptr<PollingMutex::Shared>> registry;
    const std::lock_guard lock(registryMutex);
    if (auto existing = registry.value(path).lock())
        return existing;
    const int fd = openLockFile(path);
    if (fd < 0)
        return nullptr;
    auto shared = std::make_shared<PollingMutex::Shared>();
    shared->fd = fd;
    registry.insert(path, shared);
    return shared;
}

} // namespace

PollingMutex::~PollingMutex() {
    unlock();
}

QString PollingMutex::defaultPath() {
    // Qt makes the runtime folder private to the user (0700) when the session has none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/QVPSP-PollingMutex-%1.lock").arg(::getuid());
}

bool PollingMutex::create(const QString& path) {
    if (!shared_ && !path.isEmpty())
        shared_ = openNamed(path);
    return shared_ != nullptr;
}

bool PollingMutex::tryLock() {
    if (!shared_)
        return false;
    if (locked_)
        return true;
    const std::lock_guard lock(shared_->mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (shared_->count > 0 && shared_->owner != self)
        return false;
    if (shared_->count == 0) {
        if (::flock(shared_->fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        shared_->owner = self;
    }
    ++shared_->count;
    locked_ = true;
    return true;
}

void PollingMutex::unlock() {
    if (!shared_ || !locked_)
        return;
    const std::lock_guard lock(shared_->mutex);
    locked_ = false;
    if (--shared_->count == 0) {
        ::flock(shared_->fd, LOCK_UN);
        shared_->owner = {};
    }
}

} // namespace tavo::statuswindow
