// The status line: its schedule (one refresh at a time, 30 s, 3 s during an exchange, scaled clock), its
// texts in the pane, and reading the status from the simulated printer over the network and USB.
#include "MainWindowTestSupport.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/ui/main/PrinterStatusReader.h"
#include "toolbox/ui/main/PrinterStatusTexts.h"

#include <QSignalSpy>
#include <QTabBar>
#include <cstdlib>

namespace tavo::toolbox::testing {
namespace {

using StatusRefresherTest = MainWindowTest;

TEST_F(StatusRefresherTest, NeverRunsTwoRefreshesAtOnceAndStopsARunningOne) {
    probe->hold = true;
    StatusRefresher refresher(ScriptedProbe(probe)(QString(), 2));
    QSignalSpy texts(&refresher, &StatusRefresher::textReady);
    EXPECT_TRUE(refresher.Refresh());
    ASSERT_TRUE(ProcessUntil([&] { return probe->calls.load() == 1; }));
    EXPECT_FALSE(refresher.Refresh()) << "a second refresh started while one runs";
    EXPECT_TRUE(refresher.Running());

    probe->hold = false;
    ASSERT_TRUE(ProcessUntil([&] { return texts.count() == 1; })) << "no text from the refresh";
    EXPECT_EQ(texts.front().front().toInt(), 7765);
    ASSERT_TRUE(ProcessUntil([&] { return !refresher.Running(); }));
    EXPECT_TRUE(refresher.Refresh());
    ASSERT_TRUE(ProcessUntil([&] { return texts.count() == 2; }));

    // A refresh that hangs is told to stop; nothing it finds afterwards is shown.
    ASSERT_TRUE(ProcessUntil([&] { return !refresher.Running(); }));
    probe->hold = true;
    EXPECT_TRUE(refresher.Refresh());
    ASSERT_TRUE(ProcessUntil([&] { return probe->calls.load() == 3; }));
    refresher.Stop();
    EXPECT_FALSE(refresher.Running());
    EXPECT_FALSE(refresher.Refresh());
    QApplication::processEvents();
    EXPECT_EQ(texts.count(), 2);
}

TEST_F(StatusRefresherTest, PeriodIsThreeSecondsDuringAnExchangeAndThirtyOtherwise) {
    auto window = MakeWindow(2, 1033, false);
    Show(*window);
    NavigationPane* pane = window->Pane();
    const StatusRefresher* status = pane->Status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->PeriodMs(), 30000);
    ASSERT_TRUE(ProcessUntil([&] { return probe->calls.load() >= 1; })) << "no first refresh";

    // What a page posts around its exchange.
    const int idleInterval = status->IntervalMs();
    PostPageMessage(pane, PageMessage::StatusTimer, StatusTimerId, StatusPeriodDuringExchangeMs);
    ASSERT_TRUE(ProcessUntil([&] { return status->PeriodMs() == 3000; }));
    // The timer itself runs ten times as often: the idle timer alone would also refresh three times.
    EXPECT_EQ(status->IntervalMs(), Timing::scaled(std::chrono::milliseconds(3000)).count());
    EXPECT_LT(status->IntervalMs(), idleInterval);
    // On the scaled clock (3 s -> 30 ms) the line keeps refreshing while the exchange runs.
    const int before = status->RefreshesStarted();
    ASSERT_TRUE(ProcessUntil([&] { return status->RefreshesStarted() >= before + 3; }))
        << "the 3 s period does not refresh";
    PostPageMessage(pane, PageMessage::StatusRefresh);
    PostPageMessage(pane, PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
    ASSERT_TRUE(ProcessUntil([&] { return status->PeriodMs() == 30000; }));
    EXPECT_EQ(status->IntervalMs(), idleInterval);
}

// A network printer that is off answers only after its time-outs: until then the line claims nothing.
TEST_F(StatusRefresherTest, TheLineSaysUnknownUntilTheFirstAnswer) {
    probe->hold = true;
    probe->textId = StatusText::Ready;
    auto window = MakeWindow(2, 1033, false);
    Show(*window);
    NavigationPane* pane = window->Pane();
    ASSERT_TRUE(ProcessUntil([&] { return probe->calls.load() >= 1; })) << "no first refresh";
    EXPECT_EQ(pane->StatusLineText(), pane->Text(StatusText::Unknown));
    probe->hold = false;
    EXPECT_TRUE(ProcessUntil([&] { return pane->StatusLineText() == pane->Text(StatusText::Ready); }));
}

TEST_F(StatusRefresherTest, PaneShowsTheProbedTextAndUnknownForCodesOutsideTheTable) {
    probe->textId = StatusTextFor(0x21);
    auto window = MakeWindow(2, 1033, false);
    Show(*window);
    NavigationPane* pane = window->Pane();
    ASSERT_TRUE(ProcessUntil([&] { return pane->StatusLineText() == pane->Text(7790); }))
        << pane->StatusLineText().toStdString();
    probe->textId = StatusText::Ready;
    PostPageMessage(pane, PageMessage::StatusRefresh);
    ASSERT_TRUE(ProcessUntil([&] { return pane->StatusLineText() == pane->Text(7765); }))
        << pane->StatusLineText().toStdString();
    // An empty page selected refreshes the line at once, not at the timer's next turn.
    ASSERT_TRUE(ProcessUntil([&] { return !pane->Status()->Running(); }));
    const_cast<StatusRefresher*>(pane->Status())->SetPeriod(2'000'000'000);
    const int calls = probe->calls.load();
    window->Tabs()->setCurrentIndex(2);
    ASSERT_TRUE(ProcessUntil([&] { return probe->calls.load() > calls; }));
}

// The status read from the simulated printer: its code, another model, and the printer gone.
class PrinterStatusReadTest : public MainWindowTest {
protected:
    std::unique_ptr<test::PrinterSim> StartPrinter(bool usb) {
        auto sim = std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp(!usb).withUsb(usb));
        EXPECT_TRUE(sim->isRunning()) << sim->error().toStdString();
        ::setenv("TAVO_USB_READ_TIMEOUT_MS", "10", 1);
        if (usb)
            ::setenv("TAVO_USB_SIM_DIR", sim->usbDir().toLocal8Bit().constData(), 1);
        else
            ::setenv("QVSNMP_PORT", QByteArray::number(sim->snmpPort()).constData(), 1);
        return sim;
    }
    int Read(const QString& printer, int type, std::vector<int>* interim = nullptr) {
        PrinterConnection connection;
        std::atomic<bool> cancelled{false};
        return ReadPrinterStatus(connection, printer, type, cancelled, [interim](int textId) {
            if (interim != nullptr)
                interim->push_back(textId);
        });
    }
};

TEST_F(PrinterStatusReadTest, NetworkPrinterStatusModelAndSilence) {
    auto sim = StartPrinter(false);
    const QString host = sim->address();
    struct Case {
        QString command;
        int textId;
    };
    for (const Case& c :
         {Case{QStringLiteral("status 0x120"), 7765}, Case{QStringLiteral("status 0x116"), 7773},
          Case{QStringLiteral("status 0x7E"), 7770}, Case{QStringLiteral("status 0x21"), 7790},
          Case{QStringLiteral("model P7315EX COLOR LASER"), 7790},
          Case{QStringLiteral("model P9999 Other"), 7767}}) {
        ASSERT_TRUE(sim->command(c.command)) << c.command.toStdString();
        EXPECT_EQ(Read(host, 2), c.textId) << c.command.toStdString();
    }
    sim.reset();
    EXPECT_EQ(Read(host, 2), StatusText::Unknown) << "a silent network printer";
}

TEST_F(PrinterStatusReadTest, UsbPrinterIsOpenedAndPowerOffWhenGone) {
    auto sim = StartPrinter(true);
    EXPECT_EQ(Read(QStringLiteral("USB001"), 1), StatusText::Ready);
    sim.reset();
    std::vector<int> interim;
    EXPECT_EQ(Read(QStringLiteral("USB001"), 1, &interim), StatusText::PowerOff);
    EXPECT_EQ(interim, std::vector<int>(StatusOpenAttempts - 1, StatusText::PowerOff));
}

// The printer stops answering while the window is open: the line says so and recovers when it answers again;
// closing while a read waits for the printer hides the window at once and leaves nothing running.
TEST_F(PrinterStatusReadTest, PaneFollowsAPrinterThatGoesSilentAndComesBack) {
    auto sim = StartPrinter(false);
    ASSERT_TRUE(sim->command(QStringLiteral("status 0x116")));
    printerProbe = true;
    target = sim->address();
    auto window = MakeWindow(2, 1033, false);
    Show(*window);
    NavigationPane* pane = window->Pane();
    const auto shows = [&](int textId) {
        return ProcessUntil([&] { return pane->StatusLineText() == pane->Text(textId); }, 60000);
    };
    EXPECT_TRUE(shows(7773)) << pane->StatusLineText().toStdString();
    ASSERT_TRUE(sim->command(QStringLiteral("snmp off")));
    EXPECT_TRUE(shows(StatusText::Unknown)) << pane->StatusLineText().toStdString();
    ASSERT_TRUE(sim->command(QStringLiteral("snmp both")));
    ASSERT_TRUE(sim->command(QStringLiteral("status 0x120")));
    EXPECT_TRUE(shows(StatusText::Ready)) << pane->StatusLineText().toStdString();

    ASSERT_TRUE(sim->command(QStringLiteral("snmp off")));
    PostPageMessage(pane, PageMessage::StatusRefresh);
    ASSERT_TRUE(ProcessUntil([&] { return pane->Status()->Running(); }));
    answer = QMessageBox::Ok;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(pane->Status()->Running());
}

} // namespace
} // namespace tavo::toolbox::testing
