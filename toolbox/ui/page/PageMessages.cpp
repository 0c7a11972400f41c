/*
 * Queues a WindowMessageEvent for the receiver; a null receiver, such as a page without a parent,
 * gets nothing posted.
 */
#include "toolbox/ui/page/PageMessages.h"

#include <QCoreApplication>

namespace tavo::toolbox {

void PostPageMessage(QObject* receiver, int message, quintptr wParam, qintptr lParam) {
    if (receiver != nullptr)
        QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam));
}

} // namespace tavo::toolbox
