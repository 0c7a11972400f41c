// toolbox-cli: drives the Tool Box's communication worker from the command line (docs/toolbox-cli.md).
#include "toolbox/cli/CliArguments.h"
#include "toolbox/cli/CliRun.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>

namespace {

// Ctrl-C presses so far. A signal handler can only set a flag; the run polls it.
volatile std::sig_atomic_t interrupts = 0;

// Counts at most two presses; the handler only reads and writes the sig_atomic_t, as a handler
// may.
void OnInterrupt(int) {
    if (interrupts < 2)
        interrupts = interrupts + 1;
}

// SIGINT and SIGTERM both count as a press; sa_flags stays zero.
void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program name, leaving only the arguments for ParseArguments.
    arguments.removeFirst();

    const auto parsed = tavo::toolbox::cli::ParseArguments(arguments);
    if (const auto* error = std::get_if<tavo::toolbox::cli::UsageError>(&parsed)) {
        err << "toolbox-cli: " << error->message << '\n' << tavo::toolbox::cli::UsageText();
        return tavo::toolbox::cli::UsageExitCode;
    }
    const auto& options = std::get<tavo::toolbox::cli::CliOptions>(parsed);
    if (options.action == tavo::toolbox::cli::Action::Help) {
        out << tavo::toolbox::cli::UsageText();
        return 0;
    }
    // The handlers are installed only after a usage error or help has returned, so those paths
    // keep the default signal handling.
    CatchInterrupts();
    int announced = 0;
    // Polled by the run: it prints one message each time the press count rises and returns the
    // count as the StopLevel (0, 1 or 2).
    const auto stops = [&err, &announced] {
        const int pressed = interrupts;
        if (pressed > announced) {
            announced = pressed;
            err << (pressed == 1
                        ? "toolbox-cli: interrupted: no further printer starts; reads stop, writes under "
                          "way finish (Ctrl-C again stops them too)\n"
                        : "toolbox-cli: interrupted again: stopping every printer\n");
            err.flush();
        }
        return static_cast<tavo::toolbox::cli::StopLevel>(pressed);
    };
    return tavo::toolbox::cli::RunCommandLine(options, out, err, stops);
}
