// What the status window shows for printer states of the simulated printer, end to end: the simulator's
// status objects, the status manager, the exported window and the interpretation. Set TAVO_SCREENSHOT_DIR
// to keep a picture of each scenario.
#include "platform/abi/WKP8RSZ.h"
#include "platform/ui/ControlMap.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "support/EventLoop.h"
#include "support/Screenshot.h"
#include "support/StatusWindowSim.h"
#include "support/TestApplication.h"
#include "tests/app/QtPrinting.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo::statuswindow;

namespace {

using tavo::test::WaitFor;

struct Expected {
    int pane;
    int control;
    const char16_t* text; // the whole text, or its beginning when prefix is set; nullptr: check the icon
    bool prefix = false;
    StatusIcon icon = StatusIcon::None;
};

Expected Mark(int pane, int control, StatusIcon icon) {
    return {pane, control, nullptr, false, icon};
}

struct Scenario {
    const char* name;
    std::vector<const char*> commands; // to the simulator, after the ready state
    std::vector<Expected> shown;
    int tab;                // 0 Status, 1 Consumables
    const char* screenshot; // nullptr: none
};

const Scenario scenarios[] = {
    {"cover open",
     {"hw-error 077-300", "cover 1 open", "status-word 3 0x8000"},
     {{153, 201, u"The Front Cover is open.\n077-300"}, {156, 211, u"Close the Front Cover."}},
     0,
     nullptr},
    {"paper jam in a zone",
     {"hw-error 050-122", "jam 0x1000000 0x10", "status-word 3 0x10000"},
     {{153, 201, u"Paper jam.\n050-122"}, {156, 211, u"Pull out Tray 2 to remove the paper.\n", true}},
     0,
     "interpret-paper-jam.png"},
    {"toner low on Cyan",
     {"toner-state 0 3 0 0", "status-word 3 0x1"},
     {{153, 201, u"Ready to print."},
      {153, 441, u"Low"},
      {157, 441, u"Low"},
      Mark(157, 431, StatusIcon::Warning),
      {157, 440, u"OK"},
      Mark(157, 430, StatusIcon::Ok),
      {154, 131, u"Your consumables are getting low."}},
     1,
     "interpret-toner-low-cyan.png"},
    // A printer with an empty cartridge reports its level and its state: the gauge and the text agree.
    {"toner empty on Yellow",
     {"toner 60 35 0 8"},
     {{153, 443, u"Replace"},
      Mark(153, 433, StatusIcon::Error),
      {153, 440, u"Low"},
      Mark(153, 430, StatusIcon::Warning),
      {153, 441, u"OK"},
      {157, 443, u"Replace"}},
     0,
     "interpret-toner-empty-yellow.png"},
    {"tray 2 open",
     {"hw-error 024-947", "tray 2 open", "status-word 3 0x40000000"},
     {{153, 201, u"Tray 2 is not set.\n024-947"},
      {156, 211, u"Push in Tray 2."},
      {157, 422, u"Tray Open"},
      Mark(157, 412, StatusIcon::Warning)},
     1,
     nullptr},
    // A printer whose Printer-MIB numbers and orders its tables otherwise shows the same levels.
    {"renumbered tables",
     {"snmp-layout renumbered", "toner 20 30 40 10"},
     {{153, 203, u"Black toner: 10%"},
      {153, 204, u"Cyan toner: 20%"},
      {153, 205, u"Magenta toner: 30%"},
      {153, 206, u"Yellow toner: 40%"}},
     0,
     "interpret-renumbered-tables.png"},
    // Levels that cannot be (above the maximum, a maximum of 0, negative, huge) show as unknown.
    {"absurd supply levels",
     {"snmp-fault absurd-levels"},
     {{153, 203, u"Black toner: Unknown"},
      {153, 204, u"Cyan toner: Unknown"},
      {153, 205, u"Magenta toner: Unknown"},
      {153, 206, u"Yellow toner: Unknown"}},
     0,
     "interpret-absurd-levels-unknown.png"},
    {"unknown error code",
     {"hw-error 032-005 0xabc", "status-word 2 0x80"},
     {{153, 201, u"Printer error.\n032-005-0x00000ABC"},
      {156, 211, u"Switch off the power of the printer, and then switch it on again.\n", true}},
     0,
     "interpret-unknown-error.png"},
};

// The exported window on the simulated printer, which the spooler file puts on a port of the test's choosing.
class WindowOnSimulator : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tavo::test::EnsureApplication(); }
    explicit WindowOnSimulator(tavo::test::PrinterSimOptions options) : sim(std::move(options)) {}

    void UsePort(const tavo::platform::SpoolerFilePort& port) {
        const QString failed = tavo::test::UseStatusWindowSim(folder, sim, {printer}, port);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    void TearDown() override { tavo::test::ClearStatusWindowSim(); }

    QString TextOf(StatusMainWindow* window, int pane, int control) const {
        const QWidget* widget = window->control(pane, control);
        return widget ? tavo::ui::ControlTextOf(widget)
                      : QStringLiteral("<no control %1 on pane %2>").arg(control).arg(pane);
    }

    void Screenshot(StatusMainWindow* window, const char* file) const {
        if (file == nullptr)
            return;
        QApplication::processEvents();
        tavo::test::SaveScreenshot(*window, QString::fromLatin1(file));
    }

    // The window, shown, once it sees the printer through the connection it should.
    StatusMainWindow* OpenWindow(ConnectionState connection) {
        int32_t error = 0;
        PswWindowHandles handles{};
        PswAccelerators accelerators = nullptr;
        EXPECT_EQ(InitializeStatusWindowEx(printer.toLocal8Bit().constData(), 0, 1, &handle, &handles,
                                           &accelerators, &error),
                  0);
        StatusMainWindow* window = StatusMainWindow::of(handle);
        if (window == nullptr)
            return nullptr;
        EXPECT_TRUE(WaitFor([&] { return window->context().status->connection() == connection; }))
            << "the window never saw the simulated printer";
        EXPECT_EQ(DisplayStatusWindow(handle, PSW_SHOW_BY_USER), 0);
        return window;
    }

    QTemporaryDir folder;
    tavo::test::PrinterSim sim;
    QString printer = QStringLiteral("Office P7315ex");
    PswWindow handle = nullptr;
};

// A printer on a standard TCP/IP port, read over SNMP.
class StatusWindowScenarios : public WindowOnSimulator {
protected:
    StatusWindowScenarios() : WindowOnSimulator(tavo::test::PrinterSimOptions().withSnmp()) {}
    void SetUp() override { UsePort(tavo::test::SimulatorTcpPort(sim)); }
};

// A printer on a USB port and nothing else: no SNMP, the status comes through the USB device.
class UsbStatusWindow : public WindowOnSimulator {
protected:
    UsbStatusWindow() : WindowOnSimulator(tavo::test::PrinterSimOptions().withUsb()) {}
    void SetUp() override { UsePort(tavo::test::SimulatorUsbPort()); }
};

TEST_F(StatusWindowScenarios, ShowTextRemedyAndConsumableRows) {
    StatusMainWindow* window = OpenWindow(ConnectionState::Network);
    ASSERT_NE(window, nullptr);

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Back to a ready printer with nothing open, jammed or worn.
        for (const char* reset :
             {"status-word 1 0", "status-word 2 0", "status-word 3 0x1", "hw-error 000-000", "jam 0 0",
              "cover 1 closed", "tray 2 closed", "toner 80 80 80 80", "toner-state 0 0 0 0",
              "snmp-layout ordered", "snmp-fault none"})
            ASSERT_TRUE(sim.command(QString::fromLatin1(reset))) << reset;
        for (const char* command : scenario.commands)
            ASSERT_TRUE(sim.command(QString::fromLatin1(command))) << command;
        window->selectTab(scenario.tab);
        for (const Expected& expected : scenario.shown) {
            // An icon control is owner-drawn; its caption names the mark it draws.
            const QString want = expected.text != nullptr
                                     ? QString::fromUtf16(expected.text)
                                     : StatusWindowArtwork().Description(static_cast<int>(expected.icon));
            const bool seen = WaitFor([&] {
                const QString shown = TextOf(window, expected.pane, expected.control);
                return expected.prefix ? shown.startsWith(want) : shown == want;
            });
            EXPECT_TRUE(seen) << "pane " << expected.pane << " control " << expected.control << " shows \""
                              << TextOf(window, expected.pane, expected.control).toStdString() << "\", not \""
                              << want.toStdString() << "\"";
        }
        Screenshot(window, scenario.screenshot);
    }
    EXPECT_EQ(DestroyStatusWindow(handle), 0);
}

TEST_F(UsbStatusWindow, AUsbPrinterShowsItsStateAndFollowsIt) {
    StatusMainWindow* window = OpenWindow(ConnectionState::Usb);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return TextOf(window, 153, 201) == QStringLiteral("Ready to print."); }))
        << "shows \"" << TextOf(window, 153, 201).toStdString() << "\"";
    for (const char* command :
         {"toner 60 35 0 8", "hw-error 077-300", "cover 1 open", "status-word 3 0x8000"})
        ASSERT_TRUE(sim.command(QString::fromLatin1(command))) << command;
    EXPECT_TRUE(WaitFor([&] {
        return TextOf(window, 153, 201) == QStringLiteral("The Front Cover is open.\n077-300");
    })) << "shows \""
        << TextOf(window, 153, 201).toStdString() << "\"";
    EXPECT_EQ(TextOf(window, 156, 211), QStringLiteral("Close the Front Cover."));
    window->selectTab(1);
    EXPECT_TRUE(WaitFor([&] { return TextOf(window, 157, 443) == QStringLiteral("Replace"); }));
    Screenshot(window, "interpret-usb-consumables.png");
    window->selectTab(0);
    Screenshot(window, "interpret-usb-cover-open.png");
    EXPECT_EQ(DestroyStatusWindow(handle), 0);
}

} // namespace
