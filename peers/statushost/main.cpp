// The status-monitor host: one status window per spooler printer named on the command line, shown on request
// from a tray icon (or, without a tray, from a plain list of the printers).
#include "StatusHost.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

using namespace statushost;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows printer status windows."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("show"), QStringLiteral("Show every status window at start.")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("End after this many milliseconds."),
                      QStringLiteral("ms")});
    parser.addPositionalArgument(QStringLiteral("printer"), QStringLiteral("Spooler printer names."));
    parser.process(app);
    const QStringList printers = parser.positionalArguments();
    if (printers.isEmpty()) {
        std::fprintf(stderr, "statushost: name at least one printer\n");
        return 2;
    }

    StatusWindowLibrary library;
    if (const QString error = library.load(QCoreApplication::applicationDirPath()); !error.isEmpty()) {
        std::fprintf(stderr, "statushost: %s\n", qPrintable(error));
        return 1;
    }
    QStringList errors;
    const QList<HostedWindow> windows = createWindows(library, printers, errors);
    for (const QString& error : errors)
        std::fprintf(stderr, "statushost: %s\n", qPrintable(error));
    if (windows.isEmpty())
        return 1;

    const auto show = [&library](PswWindow window) { library.display(window, PSW_SHOW_BY_USER); };
    const QIcon icon = QIcon::fromTheme(QStringLiteral("printer"));
    QMenu menu;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QListWidget> list;
    app.setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        for (const HostedWindow& hosted : windows)
            QObject::connect(menu.addAction(hosted.printerName), &QAction::triggered,
                             [show, window = hosted.window] { show(window); });
        menu.addSeparator();
        QObject::connect(menu.addAction(QObject::tr("Quit")), &QAction::triggered, &app,
                         &QCoreApplication::quit);
        tray = std::make_unique<QSystemTrayIcon>(icon);
        tray->setToolTip(QObject::tr("Printer status"));
        tray->setContextMenu(&menu);
        tray->show();
    } else {
        list = std::make_unique<QListWidget>();
        list->setWindowTitle(QObject::tr("Printer status"));
        list->setAccessibleName(QObject::tr("Printers"));
        for (const HostedWindow& hosted : windows)
            list->addItem(hosted.printerName);
        list->setCurrentRow(0);
        QObject::connect(list.get(), &QListWidget::itemActivated,
                         [&](QListWidgetItem* item) { show(windows.at(list->row(item)).window); });
        list->show();
    }
    if (parser.isSet(QStringLiteral("show"))) {
        // A window shows only once its printer's status is known: ask again after the first polls.
        const auto showAll = [&windows, show] {
            for (const HostedWindow& hosted : windows)
                show(hosted.window);
        };
        showAll();
        QTimer::singleShot(2500, &app, showAll);
    }
    if (parser.isSet(QStringLiteral("quit-after")))
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app, &QCoreApplication::quit);
    const int code = app.exec();
    // Destroying a window asks the loop to quit; the loop has ended already.
    tray.reset();
    list.reset();
    destroyWindows(library, windows);
    return code;
}
