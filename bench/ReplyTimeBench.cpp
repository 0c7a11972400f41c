// Time of one read through the communication worker, end to end (open, model check, readiness, send,
// read, close), against the simulated printer over loopback and its simulated USB device, at the product's
// real timing. Two command sets: one INFO query, and the three queries of the Printer Information page.
//
// usage: reply_time_bench [RUNS] [FILTER]   (RUNS default 20; FILTER: a substring of the case name)
// Prints one line per case: name, runs, failed runs, median and max in milliseconds.
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace tavo::toolbox;
using Clock = std::chrono::steady_clock;

const QStringList OneQuery{QStringLiteral("@PJL INFO IWADEVICE\r\n")};
const QStringList InformationPage{QStringLiteral("@PJL INFO IWADEVICE\r\n"),
                                  QStringLiteral("@PJL INFO IWADEFAULTCOUNTRY\r\n"),
                                  QStringLiteral("@PJL INFO IWAOPTIONS\r\n")};

// Asks for more until every query has its item, as a page does with its query table.
class PageLikeNotify final : public NotifyTarget {
public:
    explicit PageLikeNotify(QStringList queries) : queries_(std::move(queries)) {}

    int OnReply(const PjlReplyItems& items, quint32) override {
        for (const QString& query : queries_) {
            const bool found = std::any_of(items.cbegin(), items.cend(),
                                           [&](const PjlReplyItem& item) { return item.key == query; });
            if (!found)
                return ReplyAnswer::ReadMore;
        }
        complete = true;
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}

    bool complete = false;

private:
    QStringList queries_;
};

struct Case {
    const char* name;
    bool usb;
    const QStringList* queries;
};

// One job; the elapsed milliseconds, or a negative value when the job failed or missed an item.
double RunOnce(const tavo::test::PrinterSim& sim, const Case& c) {
    PrinterConnection connection;
    PageLikeNotify notify(*c.queries);
    CommRequest request;
    request.notify = &notify;
    request.SetConnection(&connection, c.usb ? QStringLiteral("USB001") : sim.address(),
                          c.usb ? PrinterConnection::TypeUsb : PrinterConnection::TypeNetwork);
    quint32 flags = CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock;
    if (!c.usb)
        flags |= CommFlag::KeepAlive; // as the page base sets it for network printers
    request.SetCommand(c.queries->join(QString()), 0, flags, 0, QString());
    const auto start = Clock::now();
    if (!request.Start())
        return -1.0;
    const int result = request.Wait();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result == CommResult::Success && notify.complete ? ms : -ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    const QByteArray filter = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    tavo::test::PrinterSim sim(tavo::test::PrinterSimOptions().withSnmp().withUsb());
    if (!sim.isRunning()) {
        std::fprintf(stderr, "printersim did not start: %s\n", qPrintable(sim.error()));
        return 1;
    }
    qputenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()));
    qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(sim.usbDir()));

    const Case cases[] = {
        {"tcp/one-info", false, &OneQuery},
        {"tcp/information-page", false, &InformationPage},
        {"usb/one-info", true, &OneQuery},
        {"usb/information-page", true, &InformationPage},
    };
    std::printf("%-24s %5s %7s %12s %12s\n", "case", "runs", "failed", "median_ms", "max_ms");
    for (const Case& c : cases) {
        if (!filter.isEmpty() && !QByteArray(c.name).contains(filter))
            continue;
        std::vector<double> times;
        int failed = 0;
        for (int run = 0; run < runs; ++run) {
            const double ms = RunOnce(sim, c);
            failed += ms < 0 ? 1 : 0;
            times.push_back(std::abs(ms));
        }
        std::sort(times.begin(), times.end());
        const double median = times.size() % 2 == 1
                                  ? times[times.size() / 2]
                                  : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2.0;
        std::printf("%-24s %5d %7d %12.1f %12.1f\n", c.name, runs, failed, median, times.back());
        std::fflush(stdout);
    }
    return 0;
}
