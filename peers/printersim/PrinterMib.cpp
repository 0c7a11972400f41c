/*
 * Builds a snapshot of the printer's SNMP tree from a PrinterState and answers lookups on it.
 * Builder writes the served objects, then the system, interface, host and Printer-MIB groups, into
 * an ordered map keyed by OID. A chosen layout moves supply, colorant, cover and tray rows to
 * other indexes and units, and SNMP faults change value types, string sizes, levels, or how
 * get-next walks. conditionOf turns status bits, status codes and item states into condition
 * flags, which give the host status values, the error-state bytes and the alert table.
 */
#include "PrinterMib.h"

#include "StateCommands.h"
#include "StatusObjects.h"

#include <QList>
#include <algorithm>
#include <array>

namespace printersim {
namespace {

using ValueType = SnmpAgent::ValueType;

// OID prefixes that the builder extends with column and row arcs through sub().
const MibOid SystemGroup{1, 3, 6, 1, 2, 1, 1};
const MibOid Interfaces{1, 3, 6, 1, 2, 1, 2};
const MibOid Host{1, 3, 6, 1, 2, 1, 25};
const MibOid Printer{1, 3, 6, 1, 2, 1, 43};
const MibOid SuppliesEntry{1, 3, 6, 1, 2, 1, 43, 11, 1, 1};
const MibOid PortMonitorDeviceId{1, 3, 6, 1, 4, 1, 2699, 1, 2, 1, 2, 1, 1, 3};
constexpr char HrDevicePrinter[] = "1.3.6.1.2.1.25.3.1.5";
constexpr std::uint32_t Device =
    1; // hrDeviceIndex of the printer, the first index of every Printer-MIB table
// The only marker row; general(), markers, supplies and colorants all point to it.
constexpr std::uint32_t Marker = 1;

// Textual conventions of the Printer-MIB used here.
enum : int {
    ClassConsumed = 3,        // supplyThatIsConsumed
    ClassFilled = 4,          // receptacleThatIsFilled
    TypeToner = 3,            // toner
    TypeWasteToner = 4,       // wasteToner
    TypeOpc = 9,              // opc (the drum)
    TypeStaples = 32,         // staples
    UnitImpressions = 7,      // impressions
    UnitItems = 18,           // items
    UnitPercent = 19,         // percent
    UnitTenthsOfGrams = 13,   // tenthsOfGrams
    CoverOpen = 3,            // coverOpen
    CoverClosed = 4,          // coverClosed
    InputRemovableTray = 3,   // sheetFeedAutoRemovableTray
    InputManual = 5,          // sheetFeedManual
    // Sub-unit status values are OR-ed together: an open tray gives 1 | 16 = 17, a printing marker
    // with no toner 4 | 16 = 20.
    SubUnitIdle = 0,          // available and idle
    SubUnitActive = 4,        // available and active
    SubUnitUnavailable = 1,   // unavailable (on request)
    SubUnitWarning = 8,       // non-critical alert
    SubUnitCritical = 16,     // critical alert
    SeverityCritical = 3,     // prtAlertSeverityLevel
    SeverityWarning = 4,      //
    TrainingUntrained = 3,    // prtAlertTrainingLevel
    TrainingFieldService = 5, //
    GroupGeneral = 5,         // prtAlertGroup
    GroupCover = 6,           //
    GroupInput = 8,           //
    GroupMediaPath = 13,      //
    GroupSupplies = 11,       //
};

// PrtAlertCodeTC.
enum : int {
    AlertCoverOpen = 3,
    AlertJam = 8,
    AlertLifeAlmostOver = 10,
    AlertLifeOver = 11,
    AlertOffline = 22,
    AlertWarmingUp = 24,
    AlertUnrecoverableFailure = 30,
    AlertTrayMissing = 801,
    AlertSupplyEmpty = 808,
    AlertTonerEmpty = 1101,
    AlertTonerAlmostEmpty = 1104,
    AlertWasteAlmostFull = 1107,
    AlertWasteFull = 1109,
};

// The base is taken by value and extended: sub({1, 3}, {5, 0}) gives {1, 3, 5, 0}.
MibOid sub(MibOid base, std::initializer_list<std::uint32_t> arcs) {
    base.insert(base.end(), arcs.begin(), arcs.end());
    return base;
}

// Both ends of each pair are inclusive.
bool inRange(std::uint32_t code, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [code](const auto& range) { return code >= range.first && code <= range.second; });
}

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

// The colours of the printer, in the order black, cyan, magenta, yellow.
struct Colour {
    QByteArray key;  // toner map key
    QByteArray name; // prtMarkerColorantValue
    QByteArray title;
    std::size_t itemByte; // position in the status items' Y M C K arrays
};
// itemByte maps each colour to the reversed Y M C K order of the status arrays, so black reads
// index 3 and yellow index 0.
const std::array<Colour, 4> colours{{
    {"K", "black", "Black", 3},
    {"C", "cyan", "Cyan", 2},
    {"M", "magenta", "Magenta", 1},
    {"Y", "yellow", "Yellow", 0},
}};

// Where each part sits in the tables under the chosen layout.
struct Layout {
    std::array<std::uint32_t, 4> colorant; // K C M Y
    std::array<std::uint32_t, 4> toner;
    std::array<std::uint32_t, 4> drum;
    std::uint32_t waste;
    std::uint32_t staples;              // 0: none
    std::array<std::uint32_t, 4> cover; // covers 1..4
    std::array<std::uint32_t, 3> input; // tray 1, tray 2, MPF
    int tonerUnit;
    qint64 tonerMax;
    int drumUnit;
    qint64 drumMax;
};

// Any layout other than Renumbered gets the ordered one: toners 1 to 4, drums 5 to 8, waste box 9,
// no staples, levels in percent.
const Layout& layoutOf(SnmpTableLayout layout) {
    static const Layout ordered{{1, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8}, 9,           0,  {1, 2, 3, 4},
                                {1, 2, 3},    UnitPercent,  100,          UnitPercent, 100};
    // Drums first (yellow to black), toners in another order, a staple cartridge, the waste box last;
    // colorants, covers and trays renumbered and reordered; levels in grams and impressions.
    static const Layout renumbered{{8, 7, 6, 5}, {12, 14, 11, 13}, {6, 5, 4, 3}, 31,
                                   20,           {14, 13, 12, 11}, {5, 2, 1},    UnitTenthsOfGrams,
                                   2400,         UnitImpressions,  50000};
    return layout == SnmpTableLayout::Renumbered ? renumbered : ordered;
}

// A level in percent (or -2 unknown, -3 some left) in units of the given maximum.
qint64 scaled(int percent, qint64 max) {
    // Negative markers pass through unchanged; otherwise the division truncates, so 50 percent of
    // 2400 gives 1200 and 33 percent of 100 gives 33.
    return percent < 0 ? percent : percent * max / 100;
}

QByteArray coverName(std::size_t cover) {
    // cover must be 0 to 3, the same order as layout cover indexes and the coversOpen flags.
    static const QByteArray names[4] = {"Front Cover", "Top Cover", "Side Cover", "Rear Cover"};
    return names[cover];
}

QByteArray trayName(std::size_t tray) {
    // tray must be 0 to 2, with 2 being the multipurpose feeder in inputs() and activeAlerts().
    static const QByteArray names[3] = {"Tray 1", "Tray 2", "MPF"};
    return names[tray];
}

// 64 KiB: more than one datagram can carry, so the agent cannot answer with it.
QByteArray huge(const QByteArray& text) {
    // The result is exactly 65536 bytes: the text followed by spaces.
    return text + QByteArray(65536 - text.size(), ' ');
}

// Near 64 KiB but still one datagram: the reader receives it whole.
QByteArray nearlyHuge(const QByteArray& text) {
    // The result is exactly 60000 bytes: the text followed by spaces.
    return text + QByteArray(60000 - text.size(), ' ');
}

class Builder {
public:
    // The condition and the uptime text are computed once, so every group reflects the same
    // moment. upTime / 10 gives hundredths of a second: 12345 ms becomes "1234".
    Builder(const PrinterState& state, std::chrono::milliseconds upTime)
        : state_(state), items_(state.statusItems), layout_(layoutOf(state.statusItems.snmpLayout)),
          fault_(state.statusItems.snmpFault), condition_(conditionOf(state)),
          ticks_(number(upTime.count() / 10)) {}

    MibTree build() {
        // Served objects go in first, so a group below that writes the same OID replaces the
        // served value.
        servedObjects();
        systemGroup();
        interfaces();
        host();
        general();
        covers();
        localization();
        inputs();
        markers();
        supplies();
        colorants();
        alerts();
        tree_[sub(PortMonitorDeviceId, {1})] = {ValueType::OctetString, deviceIdOf(state_)};
        // The tree is moved out, so each Builder is meant for one build() call, which is how
        // buildPrinterMib uses it.
        return std::move(tree_);
    }

private:
    // Writing an OID again replaces its earlier value.
    void put(const MibOid& name, ValueType type, const QByteArray& data) { tree_[name] = {type, data}; }
    void integer(const MibOid& name, qint64 value) { put(name, ValueType::Integer, number(value)); }
    void text(const MibOid& name, const QByteArray& value) { put(name, ValueType::OctetString, value); }

    // Under the wrong-types fault the supplies, covers and trays answer numbers as text and texts as numbers.
    bool wrongTypes() const { return fault_ == SnmpFault::WrongTypes; }
    void level(const MibOid& name, qint64 value) {
        // Under the wrong-types fault the number goes out as its decimal text, so a level of 75
        // becomes the string "75".
        wrongTypes() ? text(name, number(value)) : integer(name, value);
    }
    void label(const MibOid& name, const QByteArray& value) {
        // Under the wrong-types fault every label becomes the integer 0, whatever its text.
        if (wrongTypes())
            integer(name, 0);
        else
            text(name, fault_ == SnmpFault::HugeStrings ? huge(value) : value);
    }

    void servedObjects() {
        for (const SnmpAgent::ServedObject& object : SnmpAgent::servedObjects()) {
            const QByteArray value = object.value(state_);
            // An empty value leaves the object out of the tree altogether.
            if (!value.isEmpty())
                put(parseMibOid(object.oid), object.type, value);
        }
    }

    QByteArray makeAndModel() const { return state_.manufacturer + ' ' + state_.model; }

    void systemGroup() {
        const QByteArray firmware = state_.info.value("IWADEVICE").value("FWVER");
        text(sub(SystemGroup, {1, 0}),
             makeAndModel() + (firmware.isEmpty() ? QByteArray() : "; firmware " + firmware));
        put(sub(SystemGroup, {3, 0}), ValueType::TimeTicks, ticks_);
        text(sub(SystemGroup, {4, 0}), "");
        // A fixed prefix followed by the last three bytes of the MAC address in upper-case hex;
        // bytes 0a 1b 2c give "0A1B2C".
        text(sub(SystemGroup, {5, 0}), "P7315ex-" + state_.macAddress.right(3).toHex().toUpper());
        text(sub(SystemGroup, {6, 0}), "");
        integer(sub(SystemGroup, {7, 0}), 72);
    }

    void interfaces() {
        integer(sub(Interfaces, {1, 0}), 1);
        integer(sub(Interfaces, {2, 1, 1, 1}), 1);
        text(sub(Interfaces, {2, 1, 2, 1}), "Ethernet");
        integer(sub(Interfaces, {2, 1, 3, 1}), 6); // ethernetCsmacd
    }

    void host() {
        put(sub(Host, {1, 1, 0}), ValueType::TimeTicks, ticks_);
        // The value in megabytes is written in kilobytes: 512 becomes 524288. A missing or
        // non-numeric value gives 0.
        const qint64 memoryMb = state_.info.value("IWADEVICE").value("TOTALMEMORY").toLongLong();
        integer(sub(Host, {2, 2, 0}), memoryMb * 1024);
        const MibOid device = sub(Host, {3, 2, 1});
        integer(sub(device, {1, Device}), Device);
        // The object identifier is stored as dotted text.
        put(sub(device, {2, Device}), ValueType::ObjectId, HrDevicePrinter);
        text(sub(device, {3, Device}), makeAndModel());
        put(sub(device, {4, Device}), ValueType::ObjectId, state_.sysObjectId);
        integer(sub(device, {5, Device}), hrDeviceStatusOf(condition_));
        put(sub(device, {6, Device}), ValueType::Counter, "0");
        const MibOid printer = sub(Host, {3, 5, 1});
        integer(sub(printer, {1, Device}), hrPrinterStatusOf(condition_));
        text(sub(printer, {2, Device}), detectedErrorStateOf(condition_));
    }

    void general() {
        const MibOid entry = sub(Printer, {5, 1, 1});
        put(sub(entry, {1, Device}), ValueType::Counter, "0");
        integer(sub(entry, {2, Device}), 1); // prtLocalizationIndex
        integer(sub(entry, {3, Device}), 3); // notResetting
        // Points to the first tray row of the active layout, 1 when ordered and 5 when renumbered.
        integer(sub(entry, {6, Device}), layout_.input[0]);
        integer(sub(entry, {7, Device}), 1);
        integer(sub(entry, {8, Device}), Marker);
        text(sub(entry, {16, Device}), makeAndModel());
        text(sub(entry, {17, Device}), state_.info.value("IWADEVICE").value("SERIALNUM"));
    }

    void covers() {
        const MibOid entry = sub(Printer, {6, 1, 1});
        for (std::size_t c = 0; c < 4; ++c) {
            const std::uint32_t index = layout_.cover[c];
            label(sub(entry, {2, Device, index}), coverName(c));
            // The cover state passes through level(), so under the wrong-types fault it also
            // becomes text.
            level(sub(entry, {3, Device, index}), items_.coversOpen[c] ? CoverOpen : CoverClosed);
        }
    }

    void localization() {
        const MibOid entry = sub(Printer, {7, 1, 1});
        // Any other country value, including a missing one, selects US.
        const bool british = state_.info.value("IWADEFAULTCOUNTRY").body().trimmed() == "UNITEDKINGDOM";
        text(sub(entry, {2, Device, 1}), "en");
        text(sub(entry, {3, Device, 1}), british ? "GB" : "US");
        integer(sub(entry, {4, Device, 1}), 106); // UTF-8
    }

    void inputs() {
        const MibOid entry = sub(Printer, {8, 2, 1});
        for (std::size_t t = 0; t < 3; ++t) {
            const SimTray& tray = items_.trays[t];
            // Trays that are not installed have no rows, so the tray indexes can have gaps.
            if (!tray.installed)
                continue;
            const std::uint32_t index = layout_.input[t];
            const auto at = [&](std::uint32_t column) { return sub(entry, {column, Device, index}); };
            const bool mpf = t == 2;
            const bool empty = tray.level == 0;
            integer(at(2), mpf ? InputManual : InputRemovableTray);
            integer(at(3), 3); // tenThousandthsOfInches
            integer(at(4), -2);
            integer(at(5), -2);
            integer(at(8), 8); // sheets
            level(at(9), tray.capacity);
            // The tray level is a percentage of capacity: 50 percent of a 250-sheet tray gives
            // 125.
            level(at(10), scaled(tray.level, tray.capacity));
            // An open tray reports unavailable and critical, 17; an empty closed tray a warning,
            // 8; otherwise idle, 0.
            integer(at(11), tray.open ? SubUnitUnavailable | SubUnitCritical
                            : empty   ? SubUnitWarning
                                      : SubUnitIdle);
            text(at(12), state_.defaults.value(mpf ? "INSMHSIZE" : t == 0 ? "INTRAY1SIZE" : "INTRAY2SIZE"));
            label(at(13), trayName(t));
            text(at(18), mpf ? "Multipurpose Feeder" : trayName(t));
        }
    }

    void markers() {
        const MibOid entry = sub(Printer, {10, 2, 1});
        const auto at = [&](std::uint32_t column) { return sub(entry, {column, Device, Marker}); };
        integer(at(2), 4); // electrophotographicLaser
        integer(at(3), 7); // impressions
        put(at(4), ValueType::Counter, number(items_.pageCount));
        put(at(5), ValueType::Counter, number(items_.pageCount));
        integer(at(6), 4);
        integer(at(7), 0);
        integer(at(8), 3); // tenThousandthsOfInches
        integer(at(9), 600);
        integer(at(10), 600);
        for (std::uint32_t margin = 11; margin <= 14; ++margin)
            integer(at(margin), 1650);
        // Printing adds the active bit; no toner adds critical ahead of low toner's warning, so
        // both at once give critical.
        const int status = condition_.printing ? SubUnitActive : SubUnitIdle;
        integer(at(15), status | (condition_.noToner    ? SubUnitCritical
                                  : condition_.lowToner ? SubUnitWarning
                                                        : 0));
    }

    struct Supply {
        std::uint32_t index;
        std::uint32_t colorant;
        int supplyClass;
        int type;
        QByteArray description;
        int unit;
        qint64 max;
        qint64 level;
    };

    QList<Supply> supplyRows() const {
        // Yields eight colour rows (a toner and a drum per colour), the waste box and, only when
        // the layout has one, a staple cartridge. A toner missing from the map reads as -2,
        // unknown.
        QList<Supply> rows;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const Colour& colour = colours[i];
            rows.append({layout_.toner[i], layout_.colorant[i], ClassConsumed, TypeToner,
                         colour.title + " Toner Cartridge", layout_.tonerUnit, layout_.tonerMax,
                         scaled(state_.toner.value(colour.key, -2), layout_.tonerMax)});
            rows.append({layout_.drum[i], layout_.colorant[i], ClassConsumed, TypeOpc,
                         colour.title + " Drum Cartridge", layout_.drumUnit, layout_.drumMax,
                         scaled(items_.drum[colour.itemByte], layout_.drumMax)});
        }
        rows.append({layout_.waste, 0, ClassFilled, TypeWasteToner, "Waste Toner Box", UnitPercent, 100,
                     items_.wasteSpace});
        if (layout_.staples != 0)
            rows.append(
                {layout_.staples, 0, ClassConsumed, TypeStaples, "Staple Cartridge", UnitItems, 5000, -3});
        // Absurd values are applied before sorting and matched by description, so they hit the
        // same parts under both layouts.
        if (fault_ == SnmpFault::AbsurdLevels)
            makeAbsurd(rows);
        // Rows are sorted by index so the table comes out in index order, whatever order the
        // layout gives its parts.
        std::sort(rows.begin(), rows.end(),
                  [](const Supply& a, const Supply& b) { return a.index < b.index; });
        return rows;
    }

    // Above the maximum, a maximum of 0, a negative level that means nothing, a huge level, a maximum the
    // printer does not know.
    void makeAbsurd(QList<Supply>& rows) const {
        for (Supply& row : rows) {
            if (row.description.startsWith("Black Toner"))
                row.level = row.max * 5 / 2;
            else if (row.description.startsWith("Cyan Toner"))
                row.max = 0;
            else if (row.description.startsWith("Magenta Toner"))
                row.level = -100;
            else if (row.description.startsWith("Yellow Toner"))
                row.level = 2147483647;
            else if (row.type == TypeOpc)
                row.max = -2;
            else if (row.type == TypeWasteToner)
                row.level = 120;
        }
    }

    void supplies() {
        // Columns 3, 4, 5, 8 and 9 go through level(), so the wrong-types fault turns them to
        // text; column 7 stays an integer.
        for (const Supply& row : supplyRows()) {
            const auto at = [&](std::uint32_t column) {
                return sub(SuppliesEntry, {column, Device, row.index});
            };
            integer(at(2), Marker);
            level(at(3), row.colorant);
            level(at(4), row.supplyClass);
            level(at(5), row.type);
            label(at(6), row.description);
            integer(at(7), row.unit);
            level(at(8), row.max);
            level(at(9), row.level);
        }
    }

    void colorants() {
        const MibOid entry = sub(Printer, {12, 1, 1});
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::uint32_t index = layout_.colorant[i];
            integer(sub(entry, {2, Device, index}), Marker);
            integer(sub(entry, {3, Device, index}), 3); // process
            // Huge strings here stay under one datagram and bypass label(), so colorant names are
            // padded to 60000 bytes. Under the wrong-types fault the name becomes the integer 0.
            if (fault_ == SnmpFault::HugeStrings)
                text(sub(entry, {4, Device, index}), nearlyHuge(colours[i].name));
            else
                label(sub(entry, {4, Device, index}), colours[i].name);
            integer(sub(entry, {5, Device, index}), 256);
        }
    }

    struct Alert {
        int severity;
        int training;
        int group;
        qint64 groupIndex;
        int code;
        QByteArray description;
    };

    // Alerts come in a fixed order: covers, jam, offline, warming up, trays, toner and drum for
    // each colour in K C M Y order, waste box, then hardware error. A group index of -1 marks an
    // alert not tied to a table row.
    QList<Alert> activeAlerts() const {
        QList<Alert> list;
        for (std::size_t c = 0; c < 4; ++c) {
            if (items_.coversOpen[c])
                list.append({SeverityCritical, TrainingUntrained, GroupCover, layout_.cover[c],
                             AlertCoverOpen, coverName(c) + " Open"});
        }
        if (condition_.jammed)
            list.append({SeverityCritical, TrainingUntrained, GroupMediaPath, -1, AlertJam, "Paper Jam"});
        if (condition_.offline)
            list.append({SeverityCritical, TrainingUntrained, GroupGeneral, -1, AlertOffline, "Offline"});
        if (condition_.warmingUp)
            list.append({SeverityWarning, TrainingUntrained, GroupGeneral, -1, AlertWarmingUp, "Warming Up"});
        for (std::size_t t = 0; t < 3; ++t) {
            const SimTray& tray = items_.trays[t];
            if (!tray.installed)
                continue;
            // An open tray reports only the missing alert; the empty check applies to closed
            // trays.
            if (tray.open)
                list.append({SeverityCritical, TrainingUntrained, GroupInput, layout_.input[t],
                             AlertTrayMissing, trayName(t) + " Open"});
            else if (tray.level == 0)
                list.append({condition_.noPaper ? SeverityCritical : SeverityWarning, TrainingUntrained,
                             GroupInput, layout_.input[t], AlertSupplyEmpty, trayName(t) + " Empty"});
        }
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const int toner = state_.toner.value(colours[i].key, -2);
            // A missing toner reads as -2 and raises neither alert.
            if (toner == 0)
                list.append({SeverityCritical, TrainingUntrained, GroupSupplies, layout_.toner[i],
                             AlertTonerEmpty, colours[i].title + " Toner Empty"});
            else if (toner > 0 && toner <= LowTonerPercent)
                list.append({SeverityWarning, TrainingUntrained, GroupSupplies, layout_.toner[i],
                             AlertTonerAlmostEmpty, colours[i].title + " Toner Low"});
            const int drum = items_.drum[colours[i].itemByte];
            if (drum == 0)
                list.append({SeverityCritical, TrainingUntrained, GroupSupplies, layout_.drum[i],
                             AlertLifeOver, colours[i].title + " Drum Cartridge Life Over"});
            else if (drum > 0 && drum <= LowDrumPercent)
                list.append({SeverityWarning, TrainingUntrained, GroupSupplies, layout_.drum[i],
                             AlertLifeAlmostOver, colours[i].title + " Drum Cartridge Life Almost Over"});
        }
        if (items_.wasteSpace == 0)
            list.append({SeverityCritical, TrainingUntrained, GroupSupplies, layout_.waste, AlertWasteFull,
                         "Waste Toner Box Full"});
        else if (items_.wasteSpace > 0 && items_.wasteSpace <= 10)
            list.append({SeverityWarning, TrainingUntrained, GroupSupplies, layout_.waste,
                         AlertWasteAlmostFull, "Waste Toner Box Almost Full"});
        if (items_.hwError != 0)
            list.append({SeverityCritical, TrainingFieldService, GroupGeneral, -1, AlertUnrecoverableFailure,
                         QByteArray("Error ") +
                             QByteArray::number(items_.hwError >> 16).rightJustified(3, '0') + '-' +
                             QByteArray::number(items_.hwError & 0xFFFF).rightJustified(3, '0')});
        return list;
    }

    void alerts() {
        const MibOid entry = sub(Printer, {18, 1, 1});
        // Rows are numbered 1 up in list order, so an alert's index shifts when one before it
        // clears.
        std::uint32_t index = 0;
        for (const Alert& alert : activeAlerts()) {
            ++index;
            const auto at = [&](std::uint32_t column) { return sub(entry, {column, Device, index}); };
            integer(at(2), alert.severity);
            integer(at(3), alert.training);
            integer(at(4), alert.group);
            integer(at(5), alert.groupIndex);
            integer(at(6), 0);
            integer(at(7), alert.code);
            text(at(8), alert.description);
            put(at(9), ValueType::TimeTicks, "0");
        }
    }

    // The builder keeps references, so the state must outlive it; layout_ points into static
    // storage.
    const PrinterState& state_;
    const PrinterStatusItems& items_;
    const Layout& layout_;
    const SnmpFault fault_;
    const PrinterCondition condition_;
    const QByteArray ticks_;
    MibTree tree_;
};

bool startsWith(const MibOid& name, const MibOid& prefix) {
    return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

// The last row index of a supplies column.
std::optional<std::uint32_t> lastRow(const MibTree& tree, const MibOid& column) {
    std::optional<std::uint32_t> last;
    // lower_bound lands on the first name at or after the column, and the walk stops at the first
    // name outside it.
    for (auto it = tree.lower_bound(column); it != tree.end() && startsWith(it->first, column); ++it)
        last = it->first.back();
    return last;
}

} // namespace

MibOid parseMibOid(const QByteArray& dotted) {
    MibOid parts;
    for (const QByteArray& part : dotted.split('.')) {
        // Empty parts are skipped, so a leading dot or a doubled dot adds no arc; a non-numeric
        // part becomes 0.
        if (!part.isEmpty())
            parts.push_back(static_cast<std::uint32_t>(part.toULong()));
    }
    return parts;
}

QByteArray dottedMibOid(const MibOid& oid) {
    QByteArray text;
    // The inverse of parseMibOid; an empty OID gives an empty string.
    for (const std::uint32_t arc : oid)
        text += (text.isEmpty() ? "" : ".") + QByteArray::number(arc);
    return text;
}

MibTree buildPrinterMib(const PrinterState& state, std::chrono::milliseconds upTime) {
    return Builder(state, upTime).build();
}

std::optional<MibValue> mibGet(const MibTree& tree, const MibOid& name) {
    const auto found = tree.find(name);
    if (found == tree.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::pair<MibOid, MibValue>> mibGetNext(const MibTree& tree, const MibOid& asked,
                                                      SnmpFault fault) {
    const MibOid typeColumn = sub(SuppliesEntry, {5});
    const MibOid descriptionColumn = sub(SuppliesEntry, {6});
    const MibOid levelColumn = sub(SuppliesEntry, {9, Device});
    const bool inSupplies = startsWith(asked, SuppliesEntry);
    // Loop fault: any name from the supply type column onward leads back to the first supply
    // entry, so a walk of the supplies table never reaches its end.
    if (fault == SnmpFault::Loop && inSupplies && asked >= typeColumn) {
        const auto first = tree.upper_bound(SuppliesEntry);
        if (first != tree.end())
            return *first;
    }
    // NoSuchName fault: the walk ends with no answer from the supply description column onward.
    if (fault == SnmpFault::NoSuchName && inSupplies && asked >= descriptionColumn)
        return std::nullopt;
    // Endless fault: only a full row OID in the supply level column counts here. At or past the
    // last real row it invents the next row, valued 50, so with a last row of 10, asking 10
    // returns 11 and asking 11 returns 12.
    if (fault == SnmpFault::Endless && startsWith(asked, levelColumn) &&
        asked.size() == levelColumn.size() + 1) {
        const std::optional<std::uint32_t> last = lastRow(tree, levelColumn);
        if (last && asked.back() >= *last && asked.back() < 0x7FFFFFFF)
            return std::pair{sub(levelColumn, {asked.back() + 1}), MibValue{ValueType::Integer, "50"}};
    }
    // Otherwise the answer is the first name after the asked one in the tree's order, whether or
    // not the asked name exists.
    const auto next = tree.upper_bound(asked);
    if (next == tree.end())
        return std::nullopt;
    return *next;
}

PrinterCondition conditionOf(const PrinterState& state) {
    const PrinterStatusItems& items = state.statusItems;
    const std::uint32_t code = state.statusCode;
    const std::uint32_t word3 = items.words[2];
    PrinterCondition condition;
    // Each flag combines a bit of the third status word, a range of status codes and, for some
    // flags, item states; any one source sets it.
    condition.printing = (word3 & 0x8) != 0 || inRange(code, {{0xE2, 0xE3}, {0x11A, 0x11E}});
    condition.warmingUp =
        (word3 & 0x10) != 0 || inRange(code, {{0x117, 0x118}, {0x11F, 0x11F}, {0x13D, 0x13D}});
    condition.offline =
        (word3 & 0x1000) != 0 || inRange(code, {{0x6D, 0x75}, {0x115, 0x116}, {0x13C, 0x13C}});
    condition.doorOpen =
        (word3 & 0x8000) != 0 || inRange(code, {{0xDA, 0xDD}}) ||
        std::find(items.coversOpen.begin(), items.coversOpen.end(), true) != items.coversOpen.end();
    condition.jammed =
        items.paperJam != 0 || (word3 & 0x10000) != 0 ||
        inRange(code, {{0x76, 0x7B}, {0x7E, 0x7E}, {0x83, 0x83}, {0x86, 0x89}, {0x8F, 0x90}, {0x92, 0x96}});
    const auto byteAt = [&items](qsizetype i) {
        return i < items.noPaper.size() ? static_cast<std::uint8_t>(items.noPaper[i]) : std::uint8_t{0};
    };
    // The first two noPaper bytes form a 16-bit value, low byte first; a missing byte counts as 0.
    // Both 0 and 0xFFFF mean no tray is out of paper, so bytes 01 00 give 1 and set the flag.
    const auto noPaperTray = static_cast<std::uint16_t>(byteAt(0) | byteAt(1) << 8);
    condition.noPaper = (word3 & 0x800000) != 0 || inRange(code, {{0xDE, 0xDE}, {0xE0, 0xE1}}) ||
                        (noPaperTray != 0 && noPaperTray != 0xFFFF);
    for (const Colour& colour : colours) {
        const int toner = state.toner.value(colour.key, -2);
        const std::uint8_t tonerState = items.tonerStates[colour.itemByte];
        // Any one colour sets the flag. A toner at 0 percent, or a toner state of 2, means no
        // toner; a state of 3 or a level up to LowTonerPercent means low toner.
        condition.noToner = condition.noToner || toner == 0 || tonerState == 2;
        condition.lowToner = condition.lowToner || (toner > 0 && toner <= LowTonerPercent) || tonerState == 3;
    }
    condition.noToner = condition.noToner || inRange(code, {{0x4B, 0x4B}, {0xB6, 0xBA}});
    condition.lowToner = condition.lowToner || inRange(code, {{0x122, 0x125}});
    for (const SimTray& tray : items.trays) {
        // Only installed trays count: an open one sets the missing flag, a closed one at level 0
        // sets the empty flag.
        condition.inputTrayMissing = condition.inputTrayMissing || (tray.installed && tray.open);
        condition.inputTrayEmpty =
            condition.inputTrayEmpty || (tray.installed && !tray.open && tray.level == 0);
    }
    condition.inputTrayMissing = condition.inputTrayMissing || (word3 & 0x40000000) != 0;
    condition.serviceRequested = items.hwError != 0;
    condition.markerSupplyMissing = (word3 & 0x2000) != 0;
    return condition;
}

int hrPrinterStatusOf(const PrinterCondition& condition) {
    // critical() wins over printing, and printing over warming up; the fallback is 3.
    if (condition.critical())
        return 1;
    if (condition.printing)
        return 4;
    return condition.warmingUp ? 5 : 3;
}

int hrDeviceStatusOf(const PrinterCondition& condition) {
    if (condition.critical())
        return 5;
    // Without a critical condition these flags lower the device status to 3; otherwise it is 2.
    const bool warning = condition.lowToner || condition.inputTrayEmpty || condition.inputTrayMissing ||
                         condition.markerSupplyMissing;
    return warning ? 3 : 2;
}

QByteArray detectedErrorStateOf(const PrinterCondition& condition) {
    const auto bit = [](bool on, int value) { return on ? value : 0; };
    // Two bytes of flag bits: low toner with an open door gives a first byte of 0x28; an empty
    // input tray alone gives a second byte of 0x04.
    const int first = bit(condition.noPaper, 0x40) | bit(condition.lowToner, 0x20) |
                      bit(condition.noToner, 0x10) | bit(condition.doorOpen, 0x08) |
                      bit(condition.jammed, 0x04) | bit(condition.offline, 0x02) |
                      bit(condition.serviceRequested, 0x01);
    const int second = bit(condition.inputTrayMissing, 0x80) | bit(condition.markerSupplyMissing, 0x20) |
                       bit(condition.inputTrayEmpty, 0x04);
    QByteArray value(2, '\0');
    value[0] = static_cast<char>(first);
    value[1] = static_cast<char>(second);
    return value;
}

} // namespace printersim
