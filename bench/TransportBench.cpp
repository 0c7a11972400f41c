// Overhead of one network read of "@PJL INFO IWADEVICE" (connect, send, receive, parse) and of one SNMP
// device-ID GET, side by side against the simulated printer. The reply of a network read ends only after
// the protocol's 3 s of silence; it is shortened through the time scale and subtracted, so the figure is
// the transport's own cost.
#include "platform/Timing.h"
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
    tavo::Timing::setScale(0.05); // 150 ms of silence: well above the printer's answer time under load
    const auto silence =
        tavo::Timing::scaled(std::chrono::milliseconds{tavo::toolbox::TcpPrinterPort::ReceiveTimeoutMs});
    for (auto _ : state) {
        const auto start = Clock::now();
        tavo::toolbox::TcpPrinterPort port;
        const bool ok = port.Connect(sim.address()) &&
                        port.SendCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n")) && port.Receive() &&
                        port.Exchange().Items().size() == 1;
        port.Disconnect();
        const auto elapsed = Clock::now() - start - silence;
        if (!ok) {
            state.SkipWithError("the network read failed");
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
