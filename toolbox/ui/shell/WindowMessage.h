#pragma once

#include <QEvent>
#include <QString>
#include <QtGlobal>

namespace tavo::toolbox {

inline constexpr int WmUser = 0x400;
// Keyboard activity: posted with wParam KeyboardActivityParam to the keyboard target window.
inline constexpr int WmKeyboardActivity = WmUser + 300;
inline constexpr int KeyboardActivityParam = WmUser + 301;
// Instance probe: text is the asking process's instance title; result 1 when it is this window's.
inline constexpr int WmInstanceProbe = WmUser + 303;

// A private window message (WM_USER+n) as a Qt event: posted for PostMessage, sent for SendMessage (the
// receiver then stores its answer in result). Text stands for data that travelled as a global atom.
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();

    WindowMessageEvent(int message, quintptr wParam, qintptr lParam, QString text = {});

    int Message() const { return message_; }
    quintptr WParam() const { return wParam_; }
    qintptr LParam() const { return lParam_; }
    const QString& Text() const { return text_; }

    qintptr Result() const { return result_; }
    void SetResult(qintptr result) { result_ = result; }

private:
    int message_;
    quintptr wParam_;
    qintptr lParam_;
    QString text_;
    qintptr result_ = 0;
};

} // namespace tavo::toolbox
