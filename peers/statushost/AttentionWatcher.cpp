/*
 * Decides which shown windows signal that a printer needs attention. The filter, installed on the
 * application, sees every Show event. It skips windows shown inside a UserRequest scope or within
 * 1000 ms after one ends, as well as ignored windows. For the rest, it maps the window title to a
 * printer index.
 */
#include "AttentionWatcher.h"

#include <QEvent>
#include <QWidget>

namespace statushost {

// The longest name wins, so with both "P1" and "P1 Color" in the title, "P1 Color" is chosen. On a
// tie the earlier name is kept, and empty names are skipped.
int PrinterOfWindowTitle(const QString& title, const QStringList& printers) {
    int best = -1;
    for (int i = 0; i < printers.size(); ++i) {
        const QString& name = printers.at(i);
        if (!name.isEmpty() && title.contains(name) && (best < 0 || name.size() > printers.at(best).size()))
            best = i;
    }
    return best;
}

AttentionWatcher::AttentionWatcher(QStringList printers, QObject* parent)
    : QObject(parent), printers_(std::move(printers)) {}

bool AttentionWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // sinceUserRequest_ stays invalid until the first UserRequest ends, so before that only the
    // counter decides.
    const bool byUser =
        userRequests_ > 0 || (sinceUserRequest_.isValid() && sinceUserRequest_.elapsed() < 1000);
    if (!byUser) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && !ignored_.contains(widget)) {
            const int printer = PrinterOfWindowTitle(widget->windowTitle(), printers_);
            if (printer >= 0)
                emit NeedsAttention(printer, widget->windowTitle());
        }
    }
    // Events are always passed on and never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace statushost
