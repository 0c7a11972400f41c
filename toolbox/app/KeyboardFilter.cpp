#include "toolbox/app/KeyboardFilter.h"

#include "toolbox/ui/shell/WindowMessage.h"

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

void KeyboardFilter::Notice(QObject* receiver, const QEvent* event) const {
    QWidget* target = target_.data();
    if (target == nullptr || receiver == nullptr || !receiver->isWidgetType() ||
        !CountsAsKeyboardActivity(event)) {
        return;
    }
    const auto* widget = static_cast<const QWidget*>(receiver);
    if (widget == target || target->isAncestorOf(widget)) {
        QCoreApplication::postEvent(target,
                                    new WindowMessageEvent(WmKeyboardActivity, KeyboardActivityParam, 0));
    }
}

ToolBoxApplication::ToolBoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ToolBoxApplication::notify(QObject* receiver, QEvent* event) {
    if (keyboardFilter_ != nullptr) {
        keyboardFilter_->Notice(receiver, event);
    }
    return QApplication::notify(receiver, event);
}

} // namespace tavo::toolbox
