#include "toolbox/app/CommandLine.h"
#include "toolbox/app/KeyboardFilter.h"
#include "toolbox/app/MainWindowRun.h"
#include "toolbox/app/ShutdownSignals.h"
#include "toolbox/app/SystemStartupServices.h"
#include "toolbox/app/ToolBoxApp.h"
#include "toolbox/pages/PageCatalogue.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    using namespace tavo::toolbox;

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (WantsUsage(arguments)) {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    ToolBoxApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WKB8RSZ"));
    // The program is dialog based: its windows run modally one after the other, and closing one must not
    // end the application before the shutdown has run.
    QApplication::setQuitOnLastWindowClosed(false);

    SystemStartupServices services([](ToolBoxApp& toolBox, const PrinterChoice& choice) {
        RunToolBoxMainWindow(toolBox, choice, ToolBoxPages());
    });
    ToolBoxApp app(services);
    const ShutdownSignals shutdownSignals([&app] { app.RequestQuit(); });
    return app.Run(QApplication::arguments().mid(1));
}
