#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>

// Window messages across libraries: a library that has only a window handle (the status manager, posting
// change notifications to a status window) reaches the window's object through Qt's event queue.
//
// A handle is an opaque number handed out once per registered object and never reused, so a handle that
// outlives its window simply fails to post. The table of live handles lives in this one shared library, so
// every library of the process that posts or receives sees the same table.

extern "C" {

// Queues the message for the window's thread. Callable from any thread. Returns 1 when queued, 0 when the
// handle names no live window (null, stale or never handed out).
__attribute__((visibility("default"))) int PostWindowMessage(void* window, std::uint32_t message,
                                                             std::uintptr_t wParam, std::intptr_t lParam);

// 1 while the handle names a live window, else 0.
__attribute__((visibility("default"))) int IsWindowHandle(void* window);
}

namespace tavo::platform {

// The event a posted window message becomes on the receiving object.
class __attribute__((visibility("default"))) WindowMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 0x3A7);

    WindowMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    ~WindowMessageEvent() override;

    std::uint32_t message() const { return message_; }
    std::uintptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }

private:
    std::uint32_t message_;
    std::uintptr_t wParam_;
    std::intptr_t lParam_;
};

// Hands out a new handle for the object. The object's thread receives the messages as WindowMessageEvent.
__attribute__((visibility("default"))) void* RegisterWindowHandle(QObject* target);
// Ends the handle; later posts to it fail. Call before the object is destroyed.
__attribute__((visibility("default"))) void UnregisterWindowHandle(void* window);
// The object of a live handle, or null. Use on the object's own thread only.
__attribute__((visibility("default"))) QObject* WindowHandleTarget(void* window);

} // namespace tavo::platform
