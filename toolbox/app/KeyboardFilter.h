#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavo::toolbox {

// While a keyboard target window is set, every key press addressed to it or to one of its descendants (plain
// keys and Alt+key alike, also when Alt+key triggers a shortcut) posts a keyboard-activity message to the
// target before normal processing goes on. Install it on the application.
class KeyboardFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void SetTarget(QWidget* target) { target_ = target; }
    QWidget* Target() const { return target_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsUnderTarget(const QWidget* widget) const;
    bool IsPropagationOfLast(const QWidget* receiver, const QEvent* event) const;

    QPointer<QWidget> target_;
    // An unaccepted key press travels on to the parents of its first receiver; it counts once.
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    quint64 lastTimestamp_ = 0;
};

} // namespace tavo::toolbox
