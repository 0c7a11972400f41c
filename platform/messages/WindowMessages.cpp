#include "platform/messages/WindowMessages.h"

#include "platform/messages/QueueOrder.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <mutex>

namespace tavo::platform {
namespace {

struct HandleTable {
    std::mutex mutex;
    QHash<std::uintptr_t, QPointer<QObject>> targets;
    std::uintptr_t next = 0x1000; // never 0; never reused
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

std::uintptr_t keyOf(void* window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

#ifdef TAVO_QUEUE_ORDER
// Under ThreadSanitizer, marks each event's arrival (QueueOrder.h) before the window's own handler, or
// anything else of ours, reads the event, its type included; posting and arrival are marked in this library.
class ArrivalMark final : public QObject {
public:
    static constexpr const char* Name = "tavo-queue-arrival";
    explicit ArrivalMark(QObject* target) : QObject(target) {
        setObjectName(QLatin1StringView(Name));
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent*) override {
        QueueArrived();
        return false;
    }
};

void markArrivals(QObject* target) {
    if (target->thread() == QThread::currentThread() &&
        !target->findChild<QObject*>(QLatin1StringView(ArrivalMark::Name), Qt::FindDirectChildrenOnly))
        new ArrivalMark(target); // owned by the target
}
#else
void markArrivals(QObject*) {}
#endif

} // namespace

WindowMessageEvent::WindowMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
    : QEvent(EventType), message_(message), wParam_(wParam), lParam_(lParam) {}

// An event dropped with its receiver is destroyed on the receiver's thread without passing the filter.
WindowMessageEvent::~WindowMessageEvent() {
    QueueArrived();
}

void* RegisterWindowHandle(QObject* target) {
    if (!target)
        return nullptr;
    markArrivals(target);
    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    handles.next += 0x10;
    handles.targets.insert(handles.next, target);
    return reinterpret_cast<void*>(handles.next);
}

void UnregisterWindowHandle(void* window) {
    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    handles.targets.remove(keyOf(window));
}

QObject* WindowHandleTarget(void* window) {
    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    return handles.targets.value(keyOf(window)).data();
}

} // namespace tavo::platform

extern "C" int PostWindowMessage(void* window, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    using namespace tavo::platform;
    HandleTable& handles = table();
    // Posting under the lock: the owner unregisters (under the same lock) before it destroys the object, so
    // the object is alive while the event is queued; Qt drops queued events of an object it destroys.
    const std::lock_guard lock(handles.mutex);
    QObject* target = handles.targets.value(keyOf(window)).data();
    if (!target)
        return 0;
    [[maybe_unused]] const auto posting = QueuePosting(target);
    QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
    return 1;
}

extern "C" int IsWindowHandle(void* window) {
    return tavo::platform::WindowHandleTarget(window) ? 1 : 0;
}
