/*
 * Carries private window messages as one Qt event type, registered on first use.
 */
#include "toolbox/ui/shell/WindowMessage.h"

#include <utility>

namespace tavo::toolbox {

QEvent::Type WindowMessageEvent::EventType() {
    // The static is initialised once, so every event shares this id and receivers compare type()
    // with EventType().
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowMessageEvent::WindowMessageEvent(int message, quintptr wParam, qintptr lParam, QString text)
    : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam), text_(std::move(text)) {}

} // namespace tavo::toolbox
