#pragma once

#include "SnmpGet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvsrm {

// A paper source as the printer reports it.
struct TrayReading {
    bool present = false;
    bool open = false;
    int level = -2;    // prtInputCurrentLevel: sheets, -2 unknown, -3 some paper
    int capacity = -2; // prtInputMaxCapacity: sheets, -2 unknown
};

// One poll of the printer's status objects. Colour arrays are in item byte order: yellow, magenta, cyan,
// black.
struct PrinterReading {
    bool reached = false;
    std::array<std::uint32_t, 6> words{};
    std::uint32_t hwError = 0;
    std::uint32_t hwErrorDetail = 0;
    std::array<std::uint8_t, 4> tonerRemain{0xFF, 0xFF, 0xFF, 0xFF}; // percent, 0xFF unknown
    std::array<std::uint8_t, 4> drumRemain{0xFF, 0xFF, 0xFF, 0xFF};
    std::array<std::uint8_t, 4> tonerStates{};
    std::array<std::uint8_t, 4> drumStates{};
    std::uint32_t consumables = 0;
    std::uint32_t coversOpen = 0; // bit n: cover n+1
    std::uint32_t paperJam = 0;
    std::uint32_t jamZone = 0;
    std::uint32_t periodicChange = 0;
    std::uint32_t currentFeeder = 0;
    QByteArray noPaper;
    std::uint32_t displayLanguage = 0;
    QString printingJob;
    QList<QString> printerJobOwners;
    QString serviceTag;
    QByteArray options;
    std::array<TrayReading, 3> trays{}; // tray 1, tray 2, MPF
};

// A job of the spooler's queue.
struct JobReading {
    QString document;
    QString owner;
};

// What the spooler says about the printer.
struct SpoolerReading {
    QString printerName;
    QString portName;
    bool jobsKnown = false;
    QList<JobReading> jobs;
};

// The objects one poll asks for (the private status subtree).
QList<QByteArray> statusObjectIds();
// The Printer-MIB table columns one poll walks: supplies, colorants, covers, input trays.
QList<QByteArray> statusTableColumns();
// Reads a poll's answers (null: the printer did not answer). Supplies, covers and trays are found by what
// the tables say, whatever their numbering and order; what the tables do not say reads as unknown.
PrinterReading readPrinter(const std::optional<QHash<QByteArray, SnmpValue>>& answer,
                           const std::optional<TableColumns>& tables = std::nullopt);

// The status items with their byte layouts, by item name.
using ItemValues = std::map<std::u16string, std::vector<std::uint8_t>>;
// Every one of the 30 items from the last printer reading and the spooler's.
ItemValues encodeItems(const PrinterReading& printer, const SpoolerReading& spooler);

// The fixed size of an item, or 0 for the items of variable size (and unknown names).
std::uint32_t fixedItemSize(const std::u16string& name);
bool isKnownItem(const std::u16string& name);

} // namespace qvsrm
