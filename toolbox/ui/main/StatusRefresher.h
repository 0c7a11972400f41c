#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace tavo::toolbox {

// The status line's schedule: one refresh at a time on a thread of its own, every 30 s, every 3 s while an
// exchange runs (periods on the scaled protocol clock). A refresh asked for while one runs is dropped. The
// thread reports texts back to the GUI thread (textReady); it never touches a widget.
class StatusRefresher : public QObject {
    Q_OBJECT
public:
    // One refresh, on the status thread: the final text id (0: nothing to show), with interim texts through
    // showInterim. It should return soon after cancelled becomes true.
    using Probe = std::function<int(const std::atomic<bool>& cancelled,
                                    const std::function<void(int textId)>& showInterim)>;

    static constexpr int IdlePeriodMs = 30000;
    static constexpr std::chrono::milliseconds StopLimit{60000};

    explicit StatusRefresher(Probe probe, QObject* parent = nullptr);
    ~StatusRefresher() override;

    // Starts the timer with the idle period.
    void Start();
    // Starts a refresh now unless one runs (false then, or after Stop).
    bool Refresh();
    // The refreshes from now on use this probe (the one running keeps its own).
    void SetProbe(Probe probe) { probe_ = std::move(probe); }
    // Restarts the timer with a new period (unscaled milliseconds).
    void SetPeriod(int periodMs);
    int PeriodMs() const { return periodMs_; }
    // The timer's interval in effect (the period on the scaled clock).
    int IntervalMs() const { return timer_.interval(); }
    bool Running() const;
    int RefreshesStarted() const { return started_; }
    // Ends the schedule: no more refreshes, a running one is told to stop and joined (a window is hidden
    // before this, so the user does not wait). A thread still running after the limit is left to end on its
    // own.
    void Stop(std::chrono::milliseconds limit = StopLimit);

signals:
    void textReady(int textId);
    // A refresh is about to start, on the GUI thread: the last moment to change the probe for it.
    void aboutToRefresh();

private:
    struct Shared;

    Probe probe_;
    QTimer timer_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    int periodMs_ = IdlePeriodMs;
    int started_ = 0;
    bool stopped_ = false;
};

} // namespace tavo::toolbox
