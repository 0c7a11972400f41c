// The TCP/IP Settings page on the simulated printer: wired or wireless commands, manual mode and its address
// checks, the restart question, bad replies, and following the printer to its new address.
#include "toolbox/pages/settings/TcpIpSettingsPage.h"

#include "SettingsPageFixture.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/pages/settings/TcpIpSettings.h"
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"
#include "toolbox/ui/shell/AppConstants.h"

namespace tavo::toolbox::testing {
namespace {

namespace C = tcpip_settings::Control;

QString Hex(const QString& dotted) {
    QString hex;
    for (const QString& part : dotted.split('.'))
        hex += QStringLiteral("%1").arg(part.toInt(), 2, 16, QLatin1Char('0'));
    return hex;
}

class TcpIpSettingsPageTest : public SettingsPageFixture {
protected:
    // The variable is set before the base SetUp starts the simulator, and removed in TearDown so
    // that later tests do not inherit it.
    void SetUp() override {
        ::setenv("TAVO_LOOPBACK_PRINTERS", "1", 1); // the printer lives on loopback addresses
        SettingsPageFixture::SetUp();
    }
    void TearDown() override {
        ::unsetenv("TAVO_LOOPBACK_PRINTERS");
        SettingsPageFixture::TearDown();
    }
    void Show() { ShowAndRead(SettingsPageId::TcpIpSettings); }
    // Returns an empty string when the control is missing or is no IpAddressEdit.
    QString Field(int id) const {
        auto* field = qobject_cast<ui::IpAddressEdit*>(page->Controls().Find(id));
        return field != nullptr ? field->Address() : QString();
    }
    bool Enabled(int id) const { return page->Controls().Find(id)->isEnabled(); }
};

struct Edit {
    int control;       // the mode combo or an address field
    QStringList value; // a mode keyword, or the four parts
};

// printerState holds simulator commands run before the page reads. boxes holds the text ids of the
// message boxes shown, in order.
struct WriteCase {
    const char* name;
    std::vector<const char*> printerState;
    std::vector<Edit> edits;
    std::vector<const char*> expected; // the lines sent
    std::vector<int> boxes;            // messages shown
};

// 7852 is the restart question, which restartAnswer answers No, yet Apply still sends the lines.
// Without MPC among the options the WL commands are used. When both interfaces are already manual,
// only edited fields are sent. Any refused field sends nothing; 7826, 7827 and 7828 refuse
// address, mask and gateway.
TEST_F(TcpIpSettingsPageTest, EditsSendTheLinesOfTheInterfaceInUse) {
    const WriteCase cases[] = {
        {"DHCP to Panel sends all three fields, unedited, as eight lower-case digits",
         {},
         {{C::Mode, {"MANUAL"}}},
         {"@PJL IWASETTCPIP IPMODE=MANUAL", "@PJL IWASETTCPIP IPADDRESS=c0a80164",
          "@PJL IWASETTCPIP SNMADDRESS=ffffff00", "@PJL IWASETTCPIP GTWADDRESS=c0a80101"},
         {7852}},
        {"without MPC the wireless commands",
         {"options DUPLEX HDD TRAY2"},
         {{C::Mode, {"MANUAL"}}, {C::Address, {"10", "0", "0", "1"}}},
         {"@PJL IWASETTCPIP WLIPMODE=MANUAL", "@PJL IWASETTCPIP WLIPADDRESS=0a000001",
          "@PJL IWASETTCPIP WLSNMADDRESS=ffffff00", "@PJL IWASETTCPIP WLGTWADDRESS=c0a80101"},
         {7852}},
        {"Panel mode: only the edited field",
         {"info IWATCPIP IPMODE MANUAL", "info IWATCPIP WLIPMODE MANUAL"},
         {{C::Mask, {"255", "255", "0", "0"}}},
         {"@PJL IWASETTCPIP SNMADDRESS=ffff0000"},
         {7852}},
        {"Panel: a gateway with three parts is refused with 7828",
         {"info IWATCPIP IPMODE MANUAL", "info IWATCPIP WLIPMODE MANUAL"},
         {{C::Address, {"192", "168", "1", "7"}}, {C::Gateway, {"192", "168", "1", ""}}},
         {},
         {7828}},
        {"Panel: mask 255.0.255.0 is refused with 7827",
         {"info IWATCPIP IPMODE MANUAL", "info IWATCPIP WLIPMODE MANUAL"},
         {{C::Mask, {"255", "0", "255", "0"}}},
         {},
         {7827}},
        {"Panel: address 127.0.0.5 is refused with 7826",
         {"info IWATCPIP IPMODE MANUAL", "info IWATCPIP WLIPMODE MANUAL"},
         {{C::Address, {"127", "0", "0", "5"}}},
         {},
         {7826}},
        {"Panel: mask 255.255.255.255 is refused",
         {"info IWATCPIP IPMODE MANUAL", "info IWATCPIP WLIPMODE MANUAL"},
         {{C::Mask, {"255", "255", "255", "255"}}},
         {},
         {7827}},
        {"DHCP: a broken field is no error and sends nothing",
         {},
         {{C::Mode, {"BOOTP"}}, {C::Gateway, {"1", "2", "", ""}}},
         {"@PJL IWASETTCPIP IPMODE=BOOTP"},
         {7852}},
        {"nothing changed: no question, nothing sent", {}, {}, {}, {}},
    };
    // Each case runs on its own printer. The state commands go to the simulator, which UseLanguage
    // does not replace, so they are still in force when the page reads.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* command : c.printerState)
            ASSERT_TRUE(sim->command(command)) << command;
        UseLanguage(1033);
        Show();
        // A real printer's address never starts with 127.
        if (std::string(c.name).find("127.") != std::string::npos)
            ::unsetenv("TAVO_LOOPBACK_PRINTERS");
        // Mode edits pick a combo keyword; the others type the four parts key by key, as a user
        // does.
        for (const Edit& edit : c.edits) {
            if (edit.control == C::Mode)
                Pick(C::Mode, edit.value.front());
            else
                TypeAddress(edit.control, edit.value);
        }
        Click(PageControl::Apply);
        QStringList expected;
        for (const char* line : c.expected)
            expected.append(line);
        // SentLines drops the page's reads and keep-alives, so only the lines produced by Apply
        // are compared.
        EXPECT_EQ(SentLines(), expected);
        EXPECT_EQ(boxes, c.boxes);
        // Calling SetUp again also sets the loopback variable again, which the 127 case removed,
        // so the next case sees loopback printers once more.
        sim.reset();
        SetUp();
    }
}

// Each address part drops keystrokes that would make it invalid. "224" stops at "22" because the
// first part may not pass 223, and "256" keeps "25". Letters and spaces are dropped, and after a
// leading 0 no more digits are taken.
TEST_F(TcpIpSettingsPageTest, AFieldRefusesWhatNoAddressHolds) {
    Show();
    Pick(C::Mode, "MANUAL");
    auto* address = page->Controls().Find(C::Address);
    const QList<QLineEdit*> parts = address->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(parts.size(), 4);
    struct Typed {
        int part;
        const char* keys;
        const char* kept;
    };
    const Typed cases[] = {
        {0, "224", "22"},                    // a first part above 223
        {0, "223", "223"}, {1, "256", "25"}, // above 255
        {1, "1a b", "1"},                    // letters and spaces
        {2, "010", "0"},                     // leading zeros
    };
    for (const Typed& t : cases) {
        parts[t.part]->clear();
        QTest::keyClicks(parts[t.part], t.keys);
        EXPECT_EQ(parts[t.part]->text(), t.kept) << t.keys;
    }
    // The mask's first part may be 255.
    auto* mask = page->Controls().Find(C::Mask)->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).front();
    mask->clear();
    QTest::keyClicks(mask, "255");
    EXPECT_EQ(mask->text(), "255");
    // Every part has a name of its own.
    for (const int id : {C::Address, C::Mask, C::Gateway}) {
        QWidget* field = page->Controls().Find(id);
        EXPECT_FALSE(field->accessibleName().isEmpty());
        QSet<QString> names;
        for (QLineEdit* part : field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            names.insert(part->accessibleName());
        EXPECT_EQ(names.size(), 4);
        // The second part's name is checked as a sample of the "<field>, part N of 4" pattern.
        EXPECT_TRUE(names.contains(field->accessibleName() + ", part 2 of 4"))
            << field->accessibleName().toStdString();
    }
}

TEST_F(TcpIpSettingsPageTest, BadRepliesShowTheFallback) {
    struct Case {
        const char* command;
        const char* address;
        bool readOk;
    };
    const Case cases[] = {
        {"info IWATCPIP IPADDRESS 0a00001", "0.160.0.1", true},  // seven digits: read as a number
        {"info IWATCPIP IPADDRESS 0a00000012", "0.0.0.0", true}, // nine
        {"info IWATCPIP IPADDRESS zz000001", "0.0.0.0", true},   // not hexadecimal
        {"info IWATCPIP IPADDRESS \"\"", "0.0.0.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(sim->command(c.command));
        Show();
        EXPECT_EQ(Field(C::Address), c.address);
        EXPECT_TRUE(Enabled(C::Mode));
    }
    // A missing item fails the read: defaults, greyed.
    ASSERT_TRUE(sim->command("info-body IWATCPIP IPMODE=DHCP\\nIPADDRESS=c0a80164"));
    Show();
    EXPECT_FALSE(Enabled(C::Mode));
    EXPECT_EQ(Shown(C::Mode), "AutoIP");
    EXPECT_EQ(Field(C::Address), "0.0.0.0");
}

// After the restart the simulator answers at the typed address, so the page must move the context
// target and window title there. The next read must reach the printer at that address.
TEST_F(TcpIpSettingsPageTest, RestartFollowsThePrinterToItsNewAddress) {
    const QString before = sim->address();
    const QString moved = test::uniqueLoopbackAddress();
    ASSERT_TRUE(sim->command("follow-address on"));
    ASSERT_TRUE(sim->command("reboot-time 100"));
    ASSERT_TRUE(sim->command(QStringLiteral("info IWATCPIP IPADDRESS %1").arg(Hex(before))));
    Show();
    Pick(C::Mode, "MANUAL");
    TypeAddress(C::Address, moved.split('.'));
    Click(PageControl::Restart); // no question
    EXPECT_TRUE(boxes.empty());
    // Entry 1 is the address line, because picking MANUAL first sends the IPMODE line.
    EXPECT_EQ(SentLines().value(1), "@PJL IWASETTCPIP IPADDRESS=" + Hex(moved));
    EXPECT_EQ(context->target, moved);
    EXPECT_EQ(mainWindow->windowTitle(), JoinTitle(PrinterTitle, moved));
    EXPECT_EQ(sim->control("address").value(0), moved);
    EXPECT_FALSE(page->HasUnappliedChanges());
    // The next read goes to the new address.
    Show();
    EXPECT_TRUE(Enabled(C::Mode)); // the read reached the printer there
    EXPECT_EQ(Field(C::Address), moved);
}

// With both interfaces manual the fields are editable without a mode change. Answering No still
// sends the one edited line but leaves the target where it was.
TEST_F(TcpIpSettingsPageTest, ApplyAnsweredNoKeepsTheTarget) {
    const QString before = sim->address();
    ASSERT_TRUE(sim->command("info IWATCPIP IPMODE MANUAL"));
    ASSERT_TRUE(
        sim->command("info IWATCPIP WLIPMODE MANUAL")); // either interface not manual greys the fields
    Show();
    TypeAddress(C::Address, test::uniqueLoopbackAddress().split('.'));
    restartAnswer = QMessageBox::No;
    Click(PageControl::Apply);
    EXPECT_EQ(boxes, std::vector<int>{7852});
    EXPECT_EQ(SentLines().size(), 1);
    EXPECT_EQ(context->target, before);
}

// An address is followed only when it is dotted IPv4 and the second argument is 2; host names,
// IPv6 and USB port names never are.
TEST_F(TcpIpSettingsPageTest, HostNamesAndIpv6AreNotFollowed) {
    EXPECT_TRUE(TcpIpSettingsPage::FollowsAddressChange("192.168.0.10", 2));
    EXPECT_FALSE(TcpIpSettingsPage::FollowsAddressChange("192.168.0.10", 1));
    EXPECT_FALSE(TcpIpSettingsPage::FollowsAddressChange("printer.example", 2));
    EXPECT_FALSE(TcpIpSettingsPage::FollowsAddressChange("fe80::1", 2));
    EXPECT_FALSE(TcpIpSettingsPage::FollowsAddressChange("USB001", 1));
}

// The printer never returns, so the page reports 7830. It keeps the old target and the unapplied
// edit, and leaves no exchange running.
TEST_F(TcpIpSettingsPageTest, APrinterThatNeverComesBackLeavesTheToolBoxWhereItWas) {
    const QString before = sim->address();
    const QString moved = test::uniqueLoopbackAddress();
    ASSERT_TRUE(sim->command("reboot-time 600000")); // gone for the rest of the test
    ASSERT_TRUE(sim->command("info IWATCPIP IPMODE MANUAL"));
    ASSERT_TRUE(
        sim->command("info IWATCPIP WLIPMODE MANUAL")); // either interface not manual greys the fields
    Show();
    TypeAddress(C::Address, moved.split('.'));
    Click(PageControl::Restart);
    EXPECT_EQ(boxes, std::vector<int>{7830}); // "Communication to printer failed."
    EXPECT_EQ(context->target, before);
    EXPECT_TRUE(page->HasUnappliedChanges());
    EXPECT_FALSE(page->ExchangeRunning());
}

// Each language gets a fresh context and pane. Only 1033 and 1031 also save screenshots.
TEST_F(TcpIpSettingsPageTest, ShowsWholeInEveryLanguage) {
    for (const quint16 language : kLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        Show();
        EXPECT_TRUE(test::TextsFit(*page));
        if (language == 1033 || language == 1031)
            SaveScreenshot(QStringLiteral("tcpip-%1.png").arg(language));
    }
}

} // namespace
} // namespace tavo::toolbox::testing
