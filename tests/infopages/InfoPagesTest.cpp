// The Printer Information and Reports pages on the simulated printer: what they show for the printer's
// states, what they send, what they keep in the context and tell the navigation pane.
#include "toolbox/pages/info/InfoPages.h"

#include "../page/PageOnSimulator.h"
#include "support/TextsFit.h"
#include "toolbox/pages/info/MenuSettingsReportPage.h"
#include "toolbox/pages/info/PanelLanguageReportPage.h"
#include "toolbox/pages/info/PrinterInfoPage.h"
#include "toolbox/pages/info/ReportsPage.h"
#include "toolbox/pages/info/TcpIpReportPage.h"
#include "toolbox/pages/info/TrayReportPage.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QTreeWidget>

namespace tavo::toolbox::testing {
namespace {

using Message = RecordingPane::Message;

constexpr char InfoQueries[] =
    "@PJL INFO IWADEVICE\r\n@PJL INFO IWADEFAULTCOUNTRY\r\n@PJL INFO IWAOPTIONS\r\n";
constexpr char ReportsQueries[] = "@PJL INFO IWADEVICE\r\n@PJL INFO IWAOPTIONS\r\n";

// A pane with one of the pages, bound to a context on the simulated printer.
class InfoPageTest : public PageOnSimulatorTest {
protected:
    // The base builds each page through MakeInfoPage; every test in this file, and in
    // ReportsPageTest below, starts from this fixture.
    InfoPageTest() : PageOnSimulatorTest(MakeInfoPage, QSize(560, 420)) {}

    // The base's SetUp runs first, then a printer is started, so every test begins with a
    // factory-state simulator already reachable before its first ShowPage.
    void SetUp() override {
        PageOnSimulatorTest::SetUp();
        StartPrinter();
    }

    // A fresh simulated printer in its factory state (or the state file's), reached over the network (its
    // device ID by SNMP).
    void StartPrinter(const QString& stateFile = {}) {
        // Each call replaces the running simulator, so commands sent to the earlier one are gone;
        // the tests call it at the top of each case so no case inherits another's state.
        StartSimulator(test::PrinterSimOptions().withSnmp().withState(stateFile));
    }

    // Looks a list up by control id on each call; it defaults to the Printer Information list, and
    // the other report pages pass their own list ids.
    QTreeWidget* List(int id = PrinterInfoPage::ListId) const {
        return page->Controls().Get<QTreeWidget>(id);
    }
    // Takes column 1, the value column, of each top-level row from top to bottom; column 0 holds
    // the label, as ShownRows further down reads it.
    std::vector<QString> ShownValues(int listId = PrinterInfoPage::ListId) const {
        std::vector<QString> values;
        for (int row = 0; row < List(listId)->topLevelItemCount(); ++row)
            values.push_back(List(listId)->topLevelItem(row)->text(1));
        return values;
    }

    // Keeps the simulator's report events, including "unknown report" ones, so that a report name
    // the printer did not recognise still shows up as a mismatch instead of vanishing from the
    // list.
    QStringList ReportEvents() {
        QStringList reports;
        for (const QString& event : sim->events()) {
            if (event.startsWith("report ") || event.startsWith("unknown report"))
                reports.append(event);
        }
        return reports;
    }
    // Counts every ServiceTagChanged the recording pane has seen so far; the tests run
    // QCoreApplication::processEvents before calling this and compare against earlier counts, not
    // against zero.
    int ServiceTagMessages() const {
        return static_cast<int>(
            std::count_if(pane->messages.begin(), pane->messages.end(),
                          [](const Message& m) { return m.message == PageMessage::ServiceTagChanged; }));
    }
};

// ---- Printer Information ----

const std::vector<QString> AllMissing(11, QStringLiteral("--"));

// One printer state for the Printer Information page: the commands put the simulator in that
// state, and the other fields are what the page must show and leave in the context after one read.
struct InfoCase {
    const char* name;
    std::vector<QString> commands; // control commands that set the printer's state
    std::vector<QString> rows;     // the value column, top to bottom
    // Expected context->firmwareNew; the cases give 201404100000 and 201302250000 as new, while
    // 201302242359 (one minute earlier), "2024/13/45" and an empty version are not.
    bool firmwareNew;
    QString country;
    QString options;
};

// Each case inverts firmwareNew before the read and clears the log, so both the context fields and
// the single request are proven to come from that read alone.
TEST_F(InfoPageTest, ShowsThePrinterAsItAnswersAndKeepsTheContextCurrent) {
    const std::vector<InfoCase> cases = {
        {"factory state",
         {},
         {"7PX3K2Q", "16843209473", "TVP7315000123", "Color Laser", "", "512 MBytes", "533 MHertz",
          "201404100000", "01.12", "31 Pages/Minute (Max)", "31 Pages/Minute (Max)"},
         true,
         "UNITEDKINGDOM",
         "DUPLEX HDD TRAY2 MPC"},
        {"monochrome, first firmware of the newer generation, no memory figure",
         {"info IWADEVICE PRINTERTYPE MONO", "info IWADEVICE FWVER 201302250000",
          "info IWADEVICE TOTALMEMORY ", "info IWADEVICE ASSETNUM ACME-0042", "country FRANCE",
          "options DUPLEX"},
         {"7PX3K2Q", "16843209473", "TVP7315000123", "Monochrome Laser", "ACME-0042", "", "533 MHertz",
          "201302250000", "01.12", "31 Pages/Minute (Max)", "31 Pages/Minute (Max)"},
         true,
         "FRANCE",
         "DUPLEX"},
        {"unknown type, firmware a minute older, no speeds",
         {"info IWADEVICE PRINTERTYPE LASER", "info IWADEVICE FWVER 201302242359",
          "info IWADEVICE COLORSPEED ", "info IWADEVICE MONOSPEED ", "info IWADEVICE PROCESSER "},
         {"7PX3K2Q", "16843209473", "TVP7315000123", "", "", "512 MBytes", "", "201302242359", "01.12", "",
          ""},
         false,
         "UNITEDKINGDOM",
         "DUPLEX HDD TRAY2 MPC"},
        {"firmware version that is no date code",
         {"info IWADEVICE FWVER 2024/13/45", "info IWADEVICE SERVICETAG ", "options ", "country "},
         {"", "16843209473", "TVP7315000123", "Color Laser", "", "512 MBytes", "533 MHertz", "2024/13/45",
          "01.12", "31 Pages/Minute (Max)", "31 Pages/Minute (Max)"},
         false,
         "",
         ""},
        {"empty firmware version",
         {"info IWADEVICE FWVER "},
         {"7PX3K2Q", "16843209473", "TVP7315000123", "Color Laser", "", "512 MBytes", "533 MHertz", "",
          "01.12", "31 Pages/Minute (Max)", "31 Pages/Minute (Max)"},
         false,
         "UNITEDKINGDOM",
         "DUPLEX HDD TRAY2 MPC"},
    };
    // Before any read the eleven rows hold "--"; after a read an empty value shows as an empty
    // cell, as the monochrome case's memory row does.
    ShowPage(InfoPageId::PrinterInformation);
    EXPECT_EQ(ShownValues(), AllMissing) << "nothing read yet";
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh printer per case, so the commands of the previous case (type, firmware, country)
        // do not carry over.
        StartPrinter();
        for (const QString& command : c.commands)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        // Set to the opposite of the expected value, so a read that left the field untouched would
        // fail the check below.
        context->firmwareNew = !c.firmwareNew; // the read must set it either way
        sim->clearLog();
        Read();
        EXPECT_EQ(ShownValues(), c.rows);
        EXPECT_TRUE(List()->isEnabled());
        EXPECT_EQ(context->firmwareNew, c.firmwareNew);
        EXPECT_EQ(context->defaultCountry, c.country);
        EXPECT_EQ(context->options, c.options);
        // Exactly one request per read, and its body must equal InfoQueries byte for byte, order
        // included.
        EXPECT_EQ(Requests(), QList<QByteArray>{test::PrinterSim::frame(InfoQueries)})
            << "one read, these lines";
        EXPECT_EQ(page->RequestFlags(), PageFlags::Read);
    }
    // Checked once after all five cases: none of them, not even the odd firmware strings, may
    // raise a message box.
    EXPECT_TRUE(boxes.empty());
}

// Each fault follows a good read, so any value that survived the failed one would differ from "--"
// and show up.
TEST_F(InfoPageTest, AFailedReadGreysTheListAndLeavesNothingOfAnEarlierOne) {
    // Four ways to fail: a section with only three keys, all keys in lower case, the country
    // section removed, and no reply at all.
    const std::vector<std::pair<const char*, std::vector<QString>>> faults = {
        {"a required key missing", {"info-body IWADEVICE SERVICETAG=7PX3K2Q\\nEXPCODE=1\\nSERIALNUM=S"}},
        {"keys in another case",
         {"info-body IWADEVICE "
          "servicetag=7PX3K2Q\\nexpcode=1\\nserialnum=S\\nprintertype=COLOR\\nassetnum=\\n"
          "totalmemory=512\\nprocesser=533\\nfwver=201404100000\\nmcuver=01.12\\ncolorspeed=31\\nmonospeed="
          "31"}},
        {"a section the printer does not know", {"info-remove IWADEFAULTCOUNTRY"}},
        {"the printer goes silent", {"reply always silent"}},
    };
    ShowPage(InfoPageId::PrinterInformation);
    for (const auto& [name, commands] : faults) {
        SCOPED_TRACE(name);
        StartPrinter();
        Read();
        // Row 0 is the service tag; its factory value proves the page held real values before the
        // fault.
        ASSERT_EQ(ShownValues()[0], "7PX3K2Q") << "a good read first";
        for (const QString& command : commands)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        // Cleared here so that only the box of this fault's read is counted below.
        boxes.clear();
        Read();
        EXPECT_EQ(ShownValues(), AllMissing);
        EXPECT_FALSE(List()->isEnabled()) << "greyed";
        // A failed read also empties the service tag kept in the context, not just the list.
        EXPECT_EQ(context->serviceTag, "");
        EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});

        // Shown again on a printer that answers, the page reads again and is whole.
        StartPrinter();
        // The list stays greyed until the page is shown again; the Read alone is not what
        // re-enables it.
        ShowPage(InfoPageId::PrinterInformation);
        Read();
        EXPECT_TRUE(List()->isEnabled());
        // Row 3 is the printer type, "Color Laser" in the factory state, as the first InfoCase
        // lists it.
        EXPECT_EQ(ShownValues()[3], "Color Laser");
    }
}

TEST_F(InfoPageTest, TheNavigationPaneHearsOfAServiceTagThatChanged) {
    ShowPage(InfoPageId::PrinterInformation);
    Read();
    // Messages are counted only after the event loop has run, so each check is preceded by
    // processEvents.
    QCoreApplication::processEvents();
    // The first read counts as a change, since the context held no tag before it.
    EXPECT_EQ(ServiceTagMessages(), 1) << "none shown before";
    Read();
    QCoreApplication::processEvents();
    EXPECT_EQ(ServiceTagMessages(), 1) << "the same tag posts nothing";
    // The same tag in lower case: the comparison ignores case, so no message is expected.
    ASSERT_TRUE(sim->command("info IWADEVICE SERVICETAG 7px3k2q"));
    Read();
    QCoreApplication::processEvents();
    EXPECT_EQ(ServiceTagMessages(), 1) << "the tag compares without regard to case";
    // A really different tag: the count rises to two and both the context and row 0 take the tag
    // as the printer sent it.
    ASSERT_TRUE(sim->command("info IWADEVICE SERVICETAG 9ZZ9ZZ9"));
    Read();
    QCoreApplication::processEvents();
    EXPECT_EQ(ServiceTagMessages(), 2);
    EXPECT_EQ(context->serviceTag, "9ZZ9ZZ9");
    EXPECT_EQ(ShownValues()[0], "9ZZ9ZZ9");
}

// Destroying the window keeps the read values: the next ShowPage fills the list without a new
// read.
TEST_F(InfoPageTest, ValuesOutliveTheWindowAndShowAgainWithIt) {
    ShowPage(InfoPageId::PrinterInformation);
    Read();
    const std::vector<QString> read = ShownValues();
    page->DestroyWindow();
    ShowPage(InfoPageId::PrinterInformation);
    std::vector<QString> expected = read;
    // Row 4 is the asset number, the one value that is empty in the factory state (see the first
    // InfoCase).
    expected[4] = "--"; // an empty value shows "--" until this window's first reply
    EXPECT_EQ(ShownValues(), expected);
}

// ---- Reports ----

class ReportsPageTest : public InfoPageTest {
protected:
    // Looks up a report button by its control id.
    QPushButton* Button(int id) const { return page->Controls().Get<QPushButton>(id); }
    // One entry per report in the order of ReportsPage::Reports(); the tests expect eleven.
    std::vector<bool> ButtonsEnabled() const {
        std::vector<bool> enabled;
        for (const ReportsPage::Report& report : ReportsPage::Reports())
            enabled.push_back(Button(report.buttonId)->isEnabled());
        return enabled;
    }
};

// A read first enables the buttons; then each click must send exactly its own one-line job and
// produce exactly one report event on the printer.
TEST_F(ReportsPageTest, EachButtonPrintsItsOwnReportOnce) {
    ShowPage(InfoPageId::Reports);
    sim->clearLog();
    Read();
    EXPECT_EQ(Requests(), QList<QByteArray>{test::PrinterSim::frame(ReportsQueries)});
    EXPECT_EQ(ButtonsEnabled(), std::vector<bool>(11, true));
    for (const ReportsPage::Report& report : ReportsPage::Reports()) {
        // The report's full PJL line, e.g. "@PJL REPORTPRINT PRINTERSETTINGS"; it is also the
        // whole body of the expected request.
        const QByteArray line = report.command.toLatin1();
        SCOPED_TRACE(line.constData());
        sim->clearLog();
        Button(report.buttonId)->click();
        EXPECT_EQ(Requests(), QList<QByteArray>{test::PrinterSim::frame(line)});
        // "@PJL REPORTPRINT" is 16 characters; mid(16) leaves " PRINTERSETTINGS" and trimmed()
        // drops the space, giving the name the event carries.
        const QString name = QString::fromLatin1(line.mid(16).trimmed()); // after "@PJL REPORTPRINT "
        EXPECT_EQ(ReportEvents(), QStringList{"report " + name});
        EXPECT_EQ(page->RequestFlags(), PageFlags::PrintReport);
        // After each report the page asks for a pause of 2000 ms after the send.
        EXPECT_EQ(page->DelayAfterSendMs(), 2000);
    }
    EXPECT_TRUE(boxes.empty());
}

// clickedDuring can become true only if the first click's exchange lets the event loop run before
// click() returns, which is when this zero-interval timer fires.
TEST_F(ReportsPageTest, AClickWhileAReportIsSentSendsNoSecond) {
    ShowPage(InfoPageId::Reports);
    Read();
    sim->clearLog();
    // While the first report is under way, the user presses another button and the first one again.
    bool clickedDuring = false;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // The flag makes the extra clicks happen once, even though the timer keeps firing while
        // the exchange runs.
        if (page->ExchangeRunning() && !clickedDuring) {
            clickedDuring = true;
            // A different button and then the running one again; per the check below, 1700 is the
            // button whose report is PRINTERSETTINGS.
            Button(1707)->click();
            Button(1700)->click();
        }
    });
    clicker.start(0);
    // click() returns only after the first exchange, so stopping the timer right after it ends the
    // extra clicks.
    Button(1700)->click();
    clicker.stop();
    EXPECT_TRUE(clickedDuring) << "the report ended before a second click could come";
    EXPECT_EQ(ReportEvents(), QStringList{"report PRINTERSETTINGS"});
    // One request in all: neither click made during the exchange was queued for later.
    EXPECT_EQ(Requests().size(), 1);
}

// Removing the options section makes the Reports page's read fail, as it queries that section.
TEST_F(ReportsPageTest, AFailedCheckGreysTheButtonsUntilTheNextShow) {
    ShowPage(InfoPageId::Reports);
    Read();
    QCoreApplication::processEvents();
    EXPECT_EQ(ServiceTagMessages(), 1);
    ASSERT_TRUE(sim->command("info-remove IWAOPTIONS"));
    Read();
    // All eleven buttons greyed after the failed read; a click on one then sends nothing.
    EXPECT_EQ(ButtonsEnabled(), std::vector<bool>(11, false));
    EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});
    sim->clearLog();
    Button(1707)->click(); // greyed: nothing happens
    EXPECT_TRUE(Requests().isEmpty());

    // The options section is put back with its factory value and a new tag is set, so the next
    // show must both re-enable the buttons and report the tag.
    ASSERT_TRUE(sim->command("options DUPLEX HDD TRAY2 MPC"));
    ASSERT_TRUE(sim->command("info IWADEVICE SERVICETAG 9ZZ9ZZ9"));
    ShowPage(InfoPageId::Reports);
    Read();
    EXPECT_EQ(ButtonsEnabled(), std::vector<bool>(11, true));
    QCoreApplication::processEvents();
    // Two because the first read's tag already posted one message.
    EXPECT_EQ(ServiceTagMessages(), 2) << "a new tag is told to the pane";
    EXPECT_EQ(context->serviceTag, "9ZZ9ZZ9");
}

// ---- TCP/IP and panel language reports ----

struct TcpIpCase {
    // One printer state for the TCP/IP page and its two expected lists.
    const char* name;
    std::vector<QString> commands;
    // IPv4 rows: mode, address, subnet mask, gateway.
    std::vector<QString> ipv4;
    // IPv6 rows: manual on or off, manual address, link-local address.
    std::vector<QString> ipv6;
};

// The options decide which interface is shown: with MPC the wired keys, without it the WL-prefixed
// wireless ones; a wireless choice with no wireless keys shows "--" even though wired values are
// present.
TEST_F(InfoPageTest, TcpIpReportShowsTheInterfaceTheOptionsName) {
    const std::vector<TcpIpCase> cases = {
        {"wired card (MPC)",
         {},
         {"DHCP", "192.168.1.100", "255.255.255.0", "192.168.1.1"},
         {"Off", "::", "fe80::200:aaff:fe5c:3e71"}},
        {"wireless only",
         {"options DUPLEX TRAY2", "info IWATCPIP WLIPMODE MANUAL", "info IWATCPIP WLVSMANUAL ON",
          "info IWATCPIP WLVSIPADDRESS \"2001:db8::7\""},
         {"Panel", "192.168.1.101", "255.255.255.0", "192.168.1.1"},
         {"On", "2001:db8::7", "fe80::200:aaff:fe5c:3e72"}},
        {"wireless only, printer reports no wireless values",
         {"options DUPLEX",
          "info-body IWATCPIP IPMODE=DHCP\\nIPADDRESS=c0a80001\\nSNMADDRESS=ffffff00\\nGTWADDRESS=c0a80101\\n"
          "VSMANUAL=OFF\\nVSIPADDRESS=\"::\"\\nVSAUTOLINKLOCAL=\"fe80::1\""},
         {"--", "--", "--", "--"},
         {"--", "--", "--"}},
        {"wireless keys listed before the wired ones",
         {"info-body IWATCPIP "
          "WLIPADDRESS=c0a80165\\nVSIPADDRESS=\"fd00::9\"\\nIPMODE=DHCP\\nIPADDRESS=c0a80164\\n"
          "SNMADDRESS=ffffff00\\nGTWADDRESS=c0a80101\\nVSMANUAL=ON\\nVSAUTOLINKLOCAL=\"fe80::1\""},
         {"DHCP", "192.168.1.100", "255.255.255.0", "192.168.1.1"},
         {"On", "fd00::9", "fe80::1"}},
        {"garbage and empty values",
         {"info IWATCPIP IPMODE WHATEVER", "info IWATCPIP IPADDRESS zz00zz00", "info IWATCPIP SNMADDRESS ",
          "info IWATCPIP GTWADDRESS c0a80001", "info IWATCPIP VSMANUAL MAYBE"},
         {"--", "--", "--", "192.168.0.1"},
         {"--", "::", "fe80::200:aaff:fe5c:3e71"}},
    };
    // Shown once; each case starts its own printer and reads again into the same window.
    ShowPage(InfoPageId::TcpIp);
    for (const TcpIpCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter();
        for (const QString& command : c.commands)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        Read();
        EXPECT_EQ(ShownValues(TcpIpReportPage::Ipv4List), c.ipv4);
        EXPECT_EQ(ShownValues(TcpIpReportPage::Ipv6List), c.ipv6);
        // Three queries in this order for every case, whichever interface is shown.
        EXPECT_EQ(Requests(), QList<QByteArray>{test::PrinterSim::frame(
                                  "@PJL INFO IWADEVICE\r\n@PJL INFO IWAOPTIONS\r\n@PJL INFO IWATCPIP\r\n")});
    }
    EXPECT_TRUE(boxes.empty());

    // A failed read greys both lists and headings and forgets the values.
    ASSERT_TRUE(sim->command("info-remove IWATCPIP"));
    Read();
    // Four IPv4 rows and three IPv6 rows, all reset.
    EXPECT_EQ(ShownValues(TcpIpReportPage::Ipv4List), std::vector<QString>(4, "--"));
    EXPECT_EQ(ShownValues(TcpIpReportPage::Ipv6List), std::vector<QString>(3, "--"));
    // Both headings are greyed too, not only the lists.
    for (const int id : {TcpIpReportPage::Ipv4Heading, TcpIpReportPage::Ipv4List,
                         TcpIpReportPage::Ipv6Heading, TcpIpReportPage::Ipv6List})
        EXPECT_FALSE(page->Controls().Find(id)->isEnabled()) << id;
}

// A known keyword shows its name; an unknown or empty one shows an empty cell, not "--" and not
// the earlier language.
TEST_F(InfoPageTest, PanelLanguageReportShowsTheLanguageOrNothingStale) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"ENGLISH", "English"}, {"GERMAN", "German"}, {"KLINGON", ""}, {"", ""}};
    ShowPage(InfoPageId::PanelLanguage);
    // Before any read the single row shows "--".
    EXPECT_EQ(ShownValues(PanelLanguageReportPage::ListId), std::vector<QString>{"--"});
    for (const auto& [keyword, text] : cases) {
        SCOPED_TRACE(keyword.toStdString());
        ASSERT_TRUE(sim->command("set LANG " + keyword));
        sim->clearLog();
        Read();
        EXPECT_EQ(ShownValues(PanelLanguageReportPage::ListId), std::vector<QString>{text});
        // The language query comes first, before the device and options queries.
        EXPECT_EQ(Requests(), QList<QByteArray>{test::PrinterSim::frame(
                                  "@PJL DINQUIRE LANG\r\n@PJL INFO IWADEVICE\r\n@PJL INFO IWAOPTIONS\r\n")});
    }
    // "?" is not a value: the read counts as failed, so the row goes back to "--", the list greys
    // and one box appears.
    ASSERT_TRUE(sim->command("unset LANG")); // the printer answers "?"
    Read();
    EXPECT_EQ(ShownValues(PanelLanguageReportPage::ListId), std::vector<QString>{"--"});
    EXPECT_FALSE(List(PanelLanguageReportPage::ListId)->isEnabled());
    EXPECT_EQ(boxes, std::vector<int>{PageTextId::CommunicationFailed});
}

// One printer state for the Tray Settings page.
struct TrayCase {
    const char* name;
    std::vector<QString> commands;
    // Sixteen rows in all: six for the MPF, five for each tray.
    std::vector<QString> trays; // MPF mode, MPF popup, size, Y, X, type; tray 1 popup, ...; tray 2 popup, ...
    // The single row of the priority list, e.g. "Tray1->Tray2->MPF" in the factory state.
    QString priority;
};

// Rows that do not apply show "--": the MPF's rows when it is driver specified, tray 2's when the
// options lack TRAY2, custom sizes when the size is not custom.
TEST_F(InfoPageTest, TrayReportShowsWhatAppliesToTheTraysThePrinterHas) {
    // The unit labels that end a custom size, e.g. "254 Millimeters(mm)" or "11.7 Inches(\")".
    const QString mm = "Millimeters(mm)";
    const QString in = "Inches(\")";
    const QString a4 = "A4 (210x297mm)";
    const std::vector<TrayCase> cases = {
        {"factory state: two trays, MPF panel specified",
         {},
         {"Panel Specified", "On", a4, "--", "--", "Plain", "On", a4, "--", "--", "Plain", "On", "Auto", "--",
          "--", "Plain"},
         "Tray1->Tray2->MPF"},
        {"MPF driver specified, one tray with a custom size clamped to its range",
         {"set IWAMODE_MPFFEED ON", "set INTRAY1SIZE UNIVERSAL", "set IWAINTRAY1SIZE_HEIGHT 6000",
          "set IWAINTRAY1SIZE_WIDTH 1200", "options DUPLEX", "info IWATRAYPRIORITY PRIORITY2 SMH"},
         {"Driver Specified", "--", "--", "--", "--", "--", "On", "Custom Size", "254 " + mm, "148 " + mm,
          "Plain", "--", "--", "--", "--", "--"},
         "Tray1->MPF"},
        {"inches, custom sizes in the MPF and tray 2, an unknown paper type",
         {"set IWALENGTHUNIT INCH", "set INSMHSIZE UNIVERSAL", "set INTRAY2SIZE UNIVERSAL",
          "set IWAINTRAY1MEDIA GLITTER", "set IWATRAY2POP OFF"},
         {"Panel Specified", "On", "Custom Size", "11.7 " + in, "8.3 " + in, "Plain", "On", a4, "--", "--",
          "", "Off", "Custom Size", "11.7 " + in, "8.3 " + in, "Plain"},
         "Tray1->Tray2->MPF"},
        {"no options reported, a length unit the page does not know",
         {"options ", "set IWALENGTHUNIT FURLONG", "set INTRAY1SIZE UNIVERSAL"},
         {"Panel Specified", "On", a4, "--", "--", "Plain", "On", "Custom Size", "--", "--", "Plain", "--",
          "--", "--", "--", "--"},
         ""},
    };
    // Shown once; each case starts its own printer and reads into the same window.
    ShowPage(InfoPageId::Trays);
    for (const TrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter();
        for (const QString& command : c.commands)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        Read();
        EXPECT_EQ(ShownValues(TrayReportPage::TrayList), c.trays);
        EXPECT_EQ(ShownValues(TrayReportPage::PriorityList), std::vector<QString>{c.priority});
        ASSERT_EQ(Requests().size(), 1);
        const QByteArray request = Requests().front();
        // The first nine bytes of an empty frame are its prefix before the first line, so the body
        // must open with the MPF popup query.
        EXPECT_TRUE(
            request.startsWith(test::PrinterSim::frame({}).left(9) + "@PJL DINQUIRE IWAMODE_MPFPOP\r\n"));
        EXPECT_TRUE(
            request.contains("@PJL DINQUIRE IWAINTRAY2MEDIA\r\n@PJL INFO IWATRAYPRIORITY\r\n@PJL DINQUIRE "
                             "IWALENGTHUNIT\r\n@PJL INFO IWADEVICE\r\n@PJL INFO IWAOPTIONS\r\n"));
        // Twenty-three PJL lines in the one request, whatever the printer's state.
        EXPECT_EQ(request.count("@PJL "), 23);
    }
    EXPECT_TRUE(boxes.empty());

    // Removing the priority section fails the read: all sixteen tray rows and the priority row
    // return to "--" and the four controls grey.
    ASSERT_TRUE(sim->command("info-remove IWATRAYPRIORITY"));
    Read();
    EXPECT_EQ(ShownValues(TrayReportPage::TrayList), std::vector<QString>(16, "--"));
    EXPECT_EQ(ShownValues(TrayReportPage::PriorityList), std::vector<QString>{"--"});
    for (const int id : {TrayReportPage::TrayHeading, TrayReportPage::TrayList,
                         TrayReportPage::PriorityHeading, TrayReportPage::PriorityList})
        EXPECT_FALSE(page->Controls().Find(id)->isEnabled()) << id;
}

// One printer state for the Menu Settings page.
struct MenuCase {
    const char* name;
    std::vector<QString> commands;
    // Twenty with a duplex unit; the second case, without one, removes five labels and leaves
    // fifteen.
    int systemRows;                                 // rows left in the system settings list
    std::vector<std::pair<QString, QString>> shown; // label, value (any list)
    std::vector<QString> removed;                   // labels no list holds
};

// The date and time rows follow the printer's clock settings: 24-hour time ends in a space where
// the 12-hour form has AM or PM, hour 0 shows as 12 AM and hour 13 as 01 PM.
TEST_F(InfoPageTest, MenuSettingsReportShowsTheSettingsThatApply) {
    const std::vector<MenuCase> cases = {
        {"factory state: duplex, hard disk, United Kingdom",
         {},
         20,
         {{"Power Saver Timer - Sleep", "10 minutes"},
          {"Power Saver Timer - Power Off Timer", "Auto Detect (180 minutes)"},
          {"Fault Time-out", "60 seconds"},
          {"RAM Disk", "--"},
          {"Time Zone", "UTC -05:00"},
          {"Set Date", "13/06/14"},
          {"Set Time", "09:30 "}},
         {}},
        {"no duplex unit, RAM disk on, France, 12-hour clock just after midnight",
         {"options TRAY2", "country FRANCE", "set IWAERRTIMEOUT 0", "set IWAMEMFS_SIZE 100",
          "info CLOCKSETTING DATE_FORMAT DMY", "info CLOCKSETTING MON 2", "info CLOCKSETTING MDAY 5",
          "info CLOCKSETTING TIME_FORMAT 12H", "info CLOCKSETTING HOUR 0", "info CLOCKSETTING MIN 5"},
         15,
         {{"Fault Time-out", "Off"},
          {"RAM Disk", "100MBytes"},
          {"Set Date", "05/02/13"},
          {"Set Time", "12:05 AM"}},
         {"Power Saver Timer - Power Off Timer", "Banner Sheet Insert Position", "Banner Sheet Specify Tray",
          "Letterhead 2 Sided", "Report 2 Sided Print"}},
        {"power-off timer on, RAM disk off without RAM, afternoon",
         {"options DUPLEX", "set IWAOFFMODESW ON", "set OFFMODETIME 60", "set IWAMEMFSSW OFF",
          "info IWADEVICE RAMDISKDEF 0", "info CLOCKSETTING DATE_FORMAT MDY",
          "info CLOCKSETTING TIME_FORMAT 12H", "info CLOCKSETTING HOUR 13", "info CLOCKSETTING MIN 5"},
         20,
         {{"Power Saver Timer - Power Off Timer", "On (60 minutes)"},
          {"RAM Disk", "--"},
          {"Set Date", "06/14/13"},
          {"Set Time", "01:05 PM"}},
         {}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPrinter();
        for (const QString& command : c.commands)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        // Cleared so that the rows removed depend on this read's options and country, not on
        // values left in the context by an earlier case.
        context->options.clear();
        context->defaultCountry.clear();
        ShowPage(InfoPageId::MenuSettings); // rows removed stay removed while a window exists
        Read();
        EXPECT_EQ(List(MenuSettingsReportPage::SystemList)->topLevelItemCount(), c.systemRows);
        std::map<QString, QString> rows;
        // Walks every list id from SystemList to AltitudeList, so these ids must be consecutive.
        for (int list = MenuSettingsReportPage::SystemList; list <= MenuSettingsReportPage::AltitudeList;
             ++list) {
            for (int row = 0; row < List(list)->topLevelItemCount(); ++row)
                rows[List(list)->topLevelItem(row)->text(0)] = List(list)->topLevelItem(row)->text(1);
        }
        for (const auto& [label, value] : c.shown)
            EXPECT_EQ(rows[label], value) << label.toStdString();
        for (const QString& label : c.removed)
            EXPECT_EQ(rows.count(label), 0u) << label.toStdString();
        ASSERT_EQ(Requests().size(), 1);
        // Forty PJL lines in the one request.
        EXPECT_EQ(Requests().front().count("@PJL "), 40);
    }
    EXPECT_TRUE(boxes.empty());

    // Removing the clock section fails the whole read: every list greys and every row, not just
    // the clock rows, returns to "--".
    ASSERT_TRUE(sim->command("info-remove CLOCKSETTING"));
    Read();
    for (int list = MenuSettingsReportPage::SystemList; list <= MenuSettingsReportPage::AltitudeList;
         ++list) {
        EXPECT_FALSE(List(list)->isEnabled()) << list;
        for (int row = 0; row < List(list)->topLevelItemCount(); ++row)
            EXPECT_EQ(List(list)->topLevelItem(row)->text(1), "--")
                << List(list)->topLevelItem(row)->text(0).toStdString();
    }
}

// ---- Over-long values ----

struct LongValueCase {
    // A page, the state for its first read, and the state file that replaces it for the second.
    const char* name;
    int pageId;
    std::vector<QString> before;                    // control commands for the first read
    QByteArray state;                               // the printer's state file for the second
    // Each expected value must match in length and content.
    std::vector<std::pair<QString, QString>> shown; // label, value (any list of the page)
};

// All rows of all lists of the page, by label.
std::map<QString, QString> ShownRows(const PageBase& page) {
    std::map<QString, QString> rows;
    for (const QTreeWidget* list : page.findChildren<QTreeWidget*>()) {
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows[list->topLevelItem(row)->text(0)] = list->topLevelItem(row)->text(1);
    }
    return rows;
}

// Each case reads the factory state first, then a printer whose state file holds 64 KiB values,
// and checks that each such value either shows in full or shows no value at all.
TEST_F(InfoPageTest, ValuesOf64KiBShowAsTheirRowsSayAndNothingOfTheReadBefore) {
    // 64 * 1024 = 65536 characters each.
    const QByteArray letters(64 * 1024, 'Q');
    const QByteArray digits(64 * 1024, '7');
    // The 8-byte address repeated 8192 times is also 65536 bytes.
    const QByteArray hex = QByteArray("c0a80164").repeated(8 * 1024);
    const QString longText = QString::fromLatin1(letters);
    const QString longNumber = QString::fromLatin1(digits);
    // A device section without SERIALNUM and TOTALMEMORY; the first case appends both with 64 KiB
    // values.
    const QByteArray device = "[info IWADEVICE]\nSERVICETAG=7PX3K2Q\nEXPCODE=16843209473\n"
                              "PRINTERTYPE=COLOR\nASSETNUM=\nPROCESSER=533\nFWVER=201404100000\n"
                              "MCUVER=01.12\nCOLORSPEED=31\nMONOSPEED=31\nRAMDISKDEF=100\n";
    const std::vector<LongValueCase> cases = {
        {"Printer Information: text, a number with its unit, a firmware version",
         InfoPageId::PrinterInformation,
         {},
         device + "SERIALNUM=" + letters + "\nTOTALMEMORY=" + digits + "\n",
         {{"Printer Serial Number", longText},
          {"Memory Capacity", longNumber + " MBytes"},
          {"Tavo Service Tag Number", "7PX3K2Q"}}},
        {"Menu Settings: minutes, seconds, a table keyword",
         InfoPageId::MenuSettings,
         {},
         "[defaults]\nPOWERSAVETIME=" + digits + "\nIWAERRTIMEOUT=" + digits +
             "\nIWADEFAULTPAPER=" + letters + "\n",
         {{"Power Saver Timer - Sleep", longNumber + " minutes"},
          {"Fault Time-out", longNumber + " seconds"},
          {"Default Paper Size", ""},
          {"Power Saver Timer - Deep Sleep", "20 minutes"}}},
        {"TCP/IP Settings: an address, an IPv6 text",
         InfoPageId::TcpIp,
         {"info IWATCPIP VSMANUAL ON", "info IWATCPIP VSIPADDRESS \"fd00::9\""},
         "[info IWATCPIP]\nIPMODE=DHCP\nIPADDRESS=" + hex + "\nSNMADDRESS=ffffff00\nGTWADDRESS=c0a80101\n" +
             "VSMANUAL=ON\nVSIPADDRESS=\"" + letters + "\"\nVSAUTOLINKLOCAL=\"fe80::1\"\n",
         {{"IP Address", "--"}, {"Manual Address", longText}, {"Subnet Mask", "255.255.255.0"}}},
        {"Tray Settings: a custom length, a paper type",
         InfoPageId::Trays,
         {"set INTRAY1SIZE UNIVERSAL", "set IWAINTRAY1MEDIA THICK"},
         "[defaults]\nINTRAY1SIZE=UNIVERSAL\nIWAINTRAY1SIZE_HEIGHT=" + digits +
             "\nIWAINTRAY1MEDIA=" + letters + "\n",
         {{"Tray 1 Paper Size", "Custom Size"},
          {"Tray 1 Custom Size \u2013 Y", "--"},
          {"Tray 1 Paper Type", ""}}},
        {"Panel Language: a language keyword",
         InfoPageId::PanelLanguage,
         {},
         "[defaults]\nLANG=" + letters + "\n",
         {{"Panel Language", ""}}},
    };
    for (const LongValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // First a read of the factory state, so that a value kept from it would show.
        StartPrinter();
        for (const QString& command : c.before)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        page = nullptr;
        ShowPage(c.pageId);
        Read();
        // The rows of the factory read, kept to check below that no value of it survives.
        const std::map<QString, QString> before = ShownRows(*page);

        QTemporaryFile state;
        ASSERT_TRUE(state.open());
        state.write(c.state);
        // Flushed so the whole state is on disk before the simulator opens the file by its name.
        state.flush();
        StartPrinter(state.fileName());
        Read();
        const std::map<QString, QString> after = ShownRows(*page);
        for (const auto& [label, value] : c.shown) {
            ASSERT_EQ(after.count(label), 1u) << label.toStdString();
            // Comparing the sizes first gives a short failure message; the full compare below
            // prints only the first 40 characters instead of 64 KiB.
            EXPECT_EQ(after.at(label).size(), value.size()) << label.toStdString();
            EXPECT_TRUE(after.at(label) == value)
                << label.toStdString() << ": " << after.at(label).left(40).toStdString();
        }
        // Every row the state changed now shows something else than the first read did: nothing stale.
        for (const auto& [label, value] : c.shown) {
            if (value.size() > 100 || value.isEmpty() || value == "--") {
                EXPECT_NE(before.at(label), value) << label.toStdString() << " shows the same before";
            }
        }
        // Over-long values are not a failure: every list stays enabled.
        for (const QTreeWidget* list : page->findChildren<QTreeWidget*>())
            EXPECT_TRUE(list->isEnabled()) << "the read succeeded";
    }
    EXPECT_TRUE(boxes.empty());
}

// A 64 KiB tag still reaches the context whole and posts one message; the Reports buttons stay
// enabled.
TEST_F(ReportsPageTest, AServiceTagOf64KiBReachesTheContextAndThePane) {
    ShowPage(InfoPageId::Reports);
    Read();
    ASSERT_EQ(context->serviceTag, "7PX3K2Q");
    const QByteArray tag(64 * 1024, 'T');
    QTemporaryFile state;
    ASSERT_TRUE(state.open());
    // The device section holds only the tag and the serial number, yet the read still succeeds.
    state.write("[info IWADEVICE]\nSERVICETAG=" + tag + "\nSERIALNUM=TVP7315000123\n");
    state.flush();
    StartPrinter(state.fileName());
    // Taken after the restart and before the read, so only the read's message is counted.
    const int messages = ServiceTagMessages();
    Read();
    EXPECT_EQ(context->serviceTag, QString::fromLatin1(tag));
    EXPECT_EQ(ServiceTagMessages(), messages + 1);
    EXPECT_EQ(ButtonsEnabled(), std::vector<bool>(ReportsPage::Reports().size(), true));
    EXPECT_TRUE(boxes.empty());
}

// ---- Every page in each language ----

TEST_F(InfoPageTest, PagesShowWholeInEnglishAndGerman) {
    // 1033 and 1031 are the Windows language identifiers for English (United States) and German.
    for (const quint16 language : {quint16(1033), quint16(1031)}) {
        SCOPED_TRACE(language);
        // The main window is dropped and the pane built again after the language changes, on the
        // printer already running.
        mainWindow.reset();
        UseLanguage(language); // on the same printer
        MakePane();
        for (const int id : {InfoPageId::PrinterInformation, InfoPageId::MenuSettings, InfoPageId::Reports,
                             InfoPageId::TcpIp, InfoPageId::Trays, InfoPageId::PanelLanguage}) {
            page = nullptr;
            ShowPage(id);
            Read();
            EXPECT_TRUE(test::TextsFit(*page)) << "page " << id;
            // One screenshot per page and language, named by both.
            SaveScreenshot(QStringLiteral("page-%1-%2.png").arg(id).arg(language));
        }
        // Every row of the list is in view, none cut off.
        page = pane->findChild<PrinterInfoPage*>();
        ASSERT_NE(page, nullptr);
        ShowPage(InfoPageId::PrinterInformation);
        Read();
        // Row 10 is the last of the eleven rows.
        const QRect last = List()->visualItemRect(List()->topLevelItem(10));
        EXPECT_TRUE(List()->viewport()->rect().contains(last)) << "the last row is in view";
        // Row 5 is the memory capacity; its unit comes from resource text 7043, so it follows the
        // language ("512 MBytes" in the English factory case).
        EXPECT_EQ(ShownValues()[5], QStringLiteral("512 ") + context->resources.Text(7043));
    }
}

} // namespace
} // namespace tavo::toolbox::testing
