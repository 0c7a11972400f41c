// The simulator's standard printer MIBs as net-snmp's own tools see them: walks that complete in order, the
// printer row of HOST-RESOURCES-MIB, the supplies table, status and alerts that follow the printer's state.

#include "support/PrinterSim.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// Runs net-snmp's snmpwalk, snmpbulkwalk and snmpget as child processes against a simulator
// started with its SNMP agent, and checks the Printer and HOST-RESOURCES MIB objects they report.
// runTool builds the command line and captures the output, valuesOf turns the -OQn lines into an
// OID-to-value map, and the fixture's walk and get wrap the two for the shared simulator. Tests
// first change the printer's state over its control channel with command, then read the MIB, so
// each read sees the state set just before it. The OID constants are written without a leading
// dot, which is the form valuesOf uses as keys.
constexpr char HrDeviceType[] = "1.3.6.1.2.1.25.3.2.1.2.1";
constexpr char HrPrinterStatus[] = "1.3.6.1.2.1.25.3.5.1.1.1";
constexpr char HrErrorState[] = "1.3.6.1.2.1.25.3.5.1.2.1";
constexpr char Supplies[] = "1.3.6.1.2.1.43.11.1.1";
constexpr char Alerts[] = "1.3.6.1.2.1.43.18.1.1";

// One run of a net-snmp tool with numeric OIDs and bare values; every line "OID = VALUE" (-OQn).
struct ToolRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

ToolRun runTool(const QString& tool, const PrinterSim& sim, const QStringList& oids,
                const QStringList& options = {}) {
    // snmpwalk runs with v1 so it walks by GetNext, while snmpbulkwalk needs v2c for GetBulk. -t 2
    // -r 1 gives each request two seconds and one retry, and -Oe prints enumerations as bare
    // numbers, which is what the tests compare against.
    QStringList arguments{"-t", "2",     "-r", "1", "-OQn", "-Oe", tool == "snmpwalk" ? "-v1" : "-v2c",
                          "-c", "public"};
    if (tool == "snmpwalk")
        arguments << "-CI"; // an empty table is empty, not a GET of the table's own OID
    // Extra options go before the agent's address and the OIDs after it, so a caller's option such
    // as -Ox is read as an option and not as an OID.
    arguments << options << QStringLiteral("%1:%2").arg(sim.address()).arg(sim.snmpPort()) << oids;
    QProcess process;
    process.start(tool, arguments);
    ToolRun run;
    // On a timeout the run keeps exitCode -1 and has no lines, which callers see as a failed,
    // empty result.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    // Empty lines are dropped, so a tool that printed nothing yields an empty list.
    run.lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromLatin1(process.readAllStandardError());
    return run;
}

// OID (without the leading dot) -> value, quotes removed.
QMap<QString, QString> valuesOf(const ToolRun& run) {
    // Each key is the OID printed before " = ", minus one leading dot. For example, the line
    // .1.3.6.1.2.1.1.1.0 = "Laser" gives the key 1.3.6.1.2.1.1.1.0 and the value Laser.
    QMap<QString, QString> values;
    for (const QString& line : run.lines) {
        const qsizetype equals = line.indexOf(" = ");
        // Lines without " = ", such as a wrapped continuation of a long value, are skipped.
        if (equals < 0)
            continue;
        QString value = line.mid(equals + 3).trimmed();
        // The tools print "No Such Object/Instance" and end-of-view texts as if they were values.
        // Skipping them turns a missing object into an absent key, which .value() then reads as an
        // empty string.
        if (value.startsWith("No Such") || value.startsWith("No more variables"))
            continue;
        // The size check keeps a single quote character from being cut to a negative length.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // A repeated OID keeps the value from its last line.
        values.insert(line.left(equals).trimmed().remove(0, line.startsWith('.') ? 1 : 0), value);
    }
    return values;
}

class PrinterSimMibTest : public testing::Test {
protected:
    // QProcess::execute returns a negative value when the program cannot be started, and that is
    // taken to mean net-snmp is not installed. The simulator member has already been started by
    // this point.
    void SetUp() override {
        if (QProcess::execute("snmpwalk", {"--version"}) < 0)
            GTEST_SKIP() << "snmpwalk (package snmp) is not installed";
        ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    }
    // Every walk must end with exit code 0 and without net-snmp's complaint that the returned OIDs
    // were not increasing, which is how an agent that answers out of order shows up.
    QMap<QString, QString> walk(const char* root, const QString& tool = "snmpwalk") {
        const ToolRun run = runTool(tool, sim, {root});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("not increasing")) << run.errors.toStdString();
        return valuesOf(run);
    }
    // The OID is passed without a leading dot so it matches valuesOf's keys directly.
    QString get(const char* oid) { return valuesOf(runTool("snmpget", sim, {oid})).value(oid); }

    PrinterSim sim{PrinterSimOptions().withSnmp()};
};

TEST_F(PrinterSimMibTest, PrinterAndHostMibsWalkInOrderWithGetNextAndGetBulk) {
    // For each subtree, the data fetched by GetNext and by GetBulk must agree. Requiring more than
    // five objects rules out a walk that stopped almost at once.
    for (const char* root : {"1.3.6.1.2.1.43", "1.3.6.1.2.1.25", "1.3.6.1.2.1.1"}) {
        const QMap<QString, QString> byGetNext = walk(root);
        const QMap<QString, QString> byGetBulk = walk(root, "snmpbulkwalk");
        EXPECT_GT(byGetNext.size(), 5) << root;
        // TimeTicks move between the walks; everything else is the same state.
        QMap<QString, QString> a = byGetNext;
        QMap<QString, QString> b = byGetBulk;
        for (QMap<QString, QString>* m : {&a, &b})
            m->removeIf([](const auto& item) { return item.value().contains(':'); });
        EXPECT_EQ(a, b) << root;
    }
    EXPECT_EQ(get(HrDeviceType), ".1.3.6.1.2.1.25.3.1.5"); // hrDevicePrinter
    EXPECT_EQ(get("1.3.6.1.2.1.25.3.2.1.3.1"), "Tavo P7315ex Color Laser");
    EXPECT_TRUE(get("1.3.6.1.2.1.1.1.0").startsWith("Tavo P7315ex Color Laser"));
    EXPECT_TRUE(
        get("1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1").contains("MFG:Tavo;CMD:PJL;MDL:P7315ex Color Laser;"));
    EXPECT_EQ(get("1.3.6.1.2.1.43.5.1.1.2.1"), "1");     // prtGeneralCurrentLocalization
    EXPECT_EQ(get("1.3.6.1.2.1.43.7.1.1.4.1.1"), "106"); // UTF-8
}

TEST_F(PrinterSimMibTest, SuppliesTableDescribesTonersDrumsAndWasteBoxAndFollowsTheLevels) {
    ASSERT_TRUE(sim.command("toner 20 30 40 10")); // C M Y K
    ASSERT_TRUE(sim.command("drum 50 60 some unknown"));
    ASSERT_TRUE(sim.command("waste 35"));
    const QMap<QString, QString> table = walk(Supplies);
    // Builds column c for rows 1 to 9 under device index 1 as a comma-joined list. A missing row
    // leaves an empty field, so a gap shows up as two adjacent commas.
    const auto column = [&](int c) {
        QStringList values;
        for (int row = 1; row <= 9; ++row)
            values << table.value(QStringLiteral("%1.%2.1.%3").arg(Supplies).arg(c).arg(row));
        return values.join(',');
    };
    EXPECT_EQ(column(6),
              "Black Toner Cartridge,Cyan Toner Cartridge,Magenta Toner Cartridge,Yellow Toner "
              "Cartridge,Black Drum Cartridge,Cyan Drum Cartridge,Magenta Drum Cartridge,Yellow Drum "
              "Cartridge,Waste Toner Box");
    EXPECT_EQ(column(3), "1,2,3,4,1,2,3,4,0");          // colorant
    EXPECT_EQ(column(4), "3,3,3,3,3,3,3,3,4");          // supplyThatIsConsumed, receptacleThatIsFilled
    EXPECT_EQ(column(5), "3,3,3,3,9,9,9,9,4");          // toner, opc, wasteToner
    EXPECT_EQ(column(7), "19,19,19,19,19,19,19,19,19"); // percent
    EXPECT_EQ(column(8), "100,100,100,100,100,100,100,100,100");
    // The C M Y K toner command comes back in the K C M Y row order: 10,20,30,40. Drum values are
    // given in row order, and the words some and unknown read as -3 and -2. The waste box reports
    // its own level, 35.
    EXPECT_EQ(column(9), "10,20,30,40,50,60,-3,-2,35");
    const QMap<QString, QString> colorants = walk("1.3.6.1.2.1.43.12.1.1.4");
    // QMap orders its keys as strings. With only rows 1 to 4, the joined values still follow the
    // row order.
    EXPECT_EQ(colorants.values().join(','), "black,cyan,magenta,yellow");

    // The USB/PJL status field carries the same levels (Y M C K at bytes 32-35, drums at 40-43).
    const QString id = get("1.3.6.1.4.1.58877.8.64.4.2.1.7.2.28110202");
    // Takes the base64 text between "STS:" and the next ";" and decodes it to the raw status
    // bytes.
    const qsizetype start = id.indexOf("STS:") + 4;
    const QByteArray sts = QByteArray::fromBase64(id.mid(start, id.indexOf(';', start) - start).toLatin1());
    ASSERT_GE(sts.size(), 56);
    EXPECT_EQ(sts.mid(32, 4), QByteArray::fromHex("281e140a")); // toner C M Y K 20 30 40 10, as Y M C K
    EXPECT_EQ(sts.mid(40, 4), QByteArray::fromHex("ffff3c32")); // drums K C M Y 50 60 some unknown
}

struct ConditionCase {
    const char* command;
    const char* hrPrinterStatus; // other 1, idle 3, printing 4, warmup 5
    const char* errorState;      // hex of the two octets
};

TEST_F(PrinterSimMibTest, PrinterStatusAndDetectedErrorsFollowTheState) {
    // Each case starts its own simulator, so a condition set by one command never carries over
    // into the next case.
    const ConditionCase cases[] = {
        {"ping", "3", "00 00"},
        {"status-word 3 0x9", "4", "00 00"},
        {"status 0x117", "5", "00 00"},
        {"toner 80 80 80 10", "3", "20 00"},
        {"toner 80 0 80 80", "1", "10 00"},
        {"no-paper 1 2", "1", "40 00"},
        {"cover 2 open", "1", "08 00"},
        {"jam 1 3", "1", "04 00"},
        {"status 0x116", "1", "02 00"},
        {"hw-error 016-316", "1", "01 00"},
        {"tray 2 open", "3", "00 80"},
        {"tray 1 0", "3", "00 04"},
    };
    for (const ConditionCase& c : cases) {
        PrinterSim printer{PrinterSimOptions().withSnmp()};
        ASSERT_TRUE(printer.isRunning());
        ASSERT_TRUE(printer.command(c.command)) << c.command;
        const QMap<QString, QString> values =
            valuesOf(runTool("snmpget", printer, {HrPrinterStatus, HrErrorState}, {"-Ox"}));
        EXPECT_EQ(values.value(HrPrinterStatus), c.hrPrinterStatus) << c.command;
        EXPECT_EQ(values.value(HrErrorState).trimmed(), c.errorState) << c.command;
    }
}

TEST_F(PrinterSimMibTest, AlertTableListsTheActiveConditions) {
    // With -CI, an empty alert table walks to no lines at all, so the map is empty instead of
    // holding the table's own OID.
    EXPECT_TRUE(walk(Alerts).isEmpty());
    ASSERT_TRUE(sim.command("cover 3 open"));
    ASSERT_TRUE(sim.command("toner 80 80 5 80"));
    const QMap<QString, QString> alerts = walk(Alerts);
    // Reads a column and row of the alert table under device index 1. An absent entry reads as an
    // empty string.
    const auto at = [&](int column, int row) {
        return alerts.value(QStringLiteral("%1.%2.1.%3").arg(Alerts).arg(column).arg(row));
    };
    // The cover opened first is row 1 and the low yellow toner is row 2, so the rows follow the
    // order in which the conditions were raised.
    EXPECT_EQ(at(7, 1), "3"); // coverOpen
    EXPECT_EQ(at(4, 1), "6"); // cover group
    EXPECT_EQ(at(5, 1), "3"); // cover 3
    EXPECT_EQ(at(8, 1), "Side Cover Open");
    EXPECT_EQ(at(7, 2), "1104"); // markerTonerAlmostEmpty
    EXPECT_EQ(at(5, 2), "4");    // the yellow toner row
    // Only the two conditions exist, so there is no third row.
    EXPECT_EQ(at(7, 3), "");
}

TEST_F(PrinterSimMibTest, RenumberedLayoutKeepsTheValuesUnderOtherIndexes) {
    // The layout is switched first, so the later toner command has to land on the renumbered rows.
    // The level checks under index 12 confirm that it does.
    ASSERT_TRUE(sim.command("snmp-layout renumbered"));
    ASSERT_TRUE(sim.command("toner 20 30 40 10"));
    const QMap<QString, QString> table = walk(Supplies);
    const QString descriptions = QStringLiteral("%1.6.1.").arg(Supplies);
    EXPECT_EQ(table.value(descriptions + "3"), "Yellow Drum Cartridge");
    EXPECT_EQ(table.value(descriptions + "12"), "Black Toner Cartridge");
    EXPECT_EQ(table.value(descriptions + "20"), "Staple Cartridge");
    EXPECT_EQ(table.value(QStringLiteral("%1.9.1.12").arg(Supplies)), "240"); // 10 % of 2400 tenths of grams
    // The staple cartridge row reports -3, the same value the drums showed for "some".
    EXPECT_EQ(table.value(QStringLiteral("%1.9.1.20").arg(Supplies)), "-3");
    // In this layout the black colorant sits at index 8.
    EXPECT_EQ(walk("1.3.6.1.2.1.43.12.1.1.4").value("1.3.6.1.2.1.43.12.1.1.4.1.8"), "black");
}

} // namespace
} // namespace tavo::test
