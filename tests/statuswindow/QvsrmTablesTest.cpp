// The status manager reads supplies, covers and trays by what the Printer-MIB tables say: a printer that
// numbers and orders its tables otherwise reads the same, and an agent that misbehaves in the middle of a
// walk ends within the walk's bounds with "unknown" where it could not tell.
#include "PrinterReading.h"
#include "SnmpGet.h"
#include "support/PrinterSim.h"

#include <gtest/gtest.h>

namespace {

using qvsrm::PrinterReading;
using tavo::test::PrinterSim;
using tavo::test::PrinterSimOptions;

constexpr std::uint8_t Unknown = 0xFF;
using Levels = std::array<std::uint8_t, 4>; // Y M C K

class QvsrmTablesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString(); }

    qvsrm::SnmpTarget target() const {
        qvsrm::SnmpTarget t;
        t.host = sim.address().toLatin1();
        t.port = sim.snmpPort();
        t.timeout = std::chrono::milliseconds(2000);
        t.retries = 0;
        return t;
    }

    std::optional<qvsrm::TableColumns> walk(const qvsrm::WalkLimits& limits = {}) {
        return qvsrm::snmpWalkColumns(target(), qvsrm::statusTableColumns(), limits);
    }

    PrinterReading poll() {
        const auto answer = qvsrm::snmpGet(target(), qvsrm::statusObjectIds());
        return qvsrm::readPrinter(answer, walk());
    }

    void apply(std::initializer_list<const char*> commands) {
        for (const char* command : commands)
            ASSERT_TRUE(sim.command(command)) << command;
    }

    PrinterSim sim{PrinterSimOptions().withSnmp()};
};

void expectSameTablesRead(const PrinterReading& a, const PrinterReading& b) {
    EXPECT_EQ(a.tonerRemain, b.tonerRemain);
    EXPECT_EQ(a.drumRemain, b.drumRemain);
    EXPECT_EQ(a.coversOpen, b.coversOpen);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(a.trays[t].present, b.trays[t].present) << "tray " << t;
        EXPECT_EQ(a.trays[t].open, b.trays[t].open) << "tray " << t;
        EXPECT_EQ(a.trays[t].level * 100 / std::max(1, a.trays[t].capacity),
                  b.trays[t].level * 100 / std::max(1, b.trays[t].capacity))
            << "tray " << t;
    }
}

TEST_F(QvsrmTablesTest, RenumberedAndReorderedTablesReadAsTheOrderedOnes) {
    apply({"toner 20 30 40 10", "drum 50 60 some unknown", "cover 1 open", "cover 4 open", "tray 1 40",
           "tray 2 open", "tray 3 some"});
    const PrinterReading ordered = poll();
    ASSERT_TRUE(ordered.reached);
    EXPECT_EQ(ordered.tonerRemain, (Levels{40, 30, 20, 10}));
    EXPECT_EQ(ordered.drumRemain, (Levels{Unknown, Unknown, 60, 50})); // "some" and unknown are no level
    EXPECT_EQ(ordered.coversOpen, 0x9u);
    EXPECT_EQ(ordered.trays[0].level, 100); // 40 % of 250 sheets
    EXPECT_TRUE(ordered.trays[1].open);
    EXPECT_EQ(ordered.trays[2].level, -3);

    apply({"snmp-layout renumbered"});
    const PrinterReading renumbered = poll();
    ASSERT_TRUE(renumbered.reached);
    expectSameTablesRead(ordered, renumbered);
    EXPECT_EQ(qvsrm::encodeItems(ordered, {}), qvsrm::encodeItems(renumbered, {}));
}

TEST_F(QvsrmTablesTest, MissingRowsReadAsAbsentOrUnknown) {
    apply({"tray 2 absent", "waste unknown"});
    const PrinterReading reading = poll();
    EXPECT_TRUE(reading.trays[0].present);
    EXPECT_FALSE(reading.trays[1].present);
    EXPECT_TRUE(reading.trays[2].present);
    // No tables at all (an agent without the Printer-MIB): every level unknown, no cover, no tray.
    const PrinterReading bare = qvsrm::readPrinter(qvsrm::snmpGet(target(), qvsrm::statusObjectIds()), {});
    EXPECT_EQ(bare.tonerRemain, (Levels{Unknown, Unknown, Unknown, Unknown}));
    EXPECT_EQ(bare.coversOpen, 0u);
    EXPECT_FALSE(bare.trays[0].present);
}

struct FaultCase {
    const char* fault;
    Levels toner; // Y M C K as the manager reads them
    Levels drum;
};

// Each fault of the simulated agent: the walk returns (the test's own time-out is the bound), keeps no more
// rows than the limit, reads "unknown" where the table could not say, and keeps covers and trays it read.
TEST_F(QvsrmTablesTest, MisbehavingAgentsEndTheWalkAndReadUnknown) {
    apply({"toner 20 30 40 10", "cover 2 open"});
    const Levels none{Unknown, Unknown, Unknown, Unknown};
    const FaultCase cases[] = {
        {"loop", none, none},         {"endless", {40, 30, 20, 10}, {90, 90, 90, 90}},
        {"wrong-types", none, none},  {"no-such-name", none, none},
        {"huge-strings", none, none}, {"absurd-levels", none, none},
    };
    qvsrm::WalkLimits limits;
    limits.maxRowsPerColumn = 64;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        apply({"snmp-fault none"});
        ASSERT_TRUE(sim.command(QStringLiteral("snmp-fault %1").arg(c.fault)));
        // A value too big for a datagram leaves the agent silent: short waits keep the test fast.
        qvsrm::SnmpTarget quick = target();
        quick.timeout = std::chrono::milliseconds(300);
        const auto tables = qvsrm::snmpWalkColumns(quick, qvsrm::statusTableColumns(), limits);
        ASSERT_TRUE(tables.has_value());
        for (const auto& rows : *tables)
            EXPECT_LE(rows.size(), limits.maxRowsPerColumn);
        const PrinterReading reading =
            qvsrm::readPrinter(qvsrm::snmpGet(target(), qvsrm::statusObjectIds()), tables);
        EXPECT_EQ(reading.tonerRemain, c.toner);
        EXPECT_EQ(reading.drumRemain, c.drum);
        if (std::string(c.fault) != "wrong-types" && std::string(c.fault) != "huge-strings") {
            EXPECT_EQ(reading.coversOpen, 0x2u); // the covers table is well
        }
        EXPECT_TRUE(reading.trays[0].present);
    }
}

TEST_F(QvsrmTablesTest, SilentAgentGivesNoTablesAndAStopEndsTheWalk) {
    apply({"snmp off"});
    qvsrm::SnmpTarget quick = target();
    quick.timeout = std::chrono::milliseconds(200);
    EXPECT_FALSE(qvsrm::snmpWalkColumns(quick, qvsrm::statusTableColumns()).has_value());
    apply({"snmp both"});
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(qvsrm::snmpWalkColumns(target(), qvsrm::statusTableColumns(), {}, &stop).has_value());
}

} // namespace
