// The status manager against the simulated printer: items follow the printer's status objects within one
// poll, a printer that stops answering reads as unavailable and comes back, forced refreshes complete.
#include "platform/messages/WindowMessages.h"
#include "platform/spooler/FileSpooler.h"
#include "platform/usb/UsbDevice.h"
#include "statuswindow/status/ManagerLibrary.h"
#include "statuswindow/status/StatusItemTable.h"
#include "support/EventLoop.h"
#include "support/PrinterSim.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo::statuswindow;
using tavo::test::WaitFor;

namespace {

// Collects the messages posted to its handle.
class MessageSink : public QObject {
public:
    // Registers this object to get a handle that the library can post to, and unregisters it on
    // destruction. Only WindowMessageEvent events are recorded, as message numbers in arrival
    // order; all other events go to QObject.
    MessageSink() : handle(tavo::platform::RegisterWindowHandle(this)) {}
    ~MessageSink() override { tavo::platform::UnregisterWindowHandle(handle); }
    bool event(QEvent* event) override {
        if (event->type() != tavo::platform::WindowMessageEvent::EventType)
            return QObject::event(event);
        received.push_back(static_cast<tavo::platform::WindowMessageEvent*>(event)->message());
        return true;
    }
    void* handle;
    std::vector<std::uint32_t> received;
};

// QCoreApplication keeps references to argc and argv, so they live in static storage for the whole
// process.
int argc = 1;
char name[] = "qvsrm_simulator_test";
char* argv[] = {name, nullptr};

// The library bound by name against a simulated printer that the spooler file names on a port of the test's
// choosing.
class ManagerFixture : public ::testing::Test {
protected:
    // Creates the application only once for all suites and never deletes it.
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // lives for the process
    }

    explicit ManagerFixture(tavo::test::PrinterSimOptions options) : sim(std::move(options)) {}

    // Writes a spooler file with one printer, "Office P7315ex", on the given port. It points the
    // environment at that file, the temporary folder, the simulator's SNMP port and short poll and
    // time-out values, and only then binds the library from TAVO_BIN_DIR.
    void bindTo(const tavo::platform::SpoolerFilePort& port) {
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
        ASSERT_TRUE(folder.isValid());
        const QString spoolerFile = folder.filePath(QStringLiteral("spooler.json"));
        tavo::platform::SpoolerFileContent content;
        content.printers.append({QStringLiteral("Office P7315ex"), port.name, 0});
        content.ports.append(port);
        ASSERT_TRUE(tavo::platform::WriteSpoolerFile(spoolerFile, content));
        qputenv("TAVO_SPOOLER_FILE", spoolerFile.toLocal8Bit());
        qputenv("TAVO_REGISTRY_ROOT", folder.path().toLocal8Bit());
        qputenv("QVSRM_SNMP_PORT", QByteArray::number(sim.snmpPort()));
        qputenv("QVSRM_POLL_MS", "200");
        qputenv("QVSRM_SNMP_TIMEOUT_MS", "3000");
        qputenv("QVSRM_SNMP_RETRIES", "0");
        const QString library = qEnvironmentVariable("TAVO_BIN_DIR") + QStringLiteral("/libQVSRM.so");
        ASSERT_EQ(manager.bind(library), 0);
        api = manager.entryPoints();
    }

    // Closes only a session that open actually produced.
    void TearDown() override {
        if (session)
            api.CloseManager(session);
    }

    // Opens the session, then asks for every templated item in one registration. Names are joined
    // with ';' and the messages follow in the same order: names "A;B" go with messages {mA, mB}.
    void open() {
        ASSERT_EQ(api.OpenManagerExW(u16(u"Office P7315ex"), 0, 3, &session), 0u);
        ASSERT_NE(session, nullptr);
        std::u16string names;
        std::vector<std::uint32_t> messages;
        for (const StatusItemTemplate& item : statusItemTemplates()) {
            names += (names.empty() ? u"" : u";") + std::u16string(item.name);
            messages.push_back(item.message);
        }
        void* registration = nullptr;
        ASSERT_EQ(api.SetNotificationMsgExW(session, static_cast<std::uint32_t>(messages.size()),
                                            u16(names.c_str()), sink.handle, messages.data(), &registration),
                  0u);
    }

    static const QvWChar* u16(const char16_t* text) { return reinterpret_cast<const QvWChar*>(text); }

    // Uses the same two-call size protocol as the API: the size first, then the value. Any failure
    // gives an empty vector.
    std::vector<std::uint8_t> item(const char16_t* itemName) {
        std::uint32_t needed = 0;
        if (api.GetPrinterStatusW(session, u16(itemName), nullptr, 0, &needed) != 0)
            return {};
        std::vector<std::uint8_t> value(needed);
        if (api.GetPrinterStatusW(session, u16(itemName), value.data(), needed, &needed) != 0)
            return {};
        return value;
    }

    bool received(std::uint32_t message) {
        return std::find(sink.received.begin(), sink.received.end(), message) != sink.received.end();
    }

    // A command to the simulated printer, the item it changes, what that item then holds, and the message
    // that tells of the change.
    struct FollowCase {
        QString command;
        const char16_t* item;
        std::uint32_t message;
        std::function<bool(const std::vector<std::uint8_t>&)> holds;
    };
    // Each case in turn: the item follows the command and its message arrives.
    void expectEachFollows(const std::vector<FollowCase>& cases) {
        for (const FollowCase& c : cases) {
            sink.received.clear();
            ASSERT_TRUE(sim.command(c.command)) << c.command.toStdString();
            EXPECT_TRUE(WaitFor([&] { return c.holds(item(c.item)); })) << c.command.toStdString();
            EXPECT_TRUE(WaitFor([&] { return received(c.message); }))
                << c.command.toStdString() << ": no message";
        }
    }

    // The sink is declared last, so it is destroyed first. TearDown has closed the session by
    // then.
    tavo::test::PrinterSim sim;
    QTemporaryDir folder;
    ManagerLibrary manager;
    ManagerEntryPoints api;
    void* session = nullptr;
    MessageSink sink;
};

// A printer on a standard TCP/IP port, read over SNMP.
class QvsrmSimulatorTest : public ManagerFixture {
protected:
    QvsrmSimulatorTest() : ManagerFixture(tavo::test::PrinterSimOptions().withSnmp()) {}
    // The port uses the TCPMON.DLL monitor with the simulator's address as IPAddress, so the
    // manager reads the printer over SNMP.
    void SetUp() override {
        bindTo({QStringLiteral("IP_office"),
                QStringLiteral("TCPMON.DLL"),
                {{QStringLiteral("IPAddress"), sim.address()}}});
    }
};

TEST_F(QvsrmSimulatorTest, ItemsFollowThePrinterWithinOnePoll) {
    open();
    ASSERT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 7; }))
        << "the printer never read as available";
    // Status words sit 4 bytes apart in CurrentStatus; offset 8 holds word 3.
    EXPECT_EQ(readDword(item(u"CurrentStatus"), 8), 1u); // word 3: ready
    EXPECT_EQ(readWideText(item(u"Port"), 4, 512), u"IP_office");
    // The item is 584 bytes even before the simulator is told of any printing job.
    EXPECT_EQ(item(u"PrintingJobInfo").size(), 584u);
    EXPECT_EQ(readWideText(item(u"ServiceTag"), 0, 64), u"7PX3K2Q");

    // hw-error 077-300 packs as 77 << 16 | 300 = 5046572. Cover 2 sets bit 1, which gives 2. The
    // first three toner values come back reversed: 10 20 30 0 becomes 30, 20, 10, 0. With 80 15 0
    // 80, the 0 level becomes 2 (empty) in byte 0 and the 15 becomes 3 (low) in byte 1. Drum bytes
    // mirror all four arguments: byte 0 is the last argument and byte 3 the first.
    expectEachFollows({
        {QStringLiteral("status-word 3 0x8000"), u"CurrentStatus", WmUser + 11,
         [](const auto& v) { return readDword(v, 8) == 0x8000; }},
        {QStringLiteral("hw-error 077-300 5"), u"ErrHWError", WmUser + 26,
         [](const auto& v) { return readDword(v, 0) == (77u << 16 | 300u); }},
        {QStringLiteral("cover 2 open"), u"ErrCoverOpen", WmUser + 17,
         [](const auto& v) { return readDword(v, 0) == 2; }},
        {QStringLiteral("toner 10 20 30 0"), u"TonerRemain", WmUser + 14,
         [](const auto& v) { return v.size() == 4 && v[0] == 30 && v[1] == 20 && v[2] == 10 && v[3] == 0; }},
        // A cartridge reports its state with its level: empty, low, fine.
        {QStringLiteral("toner 80 15 0 80"), u"ErrSupplies", WmUser + 19,
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{2, 3, 0, 0};
         }},
        {QStringLiteral("drum 5 6 7 8"), u"DrumRemain", WmUser + 40,
         [](const auto& v) { return v.size() == 4 && v[3] == 5 && v[0] == 8; }},
        {QStringLiteral("drum 0 40 3 40"), u"ErrSupplies2", WmUser + 41, // K worn out, M almost
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{0, 3, 0, 2};
         }},
        {QStringLiteral("tray 2 open"), u"PrinterBinConfig", WmUser + 7,
         [](const auto& v) {
             // The item holds a count of 3 trays, then 12 bytes per tray. Byte 6 of the second
             // tray's record, at 4 + 12 + 6 = 22, reads 0xFD for an open tray.
             return readDword(v, 0) == 3 && v.size() >= 4 + 24 + 7 && v[4 + 12 + 6] == 0xFD;
         }},
        {QStringLiteral("printer-jobs anna,Bert"), u"PrinterQueue", WmUser + 6,
         [](const auto& v) { return readDword(v, 0) == 2 && readWideText(v, 4 + 580 + 512, 68) == u"Bert"; }},
        {QStringLiteral("printing Quarterly report"), u"PrintingJobInfo", WmUser + 5,
         [](const auto& v) { return readWideText(v, 0, 584) == u"Quarterly report"; }},
    });
}

TEST_F(QvsrmSimulatorTest, APrinterThatStopsAnsweringReadsAsUnavailableUntilItAnswersAgain) {
    open();
    ASSERT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 7; }));
    ASSERT_TRUE(sim.command(QStringLiteral("snmp off")));
    // Cleared after SNMP is turned off, so the awaited message must come from the lost printer.
    sink.received.clear();
    EXPECT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 0; }));
    EXPECT_TRUE(WaitFor([&] { return received(WmUser + 2); }));
    // With no status words read, CurrentStatus holds 0, while ServiceTag keeps its last value.
    EXPECT_EQ(readDword(item(u"CurrentStatus"), 8), 0u);             // no status: nothing to interpret
    EXPECT_EQ(readWideText(item(u"ServiceTag"), 0, 64), u"7PX3K2Q"); // the last known value stays
    ASSERT_TRUE(sim.command(QStringLiteral("snmp both")));
    EXPECT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 7; }));
}

TEST_F(QvsrmSimulatorTest, ForcedRefreshesCompleteOncePerRequest) {
    open();
    std::u16string names = u"PrinterExtStatus;CurrentStatus;ServiceTag;DisplayLang;SpoolerStatus";
    void* first = nullptr;
    void* second = nullptr;
    // Counts UTF-16 bytes including the terminating null: the 67 characters give (67 + 1) * 2 =
    // 136.
    const auto bytes = static_cast<std::uint32_t>((names.size() + 1) * 2);
    ASSERT_EQ(api.SetReqPrinterStatusMsgW(session, u16(u"RefreshStatus"), u16(names.c_str()), bytes,
                                          sink.handle, WmUser + 101, &first),
              0u);
    // A second, identical request gets its own handle; both must post WmUser + 101, so the count
    // reaches 2.
    ASSERT_EQ(api.SetReqPrinterStatusMsgW(session, u16(u"RefreshStatus"), u16(names.c_str()), bytes,
                                          sink.handle, WmUser + 101, &second),
              0u);
    EXPECT_TRUE(
        WaitFor([&] { return std::count(sink.received.begin(), sink.received.end(), WmUser + 101) == 2; }));
    std::uint32_t value = 0;
    // One variable takes both out values, since only the result codes matter here.
    EXPECT_EQ(api.ResSetPrinterStatus(session, first, &value, &value), 0u);
    EXPECT_EQ(api.ResSetPrinterStatus(session, second, &value, &value), 0u);
    // A handle is spent by its first result: asking again for `second` must fail.
    EXPECT_NE(api.ResSetPrinterStatus(session, second, &value, &value), 0u); // only once
}

TEST_F(QvsrmSimulatorTest, BadArgumentsAreRefusedWithoutReadingPastThem) {
    // The unknown name, the 300-character name and the null name must each be refused; the session
    // stays null after the first.
    EXPECT_NE(api.OpenManagerExW(u16(u"No such printer"), 0, 3, &session), 0u);
    EXPECT_EQ(session, nullptr);
    const std::u16string longName(300, u'x');
    EXPECT_NE(api.OpenManagerExW(u16(longName.c_str()), 0, 3, &session), 0u);
    EXPECT_NE(api.OpenManagerExW(nullptr, 0, 3, &session), 0u);
    int notASession = 0;
    std::uint32_t needed = 0;
    // Called before any session exists, with the address of a plain int as the handle.
    EXPECT_EQ(api.GetPrinterStatusW(&notASession, u16(u"Port"), nullptr, 0, &needed), 6u);
    open();
    std::vector<std::uint8_t> small(3);
    // A 3-byte buffer cannot hold the 4-byte TonerRemain item. The call still reports the size it
    // needs.
    EXPECT_EQ(api.GetPrinterStatusW(session, u16(u"TonerRemain"), small.data(), 3, &needed), 122u);
    EXPECT_EQ(needed, 4u);
    EXPECT_NE(api.GetPrinterStatusW(session, u16(u"NoSuchItem"), nullptr, 0, &needed), 0u);
    void* registration = nullptr;
    const std::uint32_t message = WmUser + 1;
    // The count says two, but only one name and one message are given. The call must refuse.
    EXPECT_NE(api.SetNotificationMsgExW(session, 2, u16(u"Port"), sink.handle, &message, &registration), 0u);
}

// A printer on a USB port: no SNMP at all, the status comes from the device ID the USB device answers.
class QvsrmUsbTest : public ManagerFixture {
protected:
    QvsrmUsbTest() : ManagerFixture(tavo::test::PrinterSimOptions().withUsb()) {}
    void SetUp() override {
        // Set before bindTo so the device directory is known when the library is bound.
        qputenv("TAVO_USB_SIM_DIR", sim.usbDir().toLocal8Bit());
        // The port is USB001 on USBMON.DLL with no settings, so nothing is read over SNMP.
        bindTo({QStringLiteral("USB001"), QStringLiteral("USBMON.DLL"), {}});
    }
    // Closes the session through the base class before removing the variable.
    void TearDown() override {
        ManagerFixture::TearDown();
        qunsetenv("TAVO_USB_SIM_DIR");
    }
};

TEST_F(QvsrmUsbTest, AUsbPrinterReportsItsStatusThroughItsDeviceId) {
    open();
    ASSERT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 7; }))
        << "the USB printer never read as available";
    EXPECT_EQ(readWideText(item(u"Port"), 4, 512), u"USB001");
    EXPECT_EQ(readDword(item(u"CurrentStatus"), 8), 1u); // word 3: ready
    EXPECT_EQ(item(u"TonerRemain"), (std::vector<std::uint8_t>{80, 80, 80, 80}));

    // Word 4 sits at offset 12. Cover 3 sets bit 2, which gives 4. The second toner command
    // changes only the last level, from 8 to 9, so TonerRemain changes again and its message is
    // posted anew. Drum-state and drum values come back fully reversed, as 10 0 0 3 becomes {3, 0,
    // 0, 10}.
    expectEachFollows({
        {QStringLiteral("status-word 4 0x12345678"), u"CurrentStatus", WmUser + 11,
         [](const auto& v) { return readDword(v, 12) == 0x12345678; }},
        {QStringLiteral("hw-error 077-300"), u"ErrHWError", WmUser + 26,
         [](const auto& v) { return readDword(v, 0) == (77u << 16 | 300u); }},
        {QStringLiteral("toner 60 35 0 8"), u"ErrSupplies", WmUser + 19, // Y empty, K low
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{2, 0, 0, 3};
         }},
        {QStringLiteral("toner 60 35 0 9"), u"TonerRemain", WmUser + 14,
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{0, 35, 60, 9};
         }},
        {QStringLiteral("drum-state 10 0 0 3"), u"ErrSupplies2", WmUser + 41,
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{3, 0, 0, 10};
         }},
        {QStringLiteral("drum 50 60 70 4"), u"DrumRemain", WmUser + 40,
         [](const auto& v) {
             return v == std::vector<std::uint8_t>{4, 70, 60, 50};
         }},
        {QStringLiteral("cover 3 open"), u"ErrCoverOpen", WmUser + 17,
         [](const auto& v) { return readDword(v, 0) == 4; }},
        {QStringLiteral("consumables 3"), u"ErrConsumables", WmUser + 42,
         [](const auto& v) { return readDword(v, 0) == 3; }},
        {QStringLiteral("tray 2 open"), u"PrinterBinConfig", WmUser + 7,
         [](const auto& v) {
             // Here the records are 12 bytes each. The first tray's byte 6 reads 100, and the
             // second tray's byte 6, at offset 22, reads 0xFD when open.
             return readDword(v, 0) == 3 && v.size() >= 4 + 36 && v[4 + 6] == 100 && v[4 + 12 + 6] == 0xFD;
         }},
    });
}

TEST_F(QvsrmUsbTest, ABusyDeviceKeepsTheLastStatusAndAnAbsentOneReadsAsUnavailable) {
    open();
    ASSERT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 7; }));
    {
        // Another program (the Tool Box) holds the device: the manager cannot open it.
        const auto provider = tavo::platform::CreateSystemUsbProvider();
        // Holding the device open keeps the manager from opening it until `held` is destroyed at
        // the end of the block.
        const auto held = provider->Open(sim.usbSocketPath());
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(sim.command(QStringLiteral("status-word 3 0x8000")));
        // Several polls pass while it is held; the printer still reads as there, with its last status.
        QDeadlineTimer settle(1500);
        // Events are processed rather than slept through, so several polls pass and any posted
        // message still reaches the sink. Status 0x8000 was set, yet the last read value of 1 must
        // stay.
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(readDword(item(u"PrinterExtStatus"), 0), 7u);
        EXPECT_EQ(readDword(item(u"CurrentStatus"), 8), 1u);
    }
    // Once the device is free again, the status set while it was held must come through.
    EXPECT_TRUE(WaitFor([&] { return readDword(item(u"CurrentStatus"), 8) == 0x8000; }))
        << "the status never followed once the device was free";

    ASSERT_TRUE(sim.command(QStringLiteral("reboot-time 60000")));
    ASSERT_TRUE(sim.command(QStringLiteral("reboot"))); // the device goes away while the printer restarts
    // An absent device must read as unavailable and post WmUser + 2, unlike a busy one.
    EXPECT_TRUE(WaitFor([&] { return readDword(item(u"PrinterExtStatus"), 0) == 0; }))
        << "an absent device still reads as available";
    EXPECT_TRUE(WaitFor([&] { return received(WmUser + 2); }));
}

} // namespace
