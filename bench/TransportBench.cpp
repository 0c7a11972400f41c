// Overhead of one network read of "@PJL INFO IWADEVICE" (connect, send, receive, parse) and of one SNMP
// device-ID GET, side by side against the simulated printer. A query's read ends at the reply's final form
// feed, so the time is the transport's own cost up to that byte; a read that ended any other way (by the
// silence) is an error here, not a figure.
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

tavo::test::PrinterSim& Simulator() {
    static tavo::test::PrinterSim sim([] {
        tavo::test::PrinterSimOptions options;
        options.snmp = true;
        return options;
    }());
    return sim;
}

void BM_NetworkDeviceRead(benchmark::State& state) {
    auto& sim = Simulator();
    if (!sim.isRunning()) {
        state.SkipWithError(sim.error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        tavo::toolbox::TcpPrinterPort port;
        const bool ok = port.Connect(sim.address()) &&
                        port.SendCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n")) && port.Receive() &&
                        port.LastReplyWasComplete() && port.Exchange().Items().size() == 1;
        const auto elapsed = Clock::now() - start;
        port.Disconnect();
        if (!ok) {
            state.SkipWithError("the network read failed or did not end at its form feed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}

void BM_SnmpDeviceId(benchmark::State& state) {
    auto& sim = Simulator();
    if (!sim.isRunning()) {
        state.SkipWithError(sim.error().toStdString().c_str());
        return;
    }
    qputenv("QVSNMP_PORT", QByteArray::number(sim.snmpPort()));
    tavo::toolbox::TcpPrinterPort port;
    port.SetHost(sim.address());
    for (auto _ : state) {
        const std::optional<QString> deviceId = port.GetDeviceId();
        if (!deviceId || deviceId->isEmpty()) {
            state.SkipWithError("the SNMP GET failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_NetworkDeviceRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_SnmpDeviceId)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
