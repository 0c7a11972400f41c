/*
 * Turns one SNMP poll of a printer into a PrinterReading, then encodes that reading and the
 * spooler's data into little-endian byte items keyed by item name. readPrinter takes the GET
 * answer for the private objects listed by statusObjectIds and the walked Printer-MIB columns
 * listed by statusTableColumns. Supplies, covers and trays are matched through Table by their type
 * and description text, not by row number. encodeItems lays out each item with Bytes, and the
 * layouts must agree with the itemSizes table that fixedItemSize and isKnownItem search.
 */
#include "PrinterReading.h"

#include <algorithm>

namespace qvsrm {
namespace {

// Prefix of the private status subtree: privateObject addresses scalars below it as arc plus ".0",
// and the six status words sit at "1.N.0".
constexpr char Private[] = "1.3.6.1.4.1.58877.8.64.4.2.3.";
// Printer-MIB columns the poll walks.
constexpr char SuppliesColorant[] = "1.3.6.1.2.1.43.11.1.1.3";
constexpr char SuppliesClass[] = "1.3.6.1.2.1.43.11.1.1.4";
constexpr char SuppliesType[] = "1.3.6.1.2.1.43.11.1.1.5";
constexpr char SuppliesDescription[] = "1.3.6.1.2.1.43.11.1.1.6";
constexpr char SuppliesMax[] = "1.3.6.1.2.1.43.11.1.1.8";
constexpr char SuppliesLevel[] = "1.3.6.1.2.1.43.11.1.1.9";
constexpr char ColorantValue[] = "1.3.6.1.2.1.43.12.1.1.4";
constexpr char CoverDescription[] = "1.3.6.1.2.1.43.6.1.1.2";
constexpr char CoverStatus[] = "1.3.6.1.2.1.43.6.1.1.3";
constexpr char InputType[] = "1.3.6.1.2.1.43.8.2.1.2";
constexpr char InputMax[] = "1.3.6.1.2.1.43.8.2.1.9";
constexpr char InputLevel[] = "1.3.6.1.2.1.43.8.2.1.10";
constexpr char InputStatus[] = "1.3.6.1.2.1.43.8.2.1.11";
constexpr char InputName[] = "1.3.6.1.2.1.43.8.2.1.13";

// Textual conventions of the Printer-MIB.
constexpr qint64 ClassConsumed = 3;
constexpr qint64 ClassFilled = 4;
constexpr qint64 TypeOther = 1;
constexpr qint64 TypeUnknown = 2;
constexpr qint64 TypeToner = 3;
constexpr qint64 TypeWasteToner = 4;
constexpr qint64 TypeOpc = 9;
constexpr qint64 TypeTonerCartridge = 21;
constexpr qint64 CoverOpen = 3;
constexpr qint64 InterlockOpen = 5;
constexpr qint64 InputManual = 5;
constexpr qint64 SubUnitCritical = 16;
// Written for a toner or drum percent that cannot be worked out, and also the starting value of
// PrinterReading's remain arrays.
constexpr std::uint8_t UnknownPercent = 0xFF;
// Bit set for an open cover whose description names none of front, top, side or rear.
constexpr std::uint32_t SeveralCovers = 0x80000000;

// Scalar instance of a private object: arc "7" gives the prefix followed by "7.0".
QByteArray privateObject(const char* arc) {
    return QByteArray(Private) + arc + ".0";
}

// Byte size an encoded item must have; encodeItems builds each item to match, e.g. Port is a
// 4-byte dword plus a 512-byte text, 516 in all.
struct ItemSize {
    std::u16string_view name;
    std::uint32_t size; // 0: variable
};

// Names not listed here are unknown to isKnownItem, and a listed size of 0 marks a layout that
// grows with its content.
constexpr ItemSize itemSizes[] = {
    {u"Port", 516},           {u"PrinterExtStatus", 4},  {u"SpoolerQueue", 0},
    {u"SendingJobInfo", 580}, {u"PrintingJobInfo", 584}, {u"PrinterQueue", 0},
    {u"PrinterBinConfig", 0}, {u"PrinterOptConfig", 0},  {u"UserAuthority", 4},
    {u"PrinterName", 520},    {u"CurrentStatus", 24},    {u"CompulsivePolling", 4},
    {u"LMStatus", 4},         {u"TonerRemain", 4},       {u"ErrCoverOpen", 4},
    {u"ErrPaperJam", 4},      {u"ErrSupplies", 4},       {u"ErrPeriodicChange", 4},
    {u"CurrentFeeder", 4},    {u"ErrNoPaper2", 8},       {u"ServiceTag", 64},
    {u"DisplayLang", 4},      {u"ErrHWError", 4},        {u"ErrHWErrorDetail", 4},
    {u"DualLM", 4},           {u"SpoolerStatus", 4},     {u"DrumRemain", 4},
    {u"ErrSupplies2", 4},     {u"ErrConsumables", 4},    {u"ErrJamZone", 4},
};

// Appends little-endian values to a byte buffer; each method returns *this so an item is built in
// one chained expression, and take() moves the buffer out, so one object serves one item.
class Bytes {
public:
    // A non-zero size starts the buffer with that many zero bytes, and every later write appends
    // after them.
    explicit Bytes(std::size_t size = 0) : data_(size, 0) {}
    Bytes& dword(std::uint32_t value) {
        // Low byte first: 0x01020304 appends 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& word(std::uint16_t value) {
        data_.push_back(static_cast<std::uint8_t>(value));
        data_.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes& byte(std::uint8_t value) {
        data_.push_back(value);
        return *this;
    }
    // UTF-16 text in a field of fieldBytes, cut to leave room for the terminator.
    Bytes& text(const QString& value, std::size_t fieldBytes) {
        const std::size_t start = data_.size();
        data_.resize(start + fieldBytes, 0);
        // At most fieldBytes/2 - 1 code units are written so the last two bytes stay zero: a
        // 64-byte field keeps 31 units of a longer text, and the rest of the field is zero
        // padding.
        const std::size_t chars =
            std::min<std::size_t>(static_cast<std::size_t>(value.size()), fieldBytes / 2 - 1);
        for (std::size_t i = 0; i < chars; ++i) {
            const char16_t unit = value.at(static_cast<qsizetype>(i)).unicode();
            data_[start + 2 * i] = static_cast<std::uint8_t>(unit);
            data_[start + 2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
        }
        return *this;
    }
    // Copies bytes unchanged into a zero-filled field and cuts longer values: 3 bytes in an 8-byte
    // field leave 5 trailing zeros.
    Bytes& raw(const QByteArray& value, std::size_t fieldBytes) {
        const std::size_t start = data_.size();
        data_.resize(start + fieldBytes, 0);
        std::copy_n(value.constData(),
                    std::min<std::size_t>(fieldBytes, static_cast<std::size_t>(value.size())),
                    data_.begin() + static_cast<std::ptrdiff_t>(start));
        return *this;
    }
    std::vector<std::uint8_t> take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
};

std::vector<std::uint8_t> dwordItem(std::uint32_t value) {
    return Bytes().dword(value).take();
}

// Four bytes in item colour order: yellow, magenta, cyan, black.
std::vector<std::uint8_t> colourItem(const std::array<std::uint8_t, 4>& colours) {
    return Bytes().byte(colours[0]).byte(colours[1]).byte(colours[2]).byte(colours[3]).take();
}

// A 580-byte record: a 512-byte document text followed by a 68-byte owner text.
std::vector<std::uint8_t> jobRecord(const QString& document, const QString& owner) {
    return Bytes().text(document, 512).text(owner, 68).take();
}

// A dword job count followed by one 580-byte record per job, so two jobs give 4 + 1160 bytes.
std::vector<std::uint8_t> queueItem(const QList<JobReading>& jobs) {
    std::vector<std::uint8_t> value = dwordItem(static_cast<std::uint32_t>(jobs.size()));
    for (const JobReading& job : jobs) {
        const std::vector<std::uint8_t> record = jobRecord(job.document, job.owner);
        value.insert(value.end(), record.begin(), record.end());
    }
    return value;
}

// The level byte of a tray: percent 0..100, 0xFD open, 0xFE paper of unknown amount, 0xFF unknown.
std::uint8_t trayLevel(const TrayReading& tray) {
    if (tray.open)
        return 0xFD;
    // -3 is the "some paper" level that readTrays keeps from the printer.
    if (tray.level == -3)
        return 0xFE;
    if (tray.level < 0 || tray.capacity <= 0)
        return 0xFF;
    // Example: 125 sheets of a 250-sheet tray gives 50.
    return static_cast<std::uint8_t>(std::clamp(tray.level * 100 / tray.capacity, 0, 100));
}

// A dword count of present trays, then a 12-byte record per present tray (three words, the level
// byte, a zero byte, a zero dword); absent trays write nothing.
std::vector<std::uint8_t> binConfigItem(const std::array<TrayReading, 3>& trays) {
    // Per-slot identifier and value words in tray 1, tray 2, MPF order, matching
    // PrinterReading::trays.
    constexpr std::uint16_t ids[3] = {1, 2, 2001};
    constexpr std::uint16_t values[3] = {3, 3, 1};
    Bytes records;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < trays.size(); ++i) {
        if (!trays[i].present)
            continue;
        ++count;
        records.word(ids[i]).word(values[i]).word(0).byte(trayLevel(trays[i])).byte(0).dword(0);
    }
    std::vector<std::uint8_t> value = dwordItem(count);
    const std::vector<std::uint8_t> body = records.take();
    value.insert(value.end(), body.begin(), body.end());
    return value;
}

// Option 1: the duplex unit.
std::vector<std::uint8_t> optConfigItem(const QByteArray& options) {
    // Options match as whole space-separated words in any case: "duplex hdd" sets the flag,
    // "DUPLEXER" does not.
    const bool duplex = options.toUpper().split(' ').contains("DUPLEX");
    // One option record: count 1, option 1, then 1 if the duplex unit is fitted, else 0.
    return Bytes().dword(1).word(1).word(duplex ? 1 : 0).take();
}

// Reads a private object as a dword, 0 when it is missing or not a number; negatives wrap, so -1
// reads as 0xFFFFFFFF. The answer must hold a value, which readPrinter checks before any call.
std::uint32_t gauge(const std::optional<QHash<QByteArray, SnmpValue>>& answer, const char* arc) {
    const SnmpValue value = answer->value(privateObject(arc));
    return value.isNumber ? static_cast<std::uint32_t>(value.number) : 0;
}

QByteArray octets(const std::optional<QHash<QByteArray, SnmpValue>>& answer, const char* arc) {
    // Empty when the printer did not answer the object.
    return answer->value(privateObject(arc)).bytes;
}

// Keeps the first four bytes and leaves zero any the printer did not send: two bytes A B give A,
// B, 0, 0.
std::array<std::uint8_t, 4> fourBytes(const QByteArray& bytes) {
    std::array<std::uint8_t, 4> value{};
    for (std::size_t i = 0; i < 4 && i < static_cast<std::size_t>(bytes.size()); ++i)
        value[i] = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(i)]);
    return value;
}

// One table's rows as the walk found them: row index (dotted) -> value per column, and the row indexes in
// the order the agent gave them.
class Table {
public:
    // Without a walk result the table has no rows. A repeated row index within one column keeps
    // its first value, and a row enters rows() once, at its first sighting across the columns in
    // the order they are listed.
    Table(const std::optional<TableColumns>& tables, std::initializer_list<const char*> columns) {
        if (!tables)
            return;
        for (const char* column : columns) {
            QHash<QByteArray, SnmpValue>& values = columns_[column];
            for (const auto& [index, value] : tables->value(column)) {
                if (values.contains(index))
                    continue;
                values.insert(index, value);
                if (!order_.contains(index))
                    order_.append(index);
            }
        }
    }
    const QList<QByteArray>& rows() const { return order_; }
    SnmpValue value(const char* column, const QByteArray& row) const {
        return columns_.value(column).value(row);
    }
    // Empty when the cell is missing or not numeric, so a test such as number(...) == InputManual
    // is false for it.
    std::optional<qint64> number(const char* column, const QByteArray& row) const {
        const SnmpValue v = value(column, row);
        return v.isNumber ? std::optional<qint64>(v.number) : std::nullopt;
    }
    // A text as the printer gave it, lower case; empty when it is missing, of another type or cut short.
    QByteArray text(const char* column, const QByteArray& row) const {
        const SnmpValue v = value(column, row);
        return v.isOctets && !v.truncated ? v.bytes.toLower() : QByteArray();
    }

private:
    QHash<QByteArray, QHash<QByteArray, SnmpValue>> columns_;
    QList<QByteArray> order_;
};

// The first arc of a row index is the hrDeviceIndex the row belongs to.
QByteArray deviceOf(const QByteArray& row) {
    // Example: supplies row "1.3" belongs to device "1".
    return row.left(row.indexOf('.'));
}

// Item byte of a colour named in a text (yellow 0, magenta 1, cyan 2, black 3), or -1.
int colourByte(const QByteArray& text) {
    static const std::pair<const char*, int> names[] = {
        {"yellow", 0}, {"magenta", 1}, {"cyan", 2}, {"black", 3}};
    // Names are tried in this order, so a text naming two colours, such as "black and cyan", gives
    // cyan (2).
    for (const auto& [name, byte] : names) {
        if (text.contains(name))
            return byte;
    }
    return -1;
}

// readSupplies reads only Toner and Drum rows; Waste and Other rows are skipped.
enum class SupplyKind { Other, Toner, Drum, Waste };

// What a supplies row holds, by its type, and by its description where the type says nothing; a class that
// contradicts the type leaves the row out.
SupplyKind supplyKind(const Table& supplies, const QByteArray& row) {
    const std::optional<qint64> type = supplies.number(SuppliesType, row);
    const std::optional<qint64> supplyClass = supplies.number(SuppliesClass, row);
    SupplyKind kind = SupplyKind::Other;
    // A specific type decides on its own; only a missing, other or unknown type falls back to
    // words in the description.
    if (type == TypeToner || type == TypeTonerCartridge)
        kind = SupplyKind::Toner;
    else if (type == TypeOpc)
        kind = SupplyKind::Drum;
    else if (type == TypeWasteToner)
        kind = SupplyKind::Waste;
    else if (!type || *type == TypeOther || *type == TypeUnknown) {
        const QByteArray description = supplies.text(SuppliesDescription, row);
        if (description.contains("waste"))
            kind = SupplyKind::Waste;
        else if (description.contains("drum") || description.contains("opc"))
            kind = SupplyKind::Drum;
        else if (description.contains("toner"))
            kind = SupplyKind::Toner;
    }
    // Example: a toner type with class filled becomes Other and is skipped, and so does a waste
    // row with class consumed; a missing class keeps the kind.
    if (supplyClass && ((kind == SupplyKind::Waste && *supplyClass == ClassConsumed) ||
                        (kind != SupplyKind::Waste && *supplyClass == ClassFilled)))
        return SupplyKind::Other;
    return kind;
}

// Remaining life in percent, or unknown: a level the printer does not know (-2, -3 and other negatives),
// no usable maximum, or a level above the maximum.
std::uint8_t supplyPercent(const Table& supplies, const QByteArray& row) {
    const std::optional<qint64> level = supplies.number(SuppliesLevel, row);
    const std::optional<qint64> max = supplies.number(SuppliesMax, row);
    if (!level || !max || *level < 0 || *max <= 0 || *level > *max)
        return UnknownPercent;
    // Example: level 30 of a maximum of 120 gives 25.
    return static_cast<std::uint8_t>(*level * 100 / *max);
}

void readSupplies(const std::optional<TableColumns>& tables, PrinterReading& reading) {
    // Fills tonerRemain and drumRemain per colour; a colour that no row names keeps 0xFF.
    const Table supplies(tables, {SuppliesColorant, SuppliesClass, SuppliesType, SuppliesDescription,
                                  SuppliesMax, SuppliesLevel});
    const Table colorants(tables, {ColorantValue});
    std::array<bool, 4> tonerSeen{};
    std::array<bool, 4> drumSeen{};
    for (const QByteArray& row : supplies.rows()) {
        const SupplyKind kind = supplyKind(supplies, row);
        if (kind != SupplyKind::Toner && kind != SupplyKind::Drum)
            continue;
        int colour = -1;
        // The colorant index points into the colorant table of the same device: row "1.3" with
        // colorant 2 reads colorant row "1.2". When no colour is named there, the description is
        // tried next.
        if (const std::optional<qint64> colorant = supplies.number(SuppliesColorant, row);
            colorant && *colorant > 0)
            colour = colourByte(
                colorants.text(ColorantValue, deviceOf(row) + '.' + QByteArray::number(*colorant)));
        if (colour < 0)
            colour = colourByte(supplies.text(SuppliesDescription, row));
        // A row whose colour cannot be named is left out.
        if (colour < 0)
            continue;
        const auto byte = static_cast<std::size_t>(colour);
        std::array<bool, 4>& seen = kind == SupplyKind::Toner ? tonerSeen : drumSeen;
        if (seen[byte])
            continue; // the first row of a colour counts
        seen[byte] = true;
        (kind == SupplyKind::Toner ? reading.tonerRemain : reading.drumRemain)[byte] =
            supplyPercent(supplies, row);
    }
}

// Covers by name: bit 0 front, 1 top, 2 side, 3 rear; an open cover of another name counts as several.
void readCovers(const std::optional<TableColumns>& tables, PrinterReading& reading) {
    const Table covers(tables, {CoverDescription, CoverStatus});
    static const std::pair<const char*, std::uint32_t> names[] = {
        {"front", 0x1}, {"top", 0x2}, {"side", 0x4}, {"rear", 0x8}};
    for (const QByteArray& row : covers.rows()) {
        const std::optional<qint64> status = covers.number(CoverStatus, row);
        // A missing status compares unequal to both values, so that row is skipped.
        if (status != CoverOpen && status != InterlockOpen)
            continue;
        const QByteArray description = covers.text(CoverDescription, row);
        // A description that names none of the four, or is missing, marks SeveralCovers.
        std::uint32_t bit = SeveralCovers;
        for (const auto& [name, value] : names) {
            if (description.contains(name)) {
                bit = value;
                break;
            }
        }
        // Bits of several open covers add up in one value.
        reading.coversOpen |= bit;
    }
}

// Trays by what the input table says: the manual feeder is the MPF; "1" and "2" in a name are trays 1 and
// 2; other trays fill the free places in table order.
void readTrays(const std::optional<TableColumns>& tables, PrinterReading& reading) {
    const Table inputs(tables, {InputType, InputMax, InputLevel, InputStatus, InputName});
    std::array<std::optional<QByteArray>, 3> rowOf{};
    QList<QByteArray> unplaced;
    for (const QByteArray& row : inputs.rows()) {
        const QByteArray name = inputs.text(InputName, row);
        std::optional<std::size_t> slot;
        // The manual type or an MPF-like name wins over digits, so "MPF 2" goes to the MPF slot; a
        // name containing both "1" and "2" goes to tray 1.
        if (inputs.number(InputType, row) == InputManual || name.contains("mpf") || name.contains("multi") ||
            name.contains("bypass"))
            slot = 2;
        else if (name.contains('1'))
            slot = 0;
        else if (name.contains('2'))
            slot = 1;
        // A row whose slot is already taken is neither placed nor kept for the free places.
        if (slot && !rowOf[*slot])
            rowOf[*slot] = row;
        else if (!slot)
            unplaced.append(row);
    }
    // Rows without a named slot fill only trays 1 and 2, never the MPF.
    for (std::size_t slot = 0; slot < 2 && !unplaced.isEmpty(); ++slot) {
        if (!rowOf[slot])
            rowOf[slot] = unplaced.takeFirst();
    }
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (!rowOf[slot])
            continue;
        const QByteArray& row = *rowOf[slot];
        TrayReading& tray = reading.trays[slot];
        tray.present = true;
        const std::optional<qint64> max = inputs.number(InputMax, row);
        const std::optional<qint64> level = inputs.number(InputLevel, row);
        // The capacity must be positive and fit an int, else it reads -2.
        tray.capacity = max && *max > 0 && *max <= 0x7FFFFFFF ? static_cast<int>(*max) : -2;
        // A level is kept only within 0..capacity, so 300 sheets in a tray of capacity 250 reads
        // -2.
        if (level == -3)
            tray.level = -3;
        else if (level && *level >= 0 && tray.capacity > 0 && *level <= tray.capacity)
            tray.level = static_cast<int>(*level);
        else
            tray.level = -2;
        const std::optional<qint64> status = inputs.number(InputStatus, row);
        // Open needs both the critical bit and bit 0: status 17 is open, while 16 or 1 alone is
        // not.
        tray.open = status && (*status & SubUnitCritical) != 0 && (*status & 1) != 0;
    }
}

} // namespace

// The six status words "1.1.0" to "1.6.0", then the scalars of arcs 2 to 17: 22 objects in all.
QList<QByteArray> statusObjectIds() {
    QList<QByteArray> ids;
    for (int word = 1; word <= 6; ++word)
        ids.append(QByteArray(Private) + "1." + QByteArray::number(word) + ".0");
    for (int arc = 2; arc <= 17; ++arc)
        ids.append(privateObject(QByteArray::number(arc).constData()));
    return ids;
}

// Must cover every column that readSupplies, readCovers and readTrays build a Table from; a column
// missing here leaves its cells empty and its values unknown.
QList<QByteArray> statusTableColumns() {
    return {SuppliesColorant, SuppliesClass,    SuppliesType, SuppliesDescription, SuppliesMax, SuppliesLevel,
            ColorantValue,    CoverDescription, CoverStatus,  InputType,           InputMax,    InputLevel,
            InputStatus,      InputName};
}

PrinterReading readPrinter(const std::optional<QHash<QByteArray, SnmpValue>>& answer,
                           const std::optional<TableColumns>& tables) {
    PrinterReading reading;
    // With an absent or empty answer the printer counts as unreached, and the reading keeps its
    // defaults without the tables being looked at.
    if (!answer || answer->isEmpty())
        return reading;
    reading.reached = true;
    // Word n+1 lands in words[n], and a missing or non-numeric word reads 0.
    for (int word = 0; word < 6; ++word) {
        const SnmpValue value =
            answer->value(QByteArray(Private) + "1." + QByteArray::number(word + 1) + ".0");
        reading.words[static_cast<std::size_t>(word)] =
            value.isNumber ? static_cast<std::uint32_t>(value.number) : 0;
    }
    readSupplies(tables, reading);
    readCovers(tables, reading);
    readTrays(tables, reading);
    reading.hwError = gauge(answer, "2");
    reading.hwErrorDetail = gauge(answer, "3");
    reading.tonerStates = fourBytes(octets(answer, "4"));
    reading.drumStates = fourBytes(octets(answer, "5"));
    reading.consumables = gauge(answer, "6");
    reading.paperJam = gauge(answer, "7");
    reading.jamZone = gauge(answer, "8");
    reading.periodicChange = gauge(answer, "9");
    reading.currentFeeder = gauge(answer, "10");
    reading.noPaper = octets(answer, "11");
    reading.displayLanguage = gauge(answer, "12");
    reading.printingJob = QString::fromUtf8(octets(answer, "13")).trimmed();
    // Owners arrive one per line; blank lines are dropped and each name is trimmed.
    for (const QByteArray& owner : octets(answer, "14").split('\n')) {
        if (!owner.trimmed().isEmpty())
            reading.printerJobOwners.append(QString::fromUtf8(owner.trimmed()));
    }
    reading.serviceTag = QString::fromUtf8(octets(answer, "16")).trimmed();
    reading.options = octets(answer, "17").trimmed();
    return reading;
}

ItemValues encodeItems(const PrinterReading& printer, const SpoolerReading& spooler) {
    ItemValues items;
    // Dword 0 plus 512 bytes of port name makes the 516 listed.
    items[u"Port"] = Bytes().dword(0).text(spooler.portName, 512).take();
    items[u"PrinterExtStatus"] = dwordItem(printer.reached ? 0x7 : 0);
    items[u"SpoolerQueue"] = queueItem(spooler.jobs);
    // Zeros of record size when the spooler has no job, else the first job's record.
    items[u"SendingJobInfo"] = spooler.jobs.isEmpty()
                                   ? std::vector<std::uint8_t>(580, 0)
                                   : jobRecord(spooler.jobs.front().document, spooler.jobs.front().owner);
    items[u"PrintingJobInfo"] = Bytes().text(printer.printingJob, 584).take();
    // Jobs on the printer carry only an owner, so the document text stays empty.
    QList<JobReading> printerJobs;
    for (const QString& owner : printer.printerJobOwners)
        printerJobs.append({QString(), owner});
    items[u"PrinterQueue"] = queueItem(printerJobs);
    items[u"PrinterBinConfig"] = binConfigItem(printer.trays);
    items[u"PrinterOptConfig"] = optConfigItem(printer.options);
    items[u"UserAuthority"] = dwordItem(1);
    items[u"PrinterName"] = Bytes().text(spooler.printerName, 520).take();
    // Six dwords make the 24 bytes listed for CurrentStatus.
    Bytes words;
    for (const std::uint32_t word : printer.words)
        words.dword(word);
    items[u"CurrentStatus"] = words.take();
    items[u"CompulsivePolling"] = dwordItem(0);
    items[u"LMStatus"] = dwordItem(0);
    items[u"TonerRemain"] = colourItem(printer.tonerRemain);
    items[u"ErrCoverOpen"] = dwordItem(printer.coversOpen);
    items[u"ErrPaperJam"] = dwordItem(printer.paperJam);
    items[u"ErrSupplies"] = colourItem(printer.tonerStates);
    items[u"ErrPeriodicChange"] = dwordItem(printer.periodicChange);
    items[u"CurrentFeeder"] = dwordItem(printer.currentFeeder);
    // Always 8 bytes, whatever length the printer sent.
    items[u"ErrNoPaper2"] = Bytes().raw(printer.noPaper, 8).take();
    items[u"ServiceTag"] = Bytes().text(printer.serviceTag, 64).take();
    items[u"DisplayLang"] = dwordItem(printer.displayLanguage);
    items[u"ErrHWError"] = dwordItem(printer.hwError);
    items[u"ErrHWErrorDetail"] = dwordItem(printer.hwErrorDetail);
    items[u"DualLM"] = dwordItem(0);
    // 1 when the spooler's job list could not be read.
    items[u"SpoolerStatus"] = dwordItem(spooler.jobsKnown ? 0 : 1);
    items[u"DrumRemain"] = colourItem(printer.drumRemain);
    items[u"ErrSupplies2"] = colourItem(printer.drumStates);
    items[u"ErrConsumables"] = dwordItem(printer.consumables);
    items[u"ErrJamZone"] = dwordItem(printer.jamZone);
    return items;
}

// Linear search of itemSizes; an unknown name and a variable item both give 0, and isKnownItem
// tells them apart.
std::uint32_t fixedItemSize(const std::u16string& name) {
    for (const ItemSize& item : itemSizes) {
        if (item.name == name)
            return item.size;
    }
    return 0;
}

bool isKnownItem(const std::u16string& name) {
    return std::any_of(std::begin(itemSizes), std::end(itemSizes),
                       [&name](const ItemSize& item) { return item.name == name; });
}

} // namespace qvsrm
