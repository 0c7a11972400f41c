#pragma once

// Recording stand-ins for the windows the worker talks to, and a fixture with the simulated printer.
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommRequest.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavo::toolbox::testing {

// A notify window: records every call; answers with a script (default: done).
class RecordingNotify : public NotifyTarget {
public:
    std::function<int(int call, const PjlReplyItems& items)> answer;

    int OnReply(const PjlReplyItems& items, quint32 lParam) override {
        const std::lock_guard lock(mutex_);
        replies.push_back(items);
        params.push_back(lParam);
        return answer ? answer(static_cast<int>(replies.size()), items) : 0;
    }
    void OnRepeat(CommRequest&) override {
        const std::lock_guard lock(mutex_);
        ++repeats;
    }
    void OnFailure(int code) override {
        const std::lock_guard lock(mutex_);
        failures.push_back(code);
    }

    std::vector<PjlReplyItems> replies;
    std::vector<quint32> params;
    int repeats = 0;
    std::vector<int> failures;

private:
    std::mutex mutex_;
};

// A progress window that exists at once and records the worker's calls, also in order ("start 8, advance 1,
// ..., end 0").
class RecordingProgress : public ProgressTarget {
public:
    bool IsReady() const override { return true; }
    void Start(int total, int) override {
        totals.push_back(total);
        Note("start", total);
    }
    void Advance(int steps, int) override {
        advanced += steps;
        Note("advance", steps);
    }
    void End(int result, int) override {
        ends.push_back(result);
        Note("end", result);
    }

    std::vector<int> totals;
    int advanced = 0;
    std::vector<int> ends;
    std::string calls;

private:
    void Note(const char* call, int value) {
        calls += (calls.empty() ? "" : ", ") + std::string(call) + ' ' + std::to_string(value);
    }
};

// A password prompt that answers from a script and counts how often it was asked.
class ScriptedPrompt : public PasswordPrompt {
public:
    std::function<std::optional<PasswordOutcome>(const PanelLockSession&)> answer;
    std::optional<PasswordOutcome> Ask(const PanelLockSession& session) override {
        ++asked;
        return answer ? answer(session) : std::optional<PasswordOutcome>(PasswordOutcome{});
    }
    int asked = 0;
};

// Protocol waits shortened a hundredfold; the simulated printer on its own loopback address.
class SimulatedPrinterTest : public ::testing::Test {
protected:
    static constexpr double TimeScale = 0.01;

    void SetUp() override { Timing::setScale(TimeScale); }
    void TearDown() override { Timing::setScale(1.0); }

    // USB: the simulator's socket folder becomes the process's USB device folder; target USB001.
    test::PrinterSim& StartPrinter(bool usb, bool snmp);
    QString Target() const;
    int Type() const { return usb_ ? 1 : 2; }

    // Requests the printer received, keep-alives left out.
    QList<QByteArray> Requests();
    bool Sent(const QByteArray& pjlLine);
    int CountSent(const QByteArray& pjlLine);

    // Fills and runs a request to its end on the worker thread.
    int Run(CommRequest& request, const QString& command, quint32 flags, quint32 statusOption = 0);

    // A fresh connection per printer: the transports take the USB device folder when they are made.
    PrinterConnection& Connection() { return *connection_; }
    std::unique_ptr<PrinterConnection> connection_;
    std::unique_ptr<test::PrinterSim> sim_;
    bool usb_ = false;
};

} // namespace tavo::toolbox::testing
