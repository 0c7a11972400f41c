// toolbox-cli: drives the Tool Box's communication worker from the command line (docs/toolbox-cli.md).
#include "toolbox/cli/CliArguments.h"
#include "toolbox/cli/CliJob.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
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
    const int result =
        tavo::toolbox::cli::RunJob(options, out, err, tavo::toolbox::cli::StandardPasswordSource());
    // The exit status holds 8 bits; page-defined codes do not occur here, but keep them non-zero.
    return (result >= 0 && result <= 255) ? result : 1;
}
