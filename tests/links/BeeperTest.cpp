// The beep series: the right number of beeps, a new series ends the old one, and stopping ends it at once.
#include "statuswindow/links/Beeper.h"

#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace tavo::statuswindow {
namespace {

using namespace std::chrono_literals;

// Counts beeps; a test waits for a number of them with a deadline.
class BeepCounter {
public:
    Beeper::Beep Sink() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    bool WaitFor(int count, std::chrono::seconds deadline = 30s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, deadline, [&] { return count_ >= count; });
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(Beeper, PlaysTheSeries) {
    for (int count : {0, 1, 5}) {
        BeepCounter counter;
        {
            Beeper beeper(counter.Sink(), 1ms);
            beeper.Play(count);
            ASSERT_TRUE(counter.WaitFor(count)) << count << " beeps within 30 s";
        } // the destructor waits for the series' thread
        EXPECT_EQ(counter.Count(), count);
    }
}

// With a gap far longer than any test, only stopping can end the series after its first beep.
TEST(Beeper, StopEndsTheSeriesBetweenBeeps) {
    BeepCounter counter;
    Beeper beeper(counter.Sink(), std::chrono::hours(1));
    beeper.Play(5);
    ASSERT_TRUE(counter.WaitFor(1)) << "first beep within 30 s";
    beeper.Stop();
    EXPECT_EQ(counter.Count(), 1);
}

TEST(Beeper, ANewSeriesEndsTheOldOne) {
    BeepCounter counter;
    Beeper beeper(counter.Sink(), std::chrono::hours(1));
    beeper.Play(5);
    ASSERT_TRUE(counter.WaitFor(1)) << "the error series starts within 30 s";
    beeper.Play(1);
    ASSERT_TRUE(counter.WaitFor(2)) << "the job-end beep within 30 s";
    beeper.Stop();
    EXPECT_EQ(counter.Count(), 2);
}

// The window plays and stops series on its user-interface thread: neither may wait for a sound that is slow
// to play.
TEST(Beeper, PlayAndStopNeverWaitForABeepInProgress) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    BeepCounter counter;
    const Beeper::Beep sink = counter.Sink();
    Beeper beeper(
        [&] {
            sink();
            released.wait();
        },
        1ms);
    beeper.Play(3);
    ASSERT_TRUE(counter.WaitFor(1)) << "the first beep within 30 s";
    auto calls = std::async(std::launch::async, [&] {
        beeper.Play(2);
        beeper.Stop();
        beeper.Play(1);
    });
    const bool returned = calls.wait_for(30s) == std::future_status::ready;
    release.set_value();
    calls.wait();
    EXPECT_TRUE(returned) << "Play and Stop waited for the beep being played";
    EXPECT_EQ(beeper.BeepsRequested(), 6) << "counted when handed over, not when played";
    EXPECT_TRUE(counter.WaitFor(2)) << "the last series plays";
}

} // namespace
} // namespace tavo::statuswindow
