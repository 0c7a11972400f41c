/*
 * Drives the simulated printer's PJL engine with whole requests and checks the exact reply bytes.
 * Each test starts from the default printer state held in a PrinterModel, and state is set or read
 * through its write and read callbacks. A SessionContext stands for one connection and goes with
 * every request. Panel-password acceptance is tied to the session it was presented on, so a second
 * context is used to check that. The last test checks the device ID string built from a state on
 * its own, without the engine.
 */
#include "PjlEngine.h"

#include "StateCommands.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

// The same key is given to the engine and to encodePassword, so passwords encoded with it are the
// ones the engine accepts.
const QByteArray Key = QByteArray::fromHex("5A3C96E1");

// The Tool Box's encoding: the digits and "00", XOR with the key, Base64.
QByteArray encodePassword(const QByteArray& sixCharacters, const QByteArray& key) {
    // Each byte is XORed with the key byte at index modulo 4, so the key repeats over a longer
    // input. The result is then Base64-encoded.
    QByteArray bytes = sixCharacters;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes.at(i) ^ key.at(i % 4));
    return bytes.toBase64();
}

class EngineTest : public testing::Test {
protected:
    // Gives only the reply bytes: the reboot flag handleRequest also returns is checked separately
    // below.
    QByteArray ask(const QByteArray& lines) { return engine.handleRequest(lines, session).reply; }

    PrinterModel model{defaultPrinterState()};
    PjlEngine engine{model, Key};
    SessionContext session{"tcp", false};
};

// Each query is answered in request order as its echo line, then body lines each ending in CRLF,
// then a form feed.
TEST_F(EngineTest, AnswersEachQueryWithEchoBodyAndFormFeed) {
    EXPECT_EQ(ask("@PJL DINQUIRE LANG\r\n@PJL INFO IWAENVIRONMENT\r\n"),
              "@PJL DINQUIRE LANG\r\nENGLISH\r\n\f@PJL INFO IWAENVIRONMENT\r\nTEMP=23\r\nHUMIDITY=40\r\n\f");
}

TEST_F(EngineTest, UnknownQueriesAnswerQuestionMarkAndCommandsAnswerNothing) {
    EXPECT_EQ(ask("@PJL DINQUIRE NOSUCHKEY\r\n"), "@PJL DINQUIRE NOSUCHKEY\r\n?\r\n\f");
    EXPECT_EQ(ask("@PJL INFO NOSUCHSECTION\r\n"), "@PJL INFO NOSUCHSECTION\r\n?\r\n\f");
    // Setting commands, unknown verbs and REPORTPRINT produce no bytes at all, even when several
    // are sent in one request.
    EXPECT_EQ(ask("@PJL DEFAULT LANG=FRENCH\r\n@PJL FROBNICATE\r\n@PJL REPORTPRINT ERRLOG\r\n"), "");
}

TEST_F(EngineTest, SettingCommandsChangeWhatLaterQueriesRead) {
    struct Case {
        QByteArray command;
        QByteArray query;
        QByteArray expectedInBody;
    };
    const Case cases[] = {
        {"@PJL DEFAULT POWERSAVETIME=25\r\n", "@PJL DINQUIRE POWERSAVETIME\r\n", "25"},
        {"@PJL IWASETTCPIP IPADDRESS=c0a80001\r\n", "@PJL INFO IWATCPIP\r\n", "\r\nIPADDRESS=c0a80001\r\n"},
        {"@PJL IWASETTCPIP WLIPMODE=MANUAL\r\n", "@PJL INFO IWATCPIP\r\n", "WLIPMODE=MANUAL"},
        {"@PJL IWACLOCKSETTING TZ_HOUR=5 TZ_MIN=30\r\n", "@PJL INFO CLOCKSETTING\r\n",
         "TZ_HOUR=5\r\nTZ_MIN=30"},
        {"@PJL IWACLOCKSETTING YEAR=2020 MON=2 MDAY=29 HOUR=13 MIN=5 SEC=00\r\n",
         "@PJL INFO CLOCKSETTING\r\n", "YEAR=2020\r\nMON=2\r\nMDAY=29\r\nHOUR=13\r\nMIN=5\r\nSEC=00"},
        {"@PJL IWASETTRAYPRIORITY PRIORITY1=SMH PRIORITY2=TRAY2 PRIORITY3=TRAY1 PRIORITY4=TRAYNOASSIGN\r\n",
         "@PJL INFO IWATRAYPRIORITY\r\n", "PRIORITY1=SMH\r\nPRIORITY2=TRAY2\r\nPRIORITY3=TRAY1"},
    };
    for (const Case& c : cases) {
        // A setting command produces no reply. The query that follows must then show the new
        // value, so each case also proves the change was stored.
        EXPECT_EQ(ask(c.command), "") << c.command.constData();
        EXPECT_TRUE(ask(c.query).contains(c.expectedInBody)) << c.command.constData();
    }
}

// DEFAULT changes only keywords that already exist, so the later query still gets the "?" body.
TEST_F(EngineTest, DefaultOfAnUnknownKeywordCreatesNothing) {
    ask("@PJL DEFAULT NOSUCHKEY=1\r\n");
    EXPECT_EQ(ask("@PJL DINQUIRE NOSUCHKEY\r\n"), "@PJL DINQUIRE NOSUCHKEY\r\n?\r\n\f");
}

TEST_F(EngineTest, FactoryResetRestoresTheDefaults) {
    // Both commands go in one request and run in order, so NVMINIT wipes the 99 just set and
    // TIMEOUT reads back as its default 30.
    ask("@PJL DEFAULT TIMEOUT=99\r\n@PJL NVMINIT EEPROM\r\n");
    EXPECT_EQ(ask("@PJL DINQUIRE TIMEOUT\r\n"), "@PJL DINQUIRE TIMEOUT\r\n30\r\n\f");
}

TEST_F(EngineTest, RegistrationOffsetsAreKept) {
    ask("@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x02 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
        "ADJRC=0x00\r\n@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0xF7 ADJM=0x00 ADJC=0x00\r\n");
    // The offsets from both DIRECTION forms sit in one map keyed by parameter name, stored as the
    // text sent.
    model.read([](const PrinterState& state) {
        EXPECT_EQ(state.registration.value("ADJLM"), "0x02");
        EXPECT_EQ(state.registration.value("ADJY"), "0xF7");
    });
}

TEST_F(EngineTest, RebootIsReportedToTheCaller) {
    // The flag is set only by a request holding REBOOT, and it is clear for an ordinary query.
    EXPECT_TRUE(engine.handleRequest("@PJL REBOOT\r\n", session).reboot);
    EXPECT_FALSE(engine.handleRequest("@PJL DINQUIRE LANG\r\n", session).reboot);
}

TEST_F(EngineTest, PanelPasswordIsCheckedWithTheSharedKey) {
    // A password of four digits is set here, which the encoding pads to six characters with "00".
    model.write([](PrinterState& state) {
        state.panelLocked = true;
        state.panelPassword = "1234";
    });
    struct Case {
        QByteArray presented;
        QByteArray expected;
    };
    // Only the right digits, encoded with the engine's key at six characters, give OK. A wrong
    // key, a short input, bad Base64 and an empty string all give NG.
    const Case cases[] = {
        {encodePassword("123400", Key), "RESULT=OK"},
        {encodePassword("000000", Key), "RESULT=NG"},
        {encodePassword("123400", QByteArray::fromHex("01020304")), "RESULT=NG"},
        {encodePassword("1234", Key), "RESULT=NG"}, // wrong length
        {"!!!!", "RESULT=NG"},                      // not Base64
        {"", "RESULT=NG"},
    };
    for (const Case& c : cases) {
        const QByteArray line = "@PJL IWAPWD PNLENCRYPTPWD=\"" + c.presented + "\"";
        // The IWAPWD echo line is repeated whole, quotes and all, before the result line.
        EXPECT_EQ(ask(line + "\r\n"), line + "\r\n" + c.expected + "\r\n\f") << c.presented.constData();
    }
}

TEST_F(EngineTest, LockedPanelRefusesSettingsUntilThePasswordIsPresented) {
    model.write([](PrinterState& state) { state.panelLocked = true; });
    EXPECT_EQ(ask("@PJL DINQUIRE IWAPANELLOCK\r\n"), "@PJL DINQUIRE IWAPANELLOCK\r\nON\r\n\f");
    // While the panel is locked and no password has been shown, the DEFAULT is ignored in silence
    // and LANG keeps its old value.
    ask("@PJL DEFAULT LANG=GERMAN\r\n");
    EXPECT_EQ(ask("@PJL DINQUIRE LANG\r\n"), "@PJL DINQUIRE LANG\r\nENGLISH\r\n\f");
    // Once this password is accepted, the DEFAULT after it in the same request takes effect, and
    // the acceptance still holds for the next request in this session.
    ask("@PJL IWAPWD PNLENCRYPTPWD=\"" + encodePassword("000000", Key) +
        "\"\r\n@PJL DEFAULT LANG=GERMAN\r\n");
    EXPECT_EQ(ask("@PJL DINQUIRE LANG\r\n"), "@PJL DINQUIRE LANG\r\nGERMAN\r\n\f");
    // Another connection has not shown the password.
    SessionContext other{"tcp", false};
    // This session never showed the password, so its DEFAULT is refused and the value from the
    // first session stays.
    engine.handleRequest("@PJL DEFAULT LANG=DUTCH\r\n", other);
    EXPECT_EQ(ask("@PJL DINQUIRE LANG\r\n"), "@PJL DINQUIRE LANG\r\nGERMAN\r\n\f");
}

TEST(DeviceId, CarriesModelAndStatusWord) {
    PrinterState state = defaultPrinterState();
    state.statusCode = 0x12345678;
    state.paperCode = 6;
    // The status word is Base64 in the STS field, and the mid() call below drops the trailing ";".
    const QByteArray id = deviceIdOf(state);
    EXPECT_TRUE(id.startsWith("MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;CLS:PRINTER;STS:"));
    EXPECT_TRUE(id.endsWith(';'));
    const qsizetype start = id.indexOf("STS:") + 4;
    const QByteArray word = QByteArray::fromBase64(id.mid(start, id.size() - start - 1));
    ASSERT_GE(word.size(), 50);
    // The status code sits in the first four bytes, most significant byte first: 0x12345678 reads
    // back as "12345678".
    EXPECT_EQ(word.left(4).toHex(), "12345678");
    // The paper code is two bytes at offset 48, most significant first, so 6 reads back as "0006".
    EXPECT_EQ(word.mid(48, 2).toHex(), "0006");
}

} // namespace
} // namespace printersim
