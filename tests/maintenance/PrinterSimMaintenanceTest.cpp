// The simulated printer's maintenance side: the sensor values it answers, the settings the Service Tools
// page writes, and what its memory initialisations take back.
#include "PjlEngine.h"
#include "StateCommands.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

// Fixture around one simulated printer: ask goes through the PJL engine as a client would, control
// changes the state directly, and printMeter reads it back, all on the same model.
class MaintenanceTest : public testing::Test {
protected:
    // Sends raw PJL lines within this session and returns only the reply bytes.
    QByteArray ask(const QByteArray& lines) { return engine.handleRequest(lines, session).reply; }
    // Runs a named state command inside a model write; true only when the command is known and
    // reports ok, so an unknown name counts as failure too.
    bool control(const QByteArray& name, const QByteArray& arguments) {
        return model.write([&](PrinterState& state) {
            const std::optional<CommandResult> result = applyStateCommand(state, name, arguments);
            return result && result->ok;
        });
    }
    qint64 printMeter() const {
        return model.read([](const PrinterState& state) { return state.printMeter; });
    }

    // Every test starts from the default printer state.
    PrinterModel model{defaultPrinterState()};
    // The engine reads and writes this same model, so control changes show in later replies.
    PjlEngine engine{model, QByteArray::fromHex("5A3C96E1")};
    SessionContext session{"tcp", false};
};

// The cases run in order on one printer and build on each other: the first shows the defaults 23
// and 40, and each later reply keeps what earlier cases set, such as TEMP 22.8 after HUMIDITY 101;
// values come back as sent, even "abc".
TEST_F(MaintenanceTest, EnvironmentAnswersTheValuesAsSet) {
    struct Case {
        QByteArray command;
        QByteArray body;
    };
    const std::vector<Case> cases = {
        {"", "TEMP=23\r\nHUMIDITY=40"},
        {"TEMP -40.5", "TEMP=-40.5\r\nHUMIDITY=40"},
        {"TEMP 22.8", "TEMP=22.8\r\nHUMIDITY=40"},
        {"HUMIDITY 101", "TEMP=22.8\r\nHUMIDITY=101"},
        {"TEMP abc", "TEMP=abc\r\nHUMIDITY=101"},
    };
    for (const Case& c : cases) {
        if (!c.command.isEmpty()) {
            ASSERT_TRUE(control("info", "IWAENVIRONMENT " + c.command));
        }
        // A reply repeats the request line, then the body, then CRLF and a form feed.
        EXPECT_EQ(ask("@PJL INFO IWAENVIRONMENT\r\n"), "@PJL INFO IWAENVIRONMENT\r\n" + c.body + "\r\n\f")
            << c.command.constData();
    }
}

TEST_F(MaintenanceTest, KeepsWhatTheServiceToolsPageWrites) {
    ask("@PJL DEFAULT IWANMPAPER_DSTY=LIGHT\r\n@PJL DEFAULT IWALBPAPER_DSTY=LIGHT\r\n"
        "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x02 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
        "ADJRC=0xF7\r\n@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0xFF ADJM=0x00 ADJC=0x09\r\n"
        "@PJL DEFAULT IWACUSTOMTONER=ON\r\n@PJL DEFAULT IWAALTITUDE=2\r\n");
    for (const QByteArray keyword : {"IWANMPAPER_DSTY", "IWALBPAPER_DSTY"})
        EXPECT_EQ(ask("@PJL DINQUIRE " + keyword + "\r\n"), "@PJL DINQUIRE " + keyword + "\r\nLIGHT\r\n\f");
    EXPECT_TRUE(ask("@PJL DINQUIRE IWACUSTOMTONER\r\n").contains("\r\nON\r\n"));
    EXPECT_TRUE(ask("@PJL DINQUIRE IWAALTITUDE\r\n").contains("\r\n2\r\n"));
    model.read([](const PrinterState& state) {
        EXPECT_EQ(state.registration.value("ADJLM"), "0x02");
        EXPECT_EQ(state.registration.value("ADJRC"), "0xF7");
        EXPECT_EQ(state.registration.value("ADJY"), "0xFF");
        EXPECT_EQ(state.registration.value("ADJC"), "0x09");
        // The two REGIADJUSTMENT lines leave nine keywords, six lateral and three process, so the
        // second line does not drop the first's.
        EXPECT_EQ(state.registration.size(), 9);
    });
}

// NVMINIT EEPROM returns settings, network, tray order and registration to their defaults while
// the print meter keeps its count.
TEST_F(MaintenanceTest, ResetDefaultsTakesEverySettingBackAndLeavesThePrintMeter) {
    const qint64 meter = printMeter();
    ask("@PJL DEFAULT IWAALTITUDE=3\r\n@PJL DEFAULT IWACUSTOMTONER=ON\r\n"
        "@PJL IWASETTCPIP IPMODE=MANUAL IPADDRESS=0a000001\r\n"
        "@PJL IWASETTRAYPRIORITY PRIORITY1=SMH PRIORITY2=TRAY2 PRIORITY3=TRAY1\r\n"
        "@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0xF7 ADJM=0x00 ADJC=0x00\r\n");
    // Confirms the manual address took hold first, so the later check shows a real reset.
    ASSERT_TRUE(ask("@PJL INFO IWATCPIP\r\n").contains("IPADDRESS=0a000001"));
    ask("@PJL NVMINIT EEPROM\r\n");
    EXPECT_TRUE(ask("@PJL DINQUIRE IWAALTITUDE\r\n").contains("\r\n0\r\n"));
    EXPECT_TRUE(ask("@PJL DINQUIRE IWACUSTOMTONER\r\n").contains("\r\nOFF\r\n"));
    const QByteArray tcpip = ask("@PJL INFO IWATCPIP\r\n");
    EXPECT_TRUE(tcpip.contains("\r\nIPMODE=DHCP\r\nIPADDRESS=c0a80164\r\n")) << tcpip.constData();
    EXPECT_TRUE(ask("@PJL INFO IWATRAYPRIORITY\r\n").contains("PRIORITY1=TRAY1"));
    model.read([](const PrinterState& state) { EXPECT_TRUE(state.registration.isEmpty()); });
    EXPECT_EQ(printMeter(), meter);
}

TEST_F(MaintenanceTest, InitializePrintMeterResetsOnlyTheMeter) {
    // A printed report raises the meter, so the reset below has something to clear.
    ask("@PJL REPORTPRINT COLORREGI\r\n");
    EXPECT_GT(printMeter(), 0);
    // AUDITRONPV clears the meter and keeps the altitude set just before it.
    ask("@PJL DEFAULT IWAALTITUDE=1\r\n@PJL NVMINIT AUDITRONPV\r\n");
    EXPECT_EQ(printMeter(), 0);
    EXPECT_TRUE(ask("@PJL DINQUIRE IWAALTITUDE\r\n").contains("\r\n1\r\n"));
    // One more report counts as one page from zero.
    ask("@PJL REPORTPRINT PRINTMETER\r\n");
    EXPECT_EQ(printMeter(), 1);
    ASSERT_TRUE(control("print-meter", "250"));
    EXPECT_EQ(printMeter(), 250);
    // A negative count is refused.
    EXPECT_FALSE(control("print-meter", "-1"));
}

// With the panel lock on, neither NVMINIT changes the print meter.
TEST_F(MaintenanceTest, PanelLockRefusesTheMemoryInitialisations) {
    ASSERT_TRUE(control("panel-lock", "on"));
    ask("@PJL DEFAULT IWAALTITUDE=2\r\n");
    const qint64 meter = printMeter();
    ask("@PJL NVMINIT AUDITRONPV\r\n@PJL NVMINIT EEPROM\r\n");
    EXPECT_EQ(printMeter(), meter);
}

} // namespace
} // namespace printersim
