// Through the real libraries as the host uses them: statushost's code loads libWKP8RSZ.so by name, which
// binds libQVSRM.so, which polls the simulated printer; a status change reaches the shown window.
#include "peers/statushost/StatusHost.h"
#include "support/EventLoop.h"
#include "support/PrinterSim.h"
#include "support/StatusWindowSim.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tavo::test::WaitFor;

// Every text the printer's status window shows, from outside the library: its labels.
QStringList shownTexts(const QString& printer) {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowTitle().contains(printer))
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window))
                texts.append(label->text());
        }
    }
    return texts;
}

TEST(HostEndToEnd, TheHostShowsTheWindowAndAStatusChangeReachesItWithinAPoll) {
    tavo::test::EnsureApplication();
    tavo::test::PrinterSim sim{tavo::test::PrinterSimOptions().withSnmp()};
    QTemporaryDir folder;
    const QString printer = QStringLiteral("Front Desk P7315ex");
    const QString failed = tavo::test::UseStatusWindowSim(
        folder, sim, {printer}, tavo::test::SimulatorTcpPort(sim, QStringLiteral("IP_desk")), 300);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    statushost::StatusWindowLibrary library;
    ASSERT_EQ(library.load(qEnvironmentVariable("TAVO_BIN_DIR")), QString());
    QStringList errors;
    const QList<statushost::HostedWindow> windows = statushost::createWindows(library, {printer}, errors);
    ASSERT_EQ(windows.size(), 1) << errors.join(u'\n').toStdString();

    EXPECT_TRUE(WaitFor([&] {
        library.display(windows.front().window, PSW_SHOW_BY_USER);
        return shownTexts(printer).contains(QStringLiteral("Ready to print."));
    })) << shownTexts(printer).join(u'|').toStdString();

    ASSERT_TRUE(sim.command(QStringLiteral("status-word 3 0x8000")));
    EXPECT_TRUE(WaitFor([&] { return shownTexts(printer).contains(QStringLiteral("The cover is open.")); }))
        << shownTexts(printer).join(u'|').toStdString();

    statushost::destroyWindows(library, windows);
    EXPECT_TRUE(shownTexts(printer).isEmpty());
    tavo::test::ClearStatusWindowSim();
}

} // namespace
