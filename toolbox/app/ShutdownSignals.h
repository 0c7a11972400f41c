#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavo::toolbox {

// Turns SIGTERM, SIGINT and SIGHUP (the session ends, the user interrupts) into a call on the event loop, so
// that the program leaves its windows and runs its normal shutdown, which gives the spooler queues back.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(std::function<void()> onSignal);
    ~ShutdownSignals() override;

private:
    void Drain();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tavo::toolbox
