// The status window's cost on the host's GUI thread: from a status manager's change notification to the
// window updated (status text, panes, advice mode and layout), with and without painting it; and the
// resident memory each further window takes. Runs offscreen on an in-process status manager.
#include "FakeManager.h"
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/window/StatusMainWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace tavo::statuswindow;

namespace {

// Builds a 24-byte item of zeros with word3 stored little-endian in bytes 8 to 11; for example,
// words(0x8000) sets byte 9 to 0x80 and leaves every other byte zero.
std::vector<std::uint8_t> words(std::uint32_t word3) {
    std::vector<std::uint8_t> bytes(24, 0);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(word3 >> (8 * i));
    return bytes;
}

struct BenchWindow {
    explicit BenchWindow(tavo::test::FakeManager& fake, const QString& lockPath) {
        // The context goes to the window first, then is reached again through window->context(),
        // so the status controller can be stored in the context the window already owns.
        auto context = std::make_unique<StatusWindowContext>();
        context->printerName = QStringLiteral("Office P7315ex");
        context->texts = StatusWindowTexts(1033);
        window = std::make_unique<StatusMainWindow>(std::move(context));
        StatusWindowContext& ctx = window->context();
        ctx.status =
            std::make_unique<StatusController>(*window, fake.entryPoints(), window->handle(), ctx.printerName,
                                               QStringLiteral("anna"), interpretedStatusCode);
        // The polling lock path is set before openSession, and the panes are built only after the
        // session is open.
        ctx.status->client().setPollingMutexPath(lockPath);
        ctx.status->openSession();
        window->buildPanes();
        window->show();
    }
    std::unique_ptr<StatusMainWindow> window;
};

void fillItems(tavo::test::FakeManager& fake) {
    // Every template item first gets zero bytes of its declared size, with variable-size items
    // given 4 bytes, before the lines below overwrite the items the window reads.
    for (const StatusItemTemplate& item : statusItemTemplates()) {
        const std::uint32_t size = item.size == VariableItemSize ? 4 : item.size;
        fake.values[std::u16string(item.name)] = std::vector<std::uint8_t>(size, 0);
    }
    fake.values[u"PrinterExtStatus"] = tavo::test::dwordBytes(7);
    fake.values[u"UserAuthority"] = tavo::test::dwordBytes(1);
    fake.values[u"CurrentStatus"] = words(1);
    fake.values[u"TonerRemain"] = {80, 70, 60, 50};
    // Packs 77 into the upper 16 bits and 300 into the lower ones.
    fake.values[u"ErrHWError"] = tavo::test::dwordBytes(77u << 16 | 300u);
}

void notificationToUpdate(benchmark::State& state, bool paint) {
    tavo::test::FakeManager fake;
    fillItems(fake);
    QTemporaryDir folder;
    BenchWindow bench(fake, folder.filePath(QStringLiteral("lock")));
    const auto handle = static_cast<PswWindow>(bench.window->handle());
    bool error = false;
    for (auto _ : state) {
        // Ready and cover open by turns: every change switches the lower pane and lays the window out.
        error = !error;
        fake.values[u"CurrentStatus"] = words(error ? 0x8000 : 0x1);
        // Delivers the manager's change notification straight to the window procedure, and
        // processEvents then runs whatever it queued, so an iteration times the whole update.
        MainWndProc(handle, WmUser + 11, 0, 0);
        QApplication::processEvents();
        if (paint)
            benchmark::DoNotOptimize(bench.window->grab());
    }
    // Reports the advice mode left by the last iteration, as a check on which pane was shown.
    state.counters["advice"] = bench.window->adviceMode();
}

void BM_StatusChangeToWindowUpdated(benchmark::State& state) {
    notificationToUpdate(state, false);
}
BENCHMARK(BM_StatusChangeToWindowUpdated)->Unit(benchmark::kMillisecond);

void BM_StatusChangeToWindowPainted(benchmark::State& state) {
    notificationToUpdate(state, true);
}
BENCHMARK(BM_StatusChangeToWindowPainted)->Unit(benchmark::kMillisecond);

long residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages; with 4096-byte pages, 5000 pages
    // give 5000 × 4 = 20000 KiB, and an unreadable or short file gives 0.
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Resident memory of each window after the first (the first also loads fonts, artwork and texts).
void BM_ResidentMemoryPerWindow(benchmark::State& state) {
    constexpr int Windows = 10;
    for (auto _ : state) {
        tavo::test::FakeManager fake;
        fillItems(fake);
        QTemporaryDir folder;
        std::vector<std::unique_ptr<BenchWindow>> windows;
        windows.push_back(std::make_unique<BenchWindow>(fake, folder.filePath(QStringLiteral("lock"))));
        QApplication::processEvents();
        // The baseline is taken after the first window is built and its events processed, so the
        // difference covers only the ten extra windows.
        const long before = residentKiB();
        for (int i = 0; i < Windows; ++i)
            windows.push_back(std::make_unique<BenchWindow>(fake, folder.filePath(QStringLiteral("lock"))));
        QApplication::processEvents();
        state.counters["KiB_per_window"] = static_cast<double>(residentKiB() - before) / Windows;
    }
}
BENCHMARK(BM_ResidentMemoryPerWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A platform already set in the environment is kept; otherwise the run uses the offscreen
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registry;
    // Both variables are set before QApplication is built, and the temporary registry lives until
    // main returns.
    qputenv("TAVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
