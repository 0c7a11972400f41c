#include "toolbox/app/KeyboardFilter.h"

#include "toolbox/app/WindowMessage.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavo::toolbox {

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::Shortcut;
    if (!isKey || target_ == nullptr || !watched->isWidgetType()) {
        return false;
    }
    auto* receiver = static_cast<QWidget*>(watched);
    if (!IsUnderTarget(receiver)) {
        return false;
    }
    const quint64 timestamp =
        event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->timestamp() : 0;
    const bool repeated = IsPropagationOfLast(receiver, event) && timestamp == lastTimestamp_;
    lastEvent_ = event;
    lastReceiver_ = receiver;
    lastTimestamp_ = timestamp;
    if (!repeated) {
        QCoreApplication::postEvent(target_, new WindowMessageEvent(WmKeyboardActivity, KeyboardActivityParam, 0));
    }
    return false;
}

bool KeyboardFilter::IsUnderTarget(const QWidget* widget) const {
    return widget == target_ || target_->isAncestorOf(widget);
}

bool KeyboardFilter::IsPropagationOfLast(const QWidget* receiver, const QEvent* event) const {
    return event == lastEvent_ && lastReceiver_ != nullptr && lastReceiver_->parentWidget() == receiver;
}

} // namespace tavo::toolbox
