#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace tavo::toolbox {

// While a keyboard target window is set, every key press addressed to it or to one of its descendants (plain
// keys, and Alt with a character key also when it triggers a shortcut) posts a keyboard-activity message to
// the target before normal processing goes on. It sees each delivery once, from ToolBoxApplication::notify:
// a key press a child ignores travels on to its parents inside one delivery and still counts once.
class KeyboardFilter {
public:
    void SetTarget(QWidget* target) { target_ = target; }
    QWidget* Target() const { return target_; }

    void Notice(QObject* receiver, const QEvent* event) const;

private:
    QPointer<QWidget> target_;
};

// The program's application object: hands every delivered event to the keyboard filter first, the way a
// message loop's pre-translation step sees every message once.
class ToolBoxApplication : public QApplication {
    Q_OBJECT
public:
    ToolBoxApplication(int& argc, char** argv);

    void SetKeyboardFilter(const KeyboardFilter* filter) { keyboardFilter_ = filter; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    const KeyboardFilter* keyboardFilter_ = nullptr;
};

} // namespace tavo::toolbox
