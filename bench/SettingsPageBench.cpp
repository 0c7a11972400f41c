// The System Settings page's two exchanges through the real communication worker against the simulated
// printer over loopback, at the product's own timing: the read (35 queries in one exchange, the reply taken
// into the page's values) and one Apply (the write job built from the page's rows, panel-lock check first).
//
// usage: settings_page_bench [RUNS]   (RUNS default 20)
// Prints two lines per case: name, runs, failed runs, median and max in milliseconds; once as measured and
// once without the protocol's own waits (the worker's sleeps and announced pauses, as Timing reports them).
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/settings/SystemSettings.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using namespace tavo::toolbox;
using Clock = std::chrono::steady_clock;

// Takes the reply as the page does: read more until complete, then into the values.
class ReadNotify final : public NotifyTarget {
public:
    int OnReply(const PjlReplyItems& items, quint32) override {
        const SettingsDeclaration& declaration = system_settings::Declaration();
        if (!IsReplyComplete(items, declaration.queries))
            return ReplyAnswer::ReadMore;
        ReadSettings(declaration.rows, items, values);
        complete = true;
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}

    SettingValues values;
    bool complete = false;
};

double RunJob(const tavo::test::PrinterSim& sim, const QString& command, quint32 flags,
              NotifyTarget& notify) {
    PrinterConnection connection;
    CommRequest request;
    request.notify = &notify;
    request.SetConnection(&connection, sim.address(), PrinterConnection::TypeNetwork);
    request.SetCommand(command, 0, flags | CommFlag::KeepAlive, 0, QString());
    const auto start = Clock::now();
    if (!request.Start())
        return -1.0;
    const int result = request.Wait();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result == CommResult::Success ? ms : -ms;
}

double Read(const tavo::test::PrinterSim& sim) {
    ReadNotify notify;
    const double ms = RunJob(sim, BuildQueryText(system_settings::Declaration().queries),
                             CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, notify);
    return notify.complete ? ms : -std::abs(ms);
}

// One Apply: the sleep timer and the time zone changed, as a user would change them.
double Apply(const tavo::test::PrinterSim& sim, int run) {
    const SettingsDeclaration& declaration = system_settings::Declaration();
    SettingValues values;
    const std::pair<QStringView, const char*> stored[] = {
        {u"POWERSAVETIME", "10"}, {u"TZ_HOUR", "-5"}, {u"TZ_MIN", "0"}, {u"YEAR", "2013"}, {u"MON", "6"},
        {u"MDAY", "14"},          {u"HOUR", "9"},     {u"MIN", "30"},
    };
    for (const auto& [name, value] : stored)
        values.Set(name, QString::fromLatin1(value));
    SettingInputs inputs;
    inputs.current = {{"POWERSAVETIME", QString::number(1 + run % 30)},
                      {"TZ", run % 2 == 0 ? "5:30" : "1:00"},
                      {"YEAR", "2013"},
                      {"MON", "6"},
                      {"MDAY", "14"},
                      {"HOUR", "9"},
                      {"MIN", "30"}};
    inputs.touched = {"POWERSAVETIME", "TZ"};
    const QString job = BuildWriteJob(declaration.rows, inputs, {"DUPLEX TRAY2 MPC", "UNITEDKINGDOM", true},
                                      values, ValueTexts::ForLanguage(1033), system_settings::BuildComposite);
    ReadNotify unused;
    return RunJob(sim, job, CommFlag::SendCommand, unused);
}

void Report(const char* name, std::vector<double> times) {
    int failed = 0;
    for (double& ms : times) {
        failed += ms < 0 ? 1 : 0;
        ms = std::abs(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 == 1
                              ? times[times.size() / 2]
                              : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2.0;
    std::printf("%-32s %5zu %7d %12.1f %12.1f\n", name, times.size(), failed, median, times.back());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    tavo::test::PrinterSim sim(tavo::test::PrinterSimOptions().withSnmp());
    if (!sim.isRunning()) {
        std::fprintf(stderr, "printersim did not start: %s\n", qPrintable(sim.error()));
        return 1;
    }
    qputenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()));
    std::printf("%-32s %5s %7s %12s %12s\n", "case", "runs", "failed", "median_ms", "max_ms");
    // The protocol's waits of each run, told by the worker's thread before each wait starts.
    std::atomic<qint64> waitedMs{0};
    tavo::Timing::setWaitObserver([&waitedMs](std::chrono::milliseconds duration) {
        waitedMs += tavo::Timing::scaled(duration).count();
    });
    const auto withoutWaits = [&waitedMs](const auto& job) {
        const qint64 before = waitedMs.load();
        const double ms = job();
        const double own = std::abs(ms) - static_cast<double>(waitedMs.load() - before);
        return ms < 0 ? std::pair{ms, -own} : std::pair{ms, own};
    };
    std::vector<double> reads;
    std::vector<double> readsOwn;
    std::vector<double> applies;
    std::vector<double> appliesOwn;
    for (int run = 0; run < runs; ++run) {
        const auto [read, readOwn] = withoutWaits([&] { return Read(sim); });
        reads.push_back(read);
        readsOwn.push_back(readOwn);
        const auto [apply, applyOwn] = withoutWaits([&] { return Apply(sim, run); });
        applies.push_back(apply);
        appliesOwn.push_back(applyOwn);
    }
    tavo::Timing::setWaitObserver({});
    Report("system-settings/read", reads);
    Report("system-settings/read-no-waits", readsOwn);
    Report("system-settings/apply", applies);
    Report("system-settings/apply-no-waits", appliesOwn);
    return 0;
}
