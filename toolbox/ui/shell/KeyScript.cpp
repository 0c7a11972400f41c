#include "toolbox/ui/shell/KeyScript.h"

#include "toolbox/ui/shell/StartupLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace tavo::toolbox {
namespace {

constexpr int DefaultPauseMs = 500;
constexpr int PollMs = 50;

std::optional<QKeyCombination> KeyOf(const QString& name) {
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

QString TextOf(QKeyCombination key) {
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (key.key() == Qt::Key_Space)
        return QStringLiteral(" ");
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key.key() >= Qt::Key_Exclam && key.key() <= Qt::Key_AsciiTilde)
        return QChar(key.key());
    return {};
}

// Types one key, press and release, into the window's focused control (sent straight to it: no shortcut
// handling and no modality check on the way, which is why Idle must hold first).
void Type(QWidget& window, QKeyCombination key) {
    QPointer<QWidget> target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    const QString text = TextOf(key);
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
    QApplication::sendEvent(target, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
    QApplication::sendEvent(target, &release);
}

// Idle: no other window of the program is up (a progress window is shown before it runs modally, so the
// modal stack alone does not show it) and nothing modal or popup stands over the window.
bool Idle(const QWidget& window) {
    if (QApplication::activeModalWidget() != &window || QApplication::activePopupWidget() != nullptr)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [&window](const QWidget* other) {
        return other != &window && other->isVisible() && other->windowType() != Qt::ToolTip;
    });
}

} // namespace

QStringList ParseKeyScript(const QString& script) {
    const QStringList names = script.split(u' ', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (!KeyOf(name))
            return {};
    }
    return names;
}

void StartKeyScript(QWidget& window) {
    const QString script = qEnvironmentVariable("TAVO_KEY_SCRIPT");
    if (script.isEmpty())
        return;
    const QStringList keys = ParseKeyScript(script);
    if (keys.isEmpty()) {
        TraceStartup(QStringLiteral("key-script refused"));
        return;
    }
    bool valid = false;
    const int configured = qEnvironmentVariableIntValue("TAVO_KEY_PAUSE_MS", &valid);
    const int pauseMs = valid && configured >= 0 ? configured : DefaultPauseMs;

    auto* timer = new QTimer(&window);
    auto idle = std::make_shared<QElapsedTimer>();
    auto next = std::make_shared<qsizetype>(0);
    idle->start();
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, keys, pauseMs, idle, next] {
        if (!Idle(window)) {
            idle->restart();
            return;
        }
        if (idle->elapsed() < pauseMs)
            return;
        if (*next >= keys.size()) {
            TraceStartup(QStringLiteral("keys-done"));
            timer->stop();
            return;
        }
        const QString name = keys[*next];
        ++*next;
        TraceStartup(QStringLiteral("key %1 %2").arg(*next).arg(name));
        Type(window, *KeyOf(name));
        idle->restart();
    });
    timer->start(PollMs);
}

} // namespace tavo::toolbox
