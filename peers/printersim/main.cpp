// printersim: a simulated P7315ex colour laser printer for tests and the demo.

#include "PrinterSimulator.h"
#include "SimulatorCommandLine.h"
#include "StateFile.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the USB socket and temporary folders are cleaned up.
void quitOnTerminationSignals(QCoreApplication& app) {
    if (::pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// A test killed before it could stop its printer must not leave the printer holding its ports and the
// descriptors it inherited: the printer ends once it has been handed to another parent.
void quitWhenOrphaned(QCoreApplication& app) {
    const pid_t parent = ::getppid();
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [parent, &app] {
        if (::getppid() != parent)
            app.quit();
    });
    timer->start(500);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const printersim::CommandLine line = printersim::parseCommandLine(QCoreApplication::arguments());
    if (line.help) {
        std::fputs(qPrintable(printersim::usageText()), stdout);
        return 0;
    }
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "printersim: %s\n%s", qPrintable(line.error),
                     qPrintable(printersim::usageText()));
        return 2;
    }
    printersim::PrinterState state = printersim::defaultPrinterState();
    if (!line.stateFile.isEmpty()) {
        const QString error = printersim::loadStateFile(line.stateFile, state);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "printersim: %s\n", qPrintable(error));
            return 2;
        }
    }
    printersim::PrinterSimulator simulator(line.options, std::move(state));
    const QString error = simulator.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "printersim: %s\n", qPrintable(error));
        return 1;
    }
    quitOnTerminationSignals(app);
    if (line.exitWithParent)
        quitWhenOrphaned(app);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
