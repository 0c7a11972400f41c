/*
 * Checks that SpoolerBidiGuard clears the bidi attribute only on spooler queues whose port matches
 * a target and type, and later puts it back. Each test builds its own print server state with USB,
 * TCP, WSD and parallel ports, and queues with and without bidi, and wraps it in a FakeSpooler. A
 * two-part lookup turns host names and WSD ports into addresses. Parameterised cases call Suspend,
 * then check the switched names, that other attribute bits survive, and that Restore writes only
 * to switched queues. Further tests cover restore on destruction, a second Restore, a queue
 * removed in between, and the same flow against a spooler file.
 */
#include "toolbox/app/SpoolerBidiGuard.h"

#include "platform/spooler/FileSpooler.h"
#include "support/FakeSpooler.h"
#include "toolbox/app/SystemStartupServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace tavo::toolbox {
namespace {

using platform::PrinterAttributeEnableBidi;
using testing_support::FakeSpooler;
using testing_support::SpoolerState;

constexpr quint32 Bidi = PrinterAttributeEnableBidi;
constexpr quint32 Shared = 0x8; // an unrelated attribute that must survive

std::shared_ptr<SpoolerState> PrintServer() {
    auto state = std::make_shared<SpoolerState>();
    state->ports = {
        {"USB001", "USBMON.DLL"},   {"USB002", "USBMON.DLL"},         {"IP_office", "TCPMON.DLL"},
        {"IP_other", "TCPMON.DLL"}, {"WSD-1234", "WSD Port Monitor"}, {"LPT1:", "Local Port"},
    };
    state->configuredAddresses = {{"IP_office", "office.printer"}, {"IP_other", "127.0.0.8"}};
    // UsbB's port is written in lower case, so a USB001 target must match without regard to case.
    // UsbAlreadyOff lacks bidi and must be neither switched nor written. UsbOther and Parallel
    // match no target used below.
    state->printers = {
        {"UsbA", "USB001", Bidi | Shared},   {"UsbB", "usb001", Bidi},
        {"UsbAlreadyOff", "USB001", Shared}, {"UsbOther", "USB002", Bidi},
        {"NetByName", "IP_office", Bidi},    {"NetOther", "IP_other", Bidi},
        {"NetWsd", "WSD-1234", Bidi},        {"Parallel", "LPT1:", Bidi},
    };
    return state;
}

NetworkPortLookup Lookup() {
    return {
        [](const QString& name) -> std::optional<QString> {
            if (name == "office.printer") {
                return QStringLiteral("127.0.0.9");
            }
            return name;
        },
        [](const QString& port) -> std::optional<QString> {
            if (port == "WSD-1234") {
                return QStringLiteral("127.0.0.9");
            }
            return std::nullopt;
        },
    };
}

// The USB cases use type 1 and the network cases type 2. switched is compared as an ordered
// QStringList, so the guard must report the names in this order.
struct GuardCase {
    const char* name;
    QString target;
    int type;
    QStringList switched;
};

// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

class SpoolerBidiGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(SpoolerBidiGuardTest, SwitchesOffOnlyMatchingQueuesThatHadBidiAndRestoresThem) {
    const GuardCase& c = GetParam();
    const auto state = PrintServer();
    // Snapshot taken before Suspend changes the shared state, so both phases can compare against
    // the original attributes.
    const QList<platform::SpoolerPrinter> before = state->printers;
    FakeSpooler spooler(state);
    SpoolerBidiGuard guard(spooler, Lookup());

    // Suspend's return value is the number of queues it switched, which must equal the expected
    // list's size.
    EXPECT_EQ(guard.Suspend(c.target, c.type), c.switched.size());
    EXPECT_EQ(guard.SwitchedPrinters(), c.switched);
    for (const auto& printer : before) {
        // Only the bidi bit is cleared on a switched queue. For example, UsbA goes from Bidi |
        // Shared to Shared, while UsbAlreadyOff keeps Shared.
        const quint32 expected =
            c.switched.contains(printer.name) ? printer.attributes & ~Bidi : printer.attributes;
        EXPECT_EQ(state->AttributesOf(printer.name), expected) << printer.name.toStdString();
    }

    guard.Restore();
    for (const auto& printer : before) {
        EXPECT_EQ(state->AttributesOf(printer.name), printer.attributes) << printer.name.toStdString();
    }
    // Queues never switched off are never written, not even to the same value.
    for (const QString& written : std::as_const(state->attributeWrites)) {
        EXPECT_TRUE(c.switched.contains(written)) << written.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerBidiGuardTest,
    ::testing::Values(GuardCase{"UsbPortIgnoringCase", "USB001", 1, {"UsbA", "UsbB"}},
                      GuardCase{"UsbLowerCaseTarget", "usb001", 1, {"UsbA", "UsbB"}},
                      GuardCase{
                          "NetworkByResolvedAddressAndWsdHost", "127.0.0.9", 2, {"NetByName", "NetWsd"}},
                      GuardCase{"NetworkNumericAddress", "127.0.0.8", 2, {"NetOther"}},
                      // A USB port name as a network target matches nothing, and the reverse.
                      GuardCase{"UsbNameAsNetworkTarget", "USB001", 2, {}},
                      GuardCase{"AddressAsUsbTarget", "127.0.0.9", 1, {}},
                      GuardCase{"Unknown", "USB009", 1, {}}),
    [](const ::testing::TestParamInfo<GuardCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SpoolerBidiGuardLifetimeTest, RestoresOnceAndOnDestruction) {
    const auto state = PrintServer();
    FakeSpooler spooler(state);
    {
        SpoolerBidiGuard guard(spooler, Lookup());
        // USB001 catches UsbA and UsbB (port usb001) but not UsbAlreadyOff, so two are switched.
        ASSERT_EQ(guard.Suspend("USB001", 1), 2);
        // Leaving the scope without Restore (the main window ended abnormally) still restores.
    }
    EXPECT_EQ(state->AttributesOf("UsbA"), Bidi | Shared);
    EXPECT_EQ(state->AttributesOf("UsbB"), Bidi);

    SpoolerBidiGuard guard(spooler, Lookup());
    ASSERT_EQ(guard.Suspend("USB001", 1), 2);
    guard.Restore();
    // Someone switches it off again afterwards: a second restore must not touch it.
    ASSERT_TRUE(spooler.SetPrinterAttributes("UsbA", Shared));
    const auto writes = state->attributeWrites.size();
    guard.Restore();
    EXPECT_EQ(state->AttributesOf("UsbA"), Shared);
    EXPECT_EQ(state->attributeWrites.size(), writes);
}

TEST(SpoolerBidiGuardLifetimeTest, QueueRemovedMeanwhileIsSkipped) {
    const auto state = PrintServer();
    FakeSpooler spooler(state);
    SpoolerBidiGuard guard(spooler, Lookup());
    ASSERT_EQ(guard.Suspend("USB001", 1), 2);
    // The queue disappears between Suspend and Restore. Restore must still bring back bidi on UsbB
    // instead of stopping at the missing one.
    state->printers.removeIf([](const platform::SpoolerPrinter& p) { return p.name == "UsbA"; });
    guard.Restore();
    EXPECT_EQ(state->AttributesOf("UsbB"), Bidi);
}

TEST(SpoolerBidiGuardFileTest, ChangesOnlyTheQueuesThatHadBidiInTheSpoolerFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("spooler.json");
    platform::SpoolerFileContent content;
    // IP_a gets its address from the port's IPAddress setting in the file, which the production
    // port lookup must read to match 127.0.0.7.
    content.ports = {{"USB001", "USBMON.DLL", {}}, {"IP_a", "TCPMON.DLL", {{"IPAddress", "127.0.0.7"}}}};
    content.printers = {{"On", "USB001", Bidi | Shared}, {"Off", "USB001", Shared}, {"Net", "IP_a", Bidi}};
    ASSERT_TRUE(platform::WriteSpoolerFile(file, content));
    // Opens a fresh FileSpooler on every call, so it sees what was written to disk rather than any
    // in-memory state. A missing printer yields a default SpoolerPrinter's attributes.
    const auto attributes = [&file](const QString& name) {
        return platform::FileSpooler(file).Printer(name).value_or(platform::SpoolerPrinter{}).attributes;
    };

    platform::FileSpooler spooler(file);
    for (const auto& [target, type, switched] : {std::tuple{QString("USB001"), 1, QString("On")},
                                                 std::tuple{QString("127.0.0.7"), 2, QString("Net")}}) {
        // A new guard for each target keeps the first iteration's switched list out of the second.
        // SystemStartupServices supplies the real port lookup instead of the fake one.
        SpoolerBidiGuard guard(spooler, SystemStartupServices().PortLookup(spooler));
        ASSERT_EQ(guard.Suspend(target, type), 1) << target.toStdString();
        EXPECT_EQ(guard.SwitchedPrinters(), QStringList{switched});
        EXPECT_EQ(attributes(switched) & Bidi, 0u);
        EXPECT_EQ(attributes("Off"), Shared);
        guard.Restore();
        EXPECT_EQ(attributes("On"), Bidi | Shared);
        EXPECT_EQ(attributes("Off"), Shared);
        EXPECT_EQ(attributes("Net"), Bidi);
    }
}

} // namespace
} // namespace tavo::toolbox
