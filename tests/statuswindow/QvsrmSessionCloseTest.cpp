// Closing a status session never waits for a poll that is still reading: the window that closes it stays
// responsive, and the session ends once the read is over.
#include "ManagerSession.h"
#include "SessionReaper.h"
#include "support/FakeSpooler.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using tavo::testing_support::FakeSpooler;
using tavo::testing_support::SpoolerState;

// Holds the poll thread inside a job-list read until the test lets it go (or a watchdog gives up, so a
// close that waits fails the test instead of hanging it).
struct ReadGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    bool gaveUp = false;
    bool left = false;

    void holdReader() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        gaveUp = !changed.wait_for(lock, 10s, [this] { return released; });
        left = true;
        changed.notify_all();
    }
    bool waitUntilEntered() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [this] { return entered; });
    }
    void release() {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// The spooler of the fakes, except that every job-list read after the first (made by open) waits at the gate.
class GatedJobsSpooler final : public tavo::platform::Spooler {
public:
    GatedJobsSpooler(std::shared_ptr<SpoolerState> state, ReadGate& gate)
        : inner_(std::move(state)), gate_(gate) {}

    std::optional<QList<tavo::platform::SpoolerPort>> Ports() const override { return inner_.Ports(); }
    std::optional<QList<tavo::platform::SpoolerPrinter>> Printers() const override {
        return inner_.Printers();
    }
    std::optional<tavo::platform::SpoolerPrinter> Printer(const QString& name) const override {
        return inner_.Printer(name);
    }
    bool SetPrinterAttributes(const QString& name, quint32 attributes) override {
        return inner_.SetPrinterAttributes(name, attributes);
    }
    std::optional<QString> XcvData(const QString& port, const QString& name) const override {
        return inner_.XcvData(port, name);
    }
    QList<tavo::platform::WsdDeviceInterface> WsdDeviceInterfaces() const override { return {}; }
    std::optional<QList<tavo::platform::SpoolerJob>> Jobs(const QString&) const override {
        if (++reads_ > 1)
            gate_.holdReader();
        return QList<tavo::platform::SpoolerJob>{};
    }

private:
    FakeSpooler inner_;
    ReadGate& gate_;
    mutable std::atomic<int> reads_{0};
};

TEST(QvsrmSessionClose, ClosingReturnsWhileAPollIsReadingAndTheSessionEndsAfterTheRead) {
    auto state = std::make_shared<SpoolerState>();
    state->printers.append({QStringLiteral("P7315ex"), QStringLiteral("FILE:"), 0});
    ReadGate gate;
    qvsrm::ManagerSettings settings;
    settings.pollInterval = 10ms;
    auto session = qvsrm::ManagerSession::open(QStringLiteral("P7315ex"), settings,
                                               std::make_unique<GatedJobsSpooler>(state, gate));
    ASSERT_TRUE(session);
    ASSERT_TRUE(gate.waitUntilEntered()) << "the poll thread never read the job list";

    qvsrm::SessionReaper reaper;
    reaper.retire(std::move(session));
    {
        const std::lock_guard lock(gate.mutex);
        EXPECT_FALSE(gate.gaveUp) << "closing waited for the read under way";
        EXPECT_FALSE(gate.left);
    }

    gate.release();
    reaper.waitUntilIdle();
    const std::lock_guard lock(gate.mutex);
    EXPECT_TRUE(gate.left) << "the session ended before its poll thread";
}

TEST(QvsrmSessionClose, EndingTheReaperWaitsForEverySessionItHolds) {
    auto state = std::make_shared<SpoolerState>();
    state->printers.append({QStringLiteral("P7315ex"), QStringLiteral("FILE:"), 0});
    ReadGate gate;
    qvsrm::ManagerSettings settings;
    settings.pollInterval = 10ms;
    {
        qvsrm::SessionReaper reaper;
        auto session = qvsrm::ManagerSession::open(QStringLiteral("P7315ex"), settings,
                                                   std::make_unique<GatedJobsSpooler>(state, gate));
        ASSERT_TRUE(session);
        ASSERT_TRUE(gate.waitUntilEntered());
        reaper.retire(std::move(session));
        gate.release();
    }
    const std::lock_guard lock(gate.mutex);
    EXPECT_TRUE(gate.left);
}

} // namespace
