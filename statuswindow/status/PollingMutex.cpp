#include "statuswindow/status/PollingMutex.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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

// The named objects of the process, as the system keeps named mutexes; entries die with their last user.
std::shared_ptr<PollingMutex::Shared> openNamed(const QString& path) {
    static std::mutex registryMutex;
    static QHash<QString, std::weak_ptr<PollingMutex::Shared>> registry;
    const std::lock_guard lock(registryMutex);
    if (auto existing = registry.value(path).lock())
        return existing;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/QVPSP-PollingMutex-%1.lock").arg(::getuid());
}

bool PollingMutex::create(const QString& path) {
    if (!shared_)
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
