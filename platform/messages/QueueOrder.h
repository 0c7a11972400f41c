#pragma once

#include <QObject>
#include <QThread>
#include <array>
#include <functional>
#include <mutex>

// Qt's event queue orders an event's handling after its posting, but Debian's Qt is not built with
// ThreadSanitizer, which therefore sees neither Qt's queue lock nor its reference counts and reports what the
// poster wrote and the receiver reads as a race. Under that checker only, the posting and the handling (or
// the disposal, when the event is dropped) also take a lock of ours that it does see, one per receiving
// thread as Qt's own queue lock is, so it learns the ordering the queue gives and hardly more. Recursive,
// because a poster may dispose of its moved-from copies while it holds it. In every other build this is
// empty.
//
// Each shared library has its own set of locks (inline functions are hidden per library), so the posting
// and the arrival of one event must be marked in the same library.

#if defined(__SANITIZE_THREAD__)
#define TAVO_QUEUE_ORDER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVO_QUEUE_ORDER 1
#endif
#endif

namespace tavo::platform {

#ifdef TAVO_QUEUE_ORDER
// A fixed set (threads that share a slot share a lock), so that finding a thread's lock takes no lock.
inline std::recursive_mutex& QueueLock(const QThread* thread) {
    static std::array<std::recursive_mutex, 16> locks;
    return locks[std::hash<const QThread*>{}(thread) % locks.size()];
}
// Held while the event is posted.
inline std::unique_lock<std::recursive_mutex> QueuePosting(const QObject* receiver) {
    return std::unique_lock(QueueLock(receiver->thread()));
}
// On the thread that handles or drops the event, before it reads what was posted.
inline void QueueArrived() {
    const std::lock_guard lock(QueueLock(QThread::currentThread()));
}
#else
inline int QueuePosting(const QObject*) {
    return 0;
}
inline void QueueArrived() {}
#endif

} // namespace tavo::platform
