// The selection window's search against simulated printers: which printers it lists and how it treats a typed
// address, without a window.
#include "toolbox/app/select/PrinterSearch.h"

#include "SimulatedSite.h"
#include "platform/spooler/Spooler.h"
#include "toolbox/app/select/SearchThread.h"
#include "toolbox/comm/snmp/SnmpClient.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// The model text the USB search reports for the supported printer.
constexpr char Model[] = "P7315ex Color Laser";

class PrinterSearchTest : public ::testing::Test {
protected:
    // Sets the SNMP client's version state to -1 before each test, so every test starts from the
    // same state.
    void SetUp() override { SnmpClient::SetVersionState(-1); }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    // QCoreApplication keeps references to argc and argv, so these members are declared before it:
    // they are built first and destroyed after it.
    QCoreApplication application_{argc_, argv_};
};

// Sorted by name, so the comparison does not depend on the order in which the printers answered.
QList<NetworkRow> Sorted(QList<NetworkRow> rows) {
    std::sort(rows.begin(), rows.end(),
              [](const NetworkRow& a, const NetworkRow& b) { return a.name < b.name; });
    return rows;
}

TEST_F(PrinterSearchTest, NetworkListHoldsExactlyTheSupportedPrintersThatGiveTheirMac) {
    test::SimulatedSite site({.network = true, .usb = false});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    SearchStop stop;
    PrinterSearch search(stop);
    // NetworkRows turns the merged entries into display rows of name, ports and address.
    const QList<NetworkRow> rows = NetworkRows(search.SearchNetwork());
    // Another model and the printer without MAC are left out; the one printer on two addresses is one row.
    const QList<NetworkRow> expected{
        {"TavoP7315-10000A", "IP_dual/IP_v6", site.DualIpv4() + "/::1"},
        {"TavoP7315-20000B", "Office", site.Plain()},
    };
    EXPECT_EQ(Sorted(rows), expected);
    // The dual printer's row is found by its joined port text, which appears only once.
    const auto dual = std::find_if(rows.begin(), rows.end(),
                                   [](const NetworkRow& r) { return r.ports == "IP_dual/IP_v6"; });
    ASSERT_NE(dual, rows.end());
    // TargetFromAddressColumn keeps the text before the slash, so choosing that row connects to
    // the IPv4 address.
    EXPECT_EQ(TargetFromAddressColumn(dual->address), site.DualIpv4())
        << "the IPv4 address is the one chosen";
}

TEST_F(PrinterSearchTest, UsbListHoldsPrintersThatGiveTheirSerialNumber) {
    test::SimulatedSite site({.network = false, .usb = true});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    // Holding one device open makes it answer as busy during the search.
    ASSERT_TRUE(site.HoldBusyDevice());
    SearchStop stop;
    PrinterSearch search(stop);
    // busy is an out-parameter that the search counts up, so it is set to 0 before each call.
    int busy = 0;
    const UsbPrinterList list = search.SearchUsb(busy);
    // USB002 answered without a serial number, USB003 has no model, USB004 is held, USB005 is gone: only the
    // held one counts as busy.
    EXPECT_EQ(list, (UsbPrinterList{{"USB001", Model, test::SimulatedSite::UsbSerial()}}));
    EXPECT_EQ(busy, 1);
    // Both queues must end with the attributes they had before the search: Desk with only
    // bidirectional support, and Desk copy with its own value.
    EXPECT_EQ(site.AttributesOf("Desk"), platform::PrinterAttributeEnableBidi) << "the queue is restored";
    EXPECT_EQ(site.AttributesOf("Desk copy"), 0x8u);

    site.ReleaseBusyDevice();
    busy = 0;
    // After the release, the held printer answers too, so two printers are listed and none is
    // busy.
    EXPECT_EQ(search.SearchUsb(busy).size(), 2) << "the released printer answers the next search";
    EXPECT_EQ(busy, 0);
}

TEST_F(PrinterSearchTest, TypedAddressIsCheckedByNameAndModel) {
    test::SimulatedSite site({.network = true, .usb = false});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    // The scale is removed at the end of the test so that later tests use the normal time-outs.
    qputenv("QVSNMP_TIMEOUT_SCALE", "0.1"); // the silent address waits out the request time-out
    struct Case {
        QString typed;
        std::optional<PrinterChoice> choice;
    };
    // Each typed text maps to the expected choice, or to nullopt when it is refused: blank,
    // overlong, URL-shaped, scoped IPv6, unresolvable, silent and other-model texts are all
    // refused, and a spooler port name resolves to that port's address.
    const Case cases[] = {
        {site.Plain(), PrinterChoice{site.Plain(), TargetTypeNetwork}},
        {"::1", PrinterChoice{"::1", TargetTypeNetwork}},
        {"Office", PrinterChoice{site.Plain(), TargetTypeNetwork}}, // a spooler port's configured address
        {"", std::nullopt},
        {"   ", std::nullopt},
        {QString(300, u'a'), std::nullopt},
        {"http://" + site.Plain(), std::nullopt},
        {"fe80::1%lo", std::nullopt},
        {"printer.invalid", std::nullopt},
        {site.Silent(), std::nullopt},
        {site.OtherModel(), std::nullopt},
        {site.NoMac(), PrinterChoice{site.NoMac(), TargetTypeNetwork}}, // the model check needs no MAC
    };
    SearchStop stop;
    PrinterSearch search(stop);
    for (const Case& c : cases) {
        // Only the first 40 characters label a failure, which keeps the 300-character case
        // readable.
        SCOPED_TRACE(c.typed.left(40).toStdString());
        EXPECT_EQ(search.CheckTypedAddress(c.typed), c.choice);
    }
    qunsetenv("QVSNMP_TIMEOUT_SCALE");
}

TEST_F(PrinterSearchTest, BothSearchesSwitchToUsbOnlyWhenNoNetworkPrinterWasFound) {
    test::SimulatedSite site({.network = false, .usb = true});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    SearchStop stop;
    PrinterSearch search(stop);
    // With no network printer and two USB printers, a search for both reports switchToUsb so the
    // window can turn to the USB list.
    const SearchOutcome both = search.Run(SearchKind::Both, {});
    EXPECT_TRUE(both.network.isEmpty());
    EXPECT_EQ(both.usb.size(), 2);
    EXPECT_TRUE(both.switchToUsb);
    EXPECT_FALSE(search.Run(SearchKind::Usb, {}).switchToUsb) << "only the first, two-sided search switches";
}

TEST_F(PrinterSearchTest, StoppedThreadEndsEarlyAndDeliversOnce) {
    test::SimulatedSite site({.network = false, .usb = true});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    std::atomic<int> delivered{0};
    std::atomic<bool> cancelled{false};
    {
        // The thread object lives only in this block, so its destructor runs while the search is
        // still going.
        SearchThread thread;
        ASSERT_TRUE(thread.Start(SearchKind::Both, {}, [&](SearchOutcome outcome) {
            cancelled = outcome.cancelled;
            ++delivered;
        }));
        EXPECT_FALSE(thread.Start(SearchKind::Both, {}, [&](SearchOutcome) { ++delivered; }))
            << "a second start while the first runs is refused";
        // Destruction stops and joins the running search.
    }
    // Exactly one delivery, marked cancelled: the refused start never called its callback, and the
    // stopped search still reported once.
    EXPECT_EQ(delivered.load(), 1);
    EXPECT_TRUE(cancelled.load());
}

} // namespace
} // namespace tavo::toolbox
