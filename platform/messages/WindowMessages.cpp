#include "platform/messages/WindowMessages.h"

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

} // namespace

WindowMessageEvent::WindowMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
    : QEvent(EventType), message_(message), wParam_(wParam), lParam_(lParam) {}

WindowMessageEvent::~WindowMessageEvent() = default;

void* RegisterWindowHandle(QObject* target) {
    if (!target)
        return nullptr;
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
    QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
    return 1;
}

extern "C" int IsWindowHandle(void* window) {
    return tavo::platform::WindowHandleTarget(window) ? 1 : 0;
}
