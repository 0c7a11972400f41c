#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>

namespace printersim {

// A paper tray as the status objects show it.
struct SimTray {
    bool installed = true;
    bool open = false;
    int level = 100;    // percent of the capacity; -2 unknown, -3 some paper (level not known)
    int capacity = 250; // sheets
};

// How the standard Printer-MIB tables are numbered: as most printers number them, or renumbered and
// reordered (drums first, toners in another order, a staple cartridge row) as other real printers do.
enum class SnmpTableLayout { Ordered, Renumbered };

// A misbehaving SNMP agent, for testing the readers of the supplies table: a GETNEXT that goes back to an
// earlier object, a table without end, values of the wrong types, "no such name" in the middle of the
// table, 64 KiB texts, levels that cannot be (above the maximum, a maximum of 0, negative).
enum class SnmpFault { None, Loop, Endless, WrongTypes, NoSuchName, HugeStrings, AbsurdLevels };

// What the printer reports to a status monitor beyond the device ID: the status words and error details,
// consumables, covers, trays and jobs. Colours are per byte in the order yellow, magenta, cyan, black
// (byte 0..3), as the printer packs them.
struct PrinterStatusItems {
    std::array<std::uint32_t, 6> words{0, 0, 0x1, 0, 0, 0}; // word 3 bit 0: ready
    std::uint32_t hwError = 0;                              // high 16 bits - low 16 bits, "016-316"
    std::uint32_t hwErrorDetail = 0;
    std::array<int, 4> drum{90, 90, 90, 90}; // percent, Y M C K; -2 unknown, -3 some life left
    int wasteSpace = 90; // percent of room left in the waste toner box; -2 unknown, -3 some room
    std::array<std::uint8_t, 4> tonerStates{};
    std::array<std::uint8_t, 4> drumStates{};
    std::uint32_t consumables = 0; // byte 0: waste toner box state
    std::array<bool, 4> coversOpen{};
    std::uint32_t paperJam = 0;
    std::uint32_t jamZone = 0;
    std::uint32_t periodicChange = 0;
    std::uint32_t currentFeeder = 0;
    QByteArray noPaper = QByteArray(8, '\0'); // tray (16), size (16), type (8), 0, orientation (8), 0
    std::uint32_t displayLanguage = 0;
    QByteArray printingJob;         // the job line, UTF-8
    QList<QByteArray> printerJobs;  // owners of the jobs inside the printer, UTF-8
    std::uint32_t pageCount = 1234; // prtMarkerLifeCount, impressions
    SnmpTableLayout snmpLayout = SnmpTableLayout::Ordered;
    SnmpFault snmpFault = SnmpFault::None;
    std::array<SimTray, 3> trays{SimTray{}, SimTray{}, SimTray{true, false, 100, 150}}; // tray 1, tray 2, MPF
};

} // namespace printersim
