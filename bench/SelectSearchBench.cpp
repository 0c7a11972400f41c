// The selection window's network search against many simulated printers on loopback addresses: how long the
// search takes compared with the SNMP library's own discovery time-out, and the longest time the window's
// thread is kept from its event loop while the search runs and the list fills.
//
//     select_search_bench [PRINTERS=100] [ROUNDS=3]
//
// Every printer is its own simulator process (PJL and SNMP) with its own MAC. The discovery asks exactly
// these hosts (QVSNMP_DISCOVERY_HOSTS), so a round ends as soon as every printer has answered each variant.
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/app/select/PrinterSearch.h"
#include "toolbox/app/select/SelectPrinterDialog.h"
#include "toolbox/app/select/SelectPrinterTemplates.h"
#include "toolbox/comm/snmp/NetworkSearch.h"
#include "toolbox/comm/snmp/SnmpClient.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace tavo;
using namespace tavo::toolbox;

constexpr int DiscoveryTimeoutMs = 1000; // what the Tool Box hands the library for each variant
constexpr int RoundDeadlineMs = 120000;

struct Round {
    double discoveryMs = 0; // the library's discovery alone (all four variants)
    double searchMs = 0;    // the widget-free search, start to list
    double windowMs = 0;    // Refresh pressed to list filled, less the start pause
    double longestStallMs = 0;
    int rows = 0;
    bool completed = false;
};

std::vector<std::unique_ptr<test::PrinterSim>> StartPrinters(int count, quint16 snmpPort) {
    std::vector<std::unique_ptr<test::PrinterSim>> printers;
    for (int index = 0; index < count; ++index) {
        test::PrinterSimOptions options;
        options.snmp = true;
        options.snmpPort = snmpPort;
        auto sim = std::make_unique<test::PrinterSim>(options);
        if (!sim->isRunning()) {
            std::fprintf(stderr, "printer %d: %s\n", index, qPrintable(sim->error()));
            return {};
        }
        sim->command(QStringLiteral("mac 0000AA%1").arg(index + 1, 6, 16, QLatin1Char('0')).toUpper());
        printers.push_back(std::move(sim));
    }
    return printers;
}

Round MeasureRound(SelectPrinterDialog& window) {
    Round round;
    {
        NetworkPrinterList found;
        QElapsedTimer clock;
        clock.start();
        SearchNetworkPrinters(found);
        round.discoveryMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        SearchStop stop;
        PrinterSearch search(stop);
        clock.restart();
        round.rows = static_cast<int>(search.SearchNetwork().size());
        round.searchMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    // The window's thread: a 1 ms timer whose longest gap is the longest stall.
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    const int before = window.CompletedSearches();
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start(1);
    QMetaObject::invokeMethod(window.Controls().Find(SelectControl::Refresh), "click", Qt::QueuedConnection);
    round.completed = QTest::qWaitFor(
        [&] { return window.CompletedSearches() > before && !window.IsSearching(); }, RoundDeadlineMs);
    ticker.stop();
    const auto pause = Timing::scaled(SearchThread::StartPause);
    round.windowMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 - static_cast<double>(pause.count());
    round.longestStallMs = static_cast<double>(longestNs) / 1e6;
    return round;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int printers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const quint16 snmpPort = static_cast<quint16>(20000 + (QCoreApplication::applicationPid() % 5000) * 2);

    QTemporaryDir folder;
    qputenv("TAVO_SPOOLER_FILE", QFile::encodeName(folder.filePath("no-spooler.json")));
    qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(folder.filePath("no-usb")));
    std::fprintf(stderr, "starting %d printers...\n", printers);
    const auto sims = StartPrinters(printers, snmpPort);
    if (sims.empty())
        return 1;
    QStringList hosts;
    for (const auto& sim : sims)
        hosts << sim->address();
    qputenv("QVSNMP_PORT", QByteArray::number(snmpPort));
    qputenv("QVSNMP_DISCOVERY_HOSTS", hosts.join(u',').toLatin1());

    initToolboxStrings();
    SelectPrinterSetup setup;
    setup.texts = [](int id) { return findToolboxText(1033, id).value_or(QString()); };
    setup.title = QStringLiteral("Tool Box - Tavo P7315ex Color Laser Printer");
    setup.message = [](QWidget*, int id) { std::fprintf(stderr, "message %d\n", id); };
    SelectPrinterDialog window(setup);
    window.show();
    if (!QTest::qWaitFor([&] { return window.CompletedSearches() == 1 && !window.IsSearching(); },
                         RoundDeadlineMs)) {
        std::fprintf(stderr, "the first search did not end\n");
        return 1;
    }

    std::printf("printers %d, discovery time-out %d ms per variant, start pause %lld ms\n", printers,
                DiscoveryTimeoutMs, static_cast<long long>(Timing::scaled(SearchThread::StartPause).count()));
    std::printf("round  listed  discovery_ms  search_ms  window_ms  longest_gui_stall_ms\n");
    for (int index = 0; index < rounds; ++index) {
        SnmpClient::SetVersionState(-1);
        const Round round = MeasureRound(window);
        const int listed =
            window.Controls().Get<QTreeWidget>(SelectControl::NetworkList)->topLevelItemCount();
        std::printf("%5d  %6d  %12.1f  %9.1f  %9.1f  %20.2f\n", index + 1, listed, round.discoveryMs,
                    round.searchMs, round.windowMs, round.longestStallMs);
        if (!round.completed)
            std::printf("       (the search did not end within %d ms)\n", RoundDeadlineMs);
        if (listed != printers || round.rows != printers)
            std::printf("       (expected %d printers, the search listed %d)\n", printers, round.rows);
    }
    return 0;
}
