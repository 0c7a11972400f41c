/*
 * Tests applyStateText, which applies the text of an INI-like state file onto a PrinterState and
 * returns an error message that is empty on success. The first test starts from
 * defaultPrinterState and checks that [printer] keys, [defaults] entries and [info NAME] sections
 * land in the state, while defaults not named in the file keep their values. The second test
 * checks that each kind of mistake is reported with a message starting with the line where it
 * occurs.
 */
#include "StateFile.h"

#include "StateCommands.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

TEST(StateFile, ChangesPrinterDefaultsAndSections) {
    PrinterState state = defaultPrinterState();
    // Comments and blank lines are skipped. Keys under [printer] accept spaces around "=", and a
    // defaults value may contain spaces.
    const QString error = applyStateText("# a monochrome printer without tray 2\n"
                                         "[printer]\n"
                                         "model = P7315ex Color Laser\n"
                                         "status = 0x116\n"
                                         "paper = 6\n"
                                         "panel-lock = on\n"
                                         "panel-password = 4321\n"
                                         "snmp = v3\n"
                                         "mac = 00:11:22:33:44:55\n"
                                         "\n"
                                         "[defaults]\n"
                                         "LANG = FRENCH\n"
                                         "NEWKEY=x y\n"
                                         "[info IWAOPTIONS]\n"
                                         "DUPLEX\n"
                                         "[info IWADEVICE]\n"
                                         "SERVICETAG=ABCDEFG\n"
                                         "PRINTERTYPE=MONO\n",
                                         state);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(state.statusCode, 0x116u);
    EXPECT_EQ(state.paperCode, 6);
    EXPECT_TRUE(state.panelLocked);
    EXPECT_EQ(state.panelPassword, "4321");
    EXPECT_EQ(state.snmpAccess, SnmpAccess::V3Only);
    EXPECT_EQ(state.macAddress.toHex(), "001122334455");
    EXPECT_EQ(state.defaults.value("LANG"), "FRENCH");
    EXPECT_EQ(state.defaults.value("NEWKEY"), "x y");
    EXPECT_EQ(state.defaults.value("TIMEOUT"), "30"); // untouched defaults stay
    // The lines of an info section become its body, joined with CRLF and with no line end after
    // the last one.
    EXPECT_EQ(state.info.value("IWAOPTIONS").body(), "DUPLEX");
    // A section named in the file replaces the built-in one.
    EXPECT_EQ(state.info.value("IWADEVICE").body(), "SERVICETAG=ABCDEFG\r\nPRINTERTYPE=MONO");
}

TEST(StateFile, ReportsTheLineOfAMistake) {
    struct Case {
        QByteArray text;
        const char* expected;
    };
    // The cases are: a key before any section, a bad status number, an unknown printer key after a
    // blank line (which still counts), a defaults key containing a space, an unknown section, a
    // model containing ";", and a key the file may not set.
    const Case cases[] = {
        {"LANG=FRENCH\n", "line 1"},
        {"[printer]\nstatus = zz\n", "line 2"},
        {"[printer]\n\nnosuch = 1\n", "line 3"},
        {"[defaults]\nbad key=1\n", "line 2"},
        {"[unknown]\n", "line 1"},
        {"[printer]\nmodel = A;B\n", "line 2"},
        {"[printer]\nreboot-address = 10.0.0.1\n", "line 2"},
    };
    for (const Case& c : cases) {
        PrinterState state = defaultPrinterState();
        // Each case starts from fresh defaults, and only the message's leading "line N" is
        // compared.
        EXPECT_TRUE(applyStateText(c.text, state).startsWith(c.expected)) << c.text.constData();
    }
}

} // namespace
} // namespace printersim
