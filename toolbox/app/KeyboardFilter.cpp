#include "toolbox/app/KeyboardFilter.h"

#include "toolbox/app/WindowMessage.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavo::toolbox {

namespace {

// Plain key presses count, and Alt with a character key (the system character of a menu mnemonic), but not
// the Alt key on its own nor Alt with a key that gives no character.
bool CountsAsKeyboardActivity(const QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_AltGr) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool altOnly = modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
    return !altOnly || !key->text().isEmpty();
}

} // namespace

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!CountsAsKeyboardActivity(event) || target_ == nullptr || !watched->isWidgetType()) {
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
        QCoreApplication::postEvent(target_,
                                    new WindowMessageEvent(WmKeyboardActivity, KeyboardActivityParam, 0));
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
