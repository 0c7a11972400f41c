#pragma once

// Waits that keep the event loop turning, for tests whose objects answer through queued events.
// Header-only; needs Qt6::Core.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tavo::test {

// Serves events until the predicate holds; false when the wait ended first.
template <typename Predicate> bool WaitFor(Predicate predicate, int milliseconds = 30000) {
    QDeadlineTimer deadline(milliseconds);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace tavo::test
