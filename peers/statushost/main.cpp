// The status-monitor host: one status window per spooler printer, shown on request from a tray icon or, on a
// desktop without a tray, from a small window listing the printers; there a desktop notification tells when a
// printer needs attention, and choosing it shows that printer's window.
#include "AttentionWatcher.h"
#include "DesktopNotifier.h"
#include "StatusHost.h"
#include "platform/spooler/Spooler.h"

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

namespace {

// The printers named on the command line, then (with --all) every other queue of the spooler.
QStringList PrintersToWatch(const QStringList& named, bool all) {
    QStringList printers = named;
    if (!all)
        return printers;
    const auto spooler = tavo::platform::CreateSystemSpooler();
    if (const auto queues = spooler ? spooler->Printers() : std::nullopt) {
        for (const tavo::platform::SpoolerPrinter& queue : *queues)
            if (!printers.contains(queue.name))
                printers.append(queue.name);
    }
    return printers;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("statushost"));
    QApplication::setDesktopFileName(QStringLiteral("com.tavo.P7315exStatus"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows printer status windows."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("show"), QStringLiteral("Show every status window at start.")});
    parser.addOption({QStringLiteral("all"), QStringLiteral("Watch every print queue of the spooler.")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("End after this many milliseconds."),
                      QStringLiteral("ms")});
    parser.addPositionalArgument(QStringLiteral("printer"), QStringLiteral("Spooler printer names."));
    parser.process(app);
    const QStringList printers =
        PrintersToWatch(parser.positionalArguments(), parser.isSet(QStringLiteral("all")));
    if (printers.isEmpty()) {
        std::fprintf(stderr,
                     "statushost: name at least one printer (or use --all with a print queue set up)\n");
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

    QStringList hostedNames;
    for (const HostedWindow& hosted : windows)
        hostedNames.append(hosted.printerName);
    AttentionWatcher watcher(hostedNames);
    const auto show = [&library, &watcher](PswWindow window) {
        const AttentionWatcher::UserRequest request(watcher);
        library.display(window, PSW_SHOW_BY_USER);
    };
    const QIcon icon = QIcon::fromTheme(QStringLiteral("com.tavo.P7315exStatus"),
                                        QIcon::fromTheme(QStringLiteral("printer")));
    QMenu menu;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QListWidget> list;
    std::unique_ptr<DesktopNotifier> notifier;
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
        list->setWindowIcon(icon);
        list->setAccessibleName(QObject::tr("Printers"));
        for (const HostedWindow& hosted : windows)
            list->addItem(hosted.printerName);
        list->setCurrentRow(0);
        QObject::connect(list.get(), &QListWidget::itemActivated,
                         [&](QListWidgetItem* item) { show(windows.at(list->row(item)).window); });
        list->show();
        // A window the library pops up by itself means its printer needs attention: say so on the desktop,
        // where the window may open behind others or on another workspace.
        watcher.Ignore(list.get());
        notifier = std::make_unique<DesktopNotifier>();
        QObject::connect(notifier.get(), &DesktopNotifier::Activated,
                         [&](int printer) { show(windows.at(printer).window); });
        QObject::connect(&watcher, &AttentionWatcher::NeedsAttention, [&](int printer, const QString& title) {
            if (notifier->Available())
                notifier->Notify(printer, QObject::tr("%1 needs attention").arg(hostedNames.at(printer)),
                                 QObject::tr("%1 has opened.").arg(title), QObject::tr("Show status"));
        });
        app.installEventFilter(&watcher);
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
    // exit, not quit: quit asks every window to close first, and a status window only hides on close.
    if (parser.isSet(QStringLiteral("quit-after")))
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           [] { QCoreApplication::exit(0); });
    const int code = app.exec();
    app.removeEventFilter(&watcher);
    // Destroying a window asks the loop to quit; the loop has ended already.
    tray.reset();
    list.reset();
    destroyWindows(library, windows);
    return code;
}
