/*
 * Defines the simulated printer's private status items in two forms: as SNMP objects served under
 * PrivateStatusRoot, and as bytes in the USB status word. Both read state.statusItems, together
 * with the toner and info data. The same items are set by text commands dispatched in
 * applyStatusCommand, which applyStateCommand calls for names it does not know. Per-colour arrays
 * are stored Y M C K while commands take K C M Y, and drumIndexOfRow reorders them. rows builds
 * the SNMP table once, and statusObjects hands out C-string views into that static table.
 */
#include "StatusObjects.h"

#include <QHash>
#include <functional>

namespace printersim {
namespace {

using Value = std::function<QByteArray(const PrinterState&)>;
using ValueType = SnmpAgent::ValueType;

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

// Maps argument position to storage index: K (row 0) goes to byte 3, C to 2, M to 1 and Y to 0.
constexpr int drumIndexOfRow[4] = {3, 2, 1, 0}; // K C M Y rows -> bytes Y M C K

// The four bytes are copied raw, in storage order Y M C K, as one octet string.
QByteArray packBytes(const std::array<std::uint8_t, 4>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), 4);
}

// Keeps the name and OID as owned QByteArrays so the C strings that statusObjects passes out stay
// valid as long as the static table lives.
struct Row {
    QByteArray name;
    QByteArray oid;
    ValueType type;
    Value value;
};

QList<Row> rows() {
    QList<Row> list;
    const QByteArray root = QByteArray(PrivateStatusRoot) + '.';
    // Six gauges, statusWord.1 to statusWord.6, sit at root.1.N.0; statusWord.3, for example, is
    // root.1.3.0 and reads words[2].
    for (int w = 0; w < 6; ++w)
        list.append({"statusWord." + number(w + 1), root + "1." + number(w + 1) + ".0", ValueType::Gauge,
                     [w](const PrinterState& s) { return number(s.statusItems.words[w]); }});
    // Captures list and root by reference, which is valid only while rows runs; the value lambda
    // it adds captures only the member pointer.
    const auto gauge = [&list, &root](const char* name, const char* arc,
                                      std::uint32_t PrinterStatusItems::*field) {
        list.append({name, root + arc + ".0", ValueType::Gauge,
                     [field](const PrinterState& s) { return number(s.statusItems.*field); }});
    };
    gauge("hwError", "2", &PrinterStatusItems::hwError);
    gauge("hwErrorDetail", "3", &PrinterStatusItems::hwErrorDetail);
    list.append({"tonerStates", root + "4.0", ValueType::OctetString,
                 [](const PrinterState& s) { return packBytes(s.statusItems.tonerStates); }});
    list.append({"drumStates", root + "5.0", ValueType::OctetString,
                 [](const PrinterState& s) { return packBytes(s.statusItems.drumStates); }});
    gauge("consumables", "6", &PrinterStatusItems::consumables);
    gauge("paperJam", "7", &PrinterStatusItems::paperJam);
    gauge("jamZone", "8", &PrinterStatusItems::jamZone);
    gauge("periodicChange", "9", &PrinterStatusItems::periodicChange);
    gauge("currentFeeder", "10", &PrinterStatusItems::currentFeeder);
    list.append({"noPaper", root + "11.0", ValueType::OctetString,
                 [](const PrinterState& s) { return s.statusItems.noPaper; }});
    gauge("displayLanguage", "12", &PrinterStatusItems::displayLanguage);
    // Text objects may be empty; they are served as one blank so that the object exists.
    list.append({"printingJob", root + "13.0", ValueType::OctetString, [](const PrinterState& s) {
                     return s.statusItems.printingJob.isEmpty() ? QByteArray(" ") : s.statusItems.printingJob;
                 }});
    list.append({"printerJobs", root + "14.0", ValueType::OctetString, [](const PrinterState& s) {
                     // Job owners are joined by newlines into one octet string.
                     const QByteArray owners = s.statusItems.printerJobs.join('\n');
                     return owners.isEmpty() ? QByteArray(" ") : owners;
                 }});
    list.append({"trayOpen", root + "15.0", ValueType::Gauge, [](const PrinterState& s) {
                     std::uint32_t bits = 0;
                     // Tray t sets bit t, so with trays 1 and 3 open the value is 0b101, served as
                     // 5.
                     for (int t = 0; t < 3; ++t)
                         bits |= s.statusItems.trays[t].open ? (1u << t) : 0u;
                     return number(bits);
                 }});
    list.append({"serviceTag", root + "16.0", ValueType::OctetString, [](const PrinterState& s) {
                     const QByteArray tag = s.info.value("IWADEVICE").value("SERVICETAG");
                     return tag.isEmpty() ? QByteArray(" ") : tag;
                 }});
    list.append({"options", root + "17.0", ValueType::OctetString, [](const PrinterState& s) {
                     // Served from the trimmed body of IWAOPTIONS, the section that the options
                     // state command writes.
                     const QByteArray options = s.info.value("IWAOPTIONS").body().trimmed();
                     return options.isEmpty() ? QByteArray(" ") : options;
                 }});
    return list;
}

// Decimal by default, hexadecimal after 0x; the range is inclusive, so parseNumber("0xFF", 0, 255)
// gives 255.
std::optional<qint64> parseNumber(const QByteArray& text, qint64 min, qint64 max) {
    bool ok = false;
    const QByteArray t = text.trimmed();
    const qint64 value =
        t.startsWith("0x") || t.startsWith("0X") ? t.mid(2).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Blank text gives an empty list rather than one empty word, so handlers can compare args.size()
// with the exact count they need.
QList<QByteArray> words(const QByteArray& text) {
    const QByteArray simple = text.simplified();
    return simple.isEmpty() ? QList<QByteArray>() : simple.split(' ');
}

using Handler = std::function<CommandResult(PrinterStatusItems&, const QList<QByteArray>&)>;

// Four values 0..max for K C M Y, stored Y M C K.
CommandResult setColours(std::array<std::uint8_t, 4>& target, const QList<QByteArray>& args, qint64 max) {
    // target is assigned only after all four values parse, so a bad value leaves the old bytes;
    // "toner-state 1 2 3 4" stores Y M C K as 4 3 2 1.
    if (args.size() != 4)
        return CommandResult::failure("expected four values: K C M Y");
    std::array<std::uint8_t, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const auto v = parseNumber(args[i], 0, max);
        if (!v)
            return CommandResult::failure("values are 0 to " + number(max));
        values[static_cast<std::size_t>(drumIndexOfRow[i])] = static_cast<std::uint8_t>(*v);
    }
    target = values;
    return CommandResult::success();
}

// A level in percent, or "unknown" (-2) or "some" (-3) as the Printer-MIB says them.
std::optional<int> supplyLevel(const QByteArray& word) {
    const QByteArray text = word.toLower();
    if (text == "unknown")
        return -2;
    if (text == "some")
        return -3;
    const auto level = parseNumber(text, 0, 100);
    return level ? std::optional<int>(static_cast<int>(*level)) : std::nullopt;
}

// Needs exactly one argument, decimal or 0x hexadecimal, that fits in 32 bits.
CommandResult setDword(std::uint32_t& target, const QList<QByteArray>& args) {
    const auto v = args.size() == 1 ? parseNumber(args[0], 0, 0xFFFFFFFFLL) : std::nullopt;
    if (!v)
        return CommandResult::failure("expected one number (decimal or 0x hexadecimal)");
    target = static_cast<std::uint32_t>(*v);
    return CommandResult::success();
}

// "open" and "closed" also mark the tray installed. "absent" clears only installed and leaves
// level and open as they were. Setting a level leaves open untouched.
CommandResult setTray(PrinterStatusItems& items, const QList<QByteArray>& args) {
    const auto index = parseNumber(args.value(0), 1, 3);
    if (!index || args.size() != 2)
        return CommandResult::failure("expected: tray 1|2|3 PERCENT|open|closed|absent|unknown|some");
    SimTray& tray = items.trays[static_cast<std::size_t>(*index - 1)];
    const QByteArray what = args[1].toLower();
    if (what == "open" || what == "closed") {
        tray.installed = true;
        tray.open = what == "open";
    } else if (what == "absent") {
        tray.installed = false;
    } else if (what == "unknown" || what == "some") {
        tray.installed = true;
        tray.level = what == "unknown" ? -2 : -3;
    } else if (const auto level = parseNumber(what, 0, 100)) {
        tray.installed = true;
        tray.level = static_cast<int>(*level);
    } else {
        return CommandResult::failure("expected a percentage, open, closed, absent, unknown or some");
    }
    return CommandResult::success();
}

// Packs eight little-endian bytes: tray and size take two bytes each, type goes in byte 4 and
// orientation in byte 6, and bytes 5 and 7 stay zero. For example, "no-paper 2 0x1234" gives 02 00
// 34 12 00 00 00 00. Missing size, type and orientation default to 0.
CommandResult setNoPaper(PrinterStatusItems& items, const QList<QByteArray>& args) {
    const auto tray = parseNumber(args.value(0), 0, 0xFFFF);
    const auto size = parseNumber(args.value(1, "0"), 0, 0xFFFF);
    const auto type = parseNumber(args.value(2, "0"), 0, 0xFF);
    const auto orientation = parseNumber(args.value(3, "0"), 0, 0xFF);
    if (!tray || !size || !type || !orientation || args.size() > 4)
        return CommandResult::failure("expected: no-paper TRAY [SIZE [TYPE [ORIENTATION]]]");
    QByteArray value(8, '\0');
    value[0] = static_cast<char>(*tray & 0xFF);
    value[1] = static_cast<char>(*tray >> 8);
    value[2] = static_cast<char>(*size & 0xFF);
    value[3] = static_cast<char>(*size >> 8);
    value[4] = static_cast<char>(*type);
    value[6] = static_cast<char>(*orientation);
    items.noPaper = value;
    return CommandResult::success();
}

const QHash<QByteArray, Handler>& handlers() {
    static const QHash<QByteArray, Handler> table{
        {"status-word",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             // The word index is 1 to 6 in decimal, while the value is always hexadecimal:
             // "status-word 2 FF" sets words[1] to 0xFF.
             const auto word = parseNumber(args.value(0), 1, 6);
             QByteArray hex = args.value(1);
             if (!hex.startsWith("0x") && !hex.startsWith("0X"))
                 hex.prepend("0x");
             const auto value = parseNumber(hex, 0, 0xFFFFFFFFLL);
             if (!word || !value || args.size() != 2)
                 return CommandResult::failure("expected: status-word 1..6 HEX");
             items.words[static_cast<std::size_t>(*word - 1)] = static_cast<std::uint32_t>(*value);
             return CommandResult::success();
         }},
        {"hw-error",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             // Both halves are decimal unless prefixed with 0x, and they pack as high << 16 | low:
             // "hw-error 016-920" gives 0x00100398.
             const QList<QByteArray> code = args.value(0).split('-');
             const auto high = parseNumber(code.value(0), 0, 0xFFFF);
             const auto low = parseNumber(code.value(1), 0, 0xFFFF);
             const auto detail = parseNumber(args.value(1, "0"), 0, 0xFFFFFFFFLL);
             if (code.size() != 2 || !high || !low || !detail || args.size() > 2)
                 return CommandResult::failure("expected: hw-error NNN-NNN [DETAIL]");
             items.hwError = static_cast<std::uint32_t>(*high << 16 | *low);
             items.hwErrorDetail = static_cast<std::uint32_t>(*detail);
             return CommandResult::success();
         }},
        {"drum",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             if (args.size() != 4)
                 return CommandResult::failure("expected four values: K C M Y (percent, unknown or some)");
             std::array<int, 4> levels{};
             for (int i = 0; i < 4; ++i) {
                 const std::optional<int> level = supplyLevel(args[i]);
                 if (!level)
                     return CommandResult::failure("drum levels are 0 to 100, unknown or some");
                 levels[static_cast<std::size_t>(drumIndexOfRow[i])] = *level;
             }
             for (std::size_t i = 0; i < 4; ++i) {
                 items.drum[i] = levels[i];
                 // For unknown or some, the stored drum state is kept, since no state follows from
                 // a negative level; the level itself is still stored.
                 items.drumStates[i] = levels[i] < 0 ? items.drumStates[i] : drumStateForLevel(levels[i]);
             }
             return CommandResult::success();
         }},
        {"waste",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             const std::optional<int> level = args.size() == 1 ? supplyLevel(args[0]) : std::nullopt;
             if (!level)
                 return CommandResult::failure("expected the room left in percent, unknown or some");
             items.wasteSpace = *level;
             return CommandResult::success();
         }},
        {"page-count", [](PrinterStatusItems& items,
                          const QList<QByteArray>& args) { return setDword(items.pageCount, args); }},
        {"snmp-layout",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             const QByteArray layout = args.value(0).toLower();
             // Exactly one argument, matched case-insensitively against the two layouts.
             if (args.size() != 1 || (layout != "ordered" && layout != "renumbered"))
                 return CommandResult::failure("expected: snmp-layout ordered|renumbered");
             items.snmpLayout = layout == "ordered" ? SnmpTableLayout::Ordered : SnmpTableLayout::Renumbered;
             return CommandResult::success();
         }},
        {"snmp-fault",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             static const QHash<QByteArray, SnmpFault> faults{
                 {"none", SnmpFault::None},
                 {"loop", SnmpFault::Loop},
                 {"endless", SnmpFault::Endless},
                 {"wrong-types", SnmpFault::WrongTypes},
                 {"no-such-name", SnmpFault::NoSuchName},
                 {"huge-strings", SnmpFault::HugeStrings},
                 {"absurd-levels", SnmpFault::AbsurdLevels},
             };
             // The first argument is lower-cased before the lookup, and exactly one argument is
             // allowed.
             const auto found = faults.constFind(args.value(0).toLower());
             if (args.size() != 1 || found == faults.cend())
                 return CommandResult::failure(
                     "expected: snmp-fault "
                     "none|loop|endless|wrong-types|no-such-name|huge-strings|absurd-levels");
             items.snmpFault = *found;
             return CommandResult::success();
         }},
        {"toner-state",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             return setColours(items.tonerStates, args, 255);
         }},
        {"drum-state", [](PrinterStatusItems& items,
                          const QList<QByteArray>& args) { return setColours(items.drumStates, args, 255); }},
        {"consumables", [](PrinterStatusItems& items,
                           const QList<QByteArray>& args) { return setDword(items.consumables, args); }},
        {"cover",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             // Cover N (1 to 4) maps to coversOpen[N-1], which writeUsbStatusItems packs as bit
             // N-1 of byte 50.
             const auto cover = parseNumber(args.value(0), 1, 4);
             const QByteArray state = args.value(1).toLower();
             if (!cover || args.size() != 2 || (state != "open" && state != "closed"))
                 return CommandResult::failure("expected: cover 1..4 open|closed");
             items.coversOpen[static_cast<std::size_t>(*cover - 1)] = state == "open";
             return CommandResult::success();
         }},
        {"jam",
         [](PrinterStatusItems& items, const QList<QByteArray>& args) {
             const auto jam = parseNumber(args.value(0), 0, 0xFFFFFFFFLL);
             const auto zone = parseNumber(args.value(1, "0"), 0, 0xFFFFFFFFLL);
             // Needs one or two arguments; the zone defaults to 0.
             if (!jam || !zone || args.isEmpty() || args.size() > 2)
                 return CommandResult::failure("expected: jam VALUE [ZONE]");
             items.paperJam = static_cast<std::uint32_t>(*jam);
             items.jamZone = static_cast<std::uint32_t>(*zone);
             return CommandResult::success();
         }},
        {"periodic", [](PrinterStatusItems& items,
                        const QList<QByteArray>& args) { return setDword(items.periodicChange, args); }},
        {"feeder", [](PrinterStatusItems& items,
                      const QList<QByteArray>& args) { return setDword(items.currentFeeder, args); }},
        {"display-lang", [](PrinterStatusItems& items,
                            const QList<QByteArray>& args) { return setDword(items.displayLanguage, args); }},
        {"tray", setTray},
        {"no-paper", setNoPaper},
    };
    return table;
}

} // namespace

// A level of 0 gives state 2, and 1 to LowTonerPercent gives 3; anything else, whether above the
// threshold or negative, gives 0.
std::uint8_t tonerStateForLevel(int percent) {
    if (percent == 0)
        return 2;
    return percent > 0 && percent <= LowTonerPercent ? 3 : 0;
}

// Follows the same rule as the toner, with LowDrumPercent; the drum handler calls it only for
// non-negative levels.
std::uint8_t drumStateForLevel(int percent) {
    if (percent == 0)
        return 2;
    return percent > 0 && percent <= LowDrumPercent ? 3 : 0;
}

void writeUsbStatusItems(const PrinterState& state, QByteArray& statusWord) {
    constexpr int UsbStatusBytes = 56;
    // Grows the word to 56 bytes but never shrinks it, and resizing keeps existing content, so
    // bytes 0 to 3 written beforehand survive.
    if (statusWord.size() < UsbStatusBytes)
        statusWord.resize(UsbStatusBytes, '\0');
    const PrinterStatusItems& items = state.statusItems;
    // Writes each value big-endian: 0x00100398 at offset 28 becomes 00 10 03 98.
    const auto putDword = [&statusWord](int offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            statusWord[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    for (int w = 0; w < 6; ++w)
        putDword(4 + 4 * w, items.words[static_cast<std::size_t>(w)]);
    putDword(28, items.hwError);
    // Colours run Y M C K to match the storage order of the state arrays; toner is looked up by
    // letter because state.toner is a map.
    static const QByteArray colours[4] = {"Y", "M", "C", "K"};
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int toner = state.toner.value(colours[i], -1);
        // A colour missing from the toner map is written as 0xFF.
        statusWord[32 + i] = static_cast<char>(toner < 0 ? 0xFF : toner);
        statusWord[36 + i] = static_cast<char>(items.tonerStates[index]);
        // Any negative drum level, unknown and some alike, is written as 0xFF.
        statusWord[40 + i] = static_cast<char>(items.drum[index] < 0 ? 0xFF : items.drum[index]);
        statusWord[44 + i] = static_cast<char>(items.drumStates[index]);
    }
    std::uint8_t covers = 0;
    for (std::size_t c = 0; c < items.coversOpen.size(); ++c)
        covers |= items.coversOpen[c] ? static_cast<std::uint8_t>(1u << c) : 0u;
    statusWord[50] = static_cast<char>(covers);
    // Only the low byte of consumables fits into byte 51.
    statusWord[51] = static_cast<char>(items.consumables & 0xFF);
    std::uint8_t installed = 0;
    for (std::size_t t = 0; t < items.trays.size(); ++t) {
        const SimTray& tray = items.trays[t];
        installed |= tray.installed ? static_cast<std::uint8_t>(1u << t) : 0u;
        // An open tray reads 0xFD whatever its level. Otherwise some gives 0xFE, other negative
        // levels give 0xFF, and a percentage is written as is.
        const int level = tray.open ? 0xFD : tray.level == -3 ? 0xFE : tray.level < 0 ? 0xFF : tray.level;
        statusWord[52 + static_cast<int>(t)] = static_cast<char>(level);
    }
    // Bit t is set for each installed tray t, so trays 1 and 2 installed give 0x03.
    statusWord[55] = static_cast<char>(installed);
}

QList<SnmpAgent::ServedObject> statusObjects() {
    QList<SnmpAgent::ServedObject> objects;
    // The agent keeps the names and OIDs as C strings for its lifetime.
    static const QList<Row> table = rows();
    for (const Row& row : table)
        objects.append({row.name.constData(), row.oid.constData(), row.type, row.value});
    return objects;
}

std::optional<CommandResult> applyStatusCommand(PrinterState& state, const QByteArray& name,
                                                const QByteArray& arguments) {
    const QByteArray command = name.toLower();
    // printing and printer-jobs take the raw argument text, so they are handled before words()
    // would split it.
    if (command == "printing") {
        const QByteArray text = arguments.trimmed();
        if (text.size() > 250 || text.contains('\r') || text.contains('\n'))
            return CommandResult::failure("a job line of at most 250 bytes");
        state.statusItems.printingJob = text;
        return CommandResult::success();
    }
    if (command == "printer-jobs") {
        QList<QByteArray> owners;
        // Owners are comma-separated; blank ones are dropped, each one is cut to 32 bytes, and at
        // most 100 are kept.
        for (const QByteArray& owner : arguments.trimmed().split(',')) {
            if (!owner.trimmed().isEmpty())
                owners.append(owner.trimmed().left(32));
        }
        state.statusItems.printerJobs = owners.mid(0, 100);
        return CommandResult::success();
    }
    const auto found = handlers().constFind(command);
    if (found == handlers().cend())
        return std::nullopt;
    // Table commands change only statusItems; a name missing from the table gives std::nullopt, so
    // the caller can report it as unknown.
    return (*found)(state.statusItems, words(arguments));
}

// Help lines giving the syntax of the status commands, a few commands to each line.
QList<QByteArray> statusCommandHelp() {
    return {
        "status-word 1..6 HEX | hw-error NNN-NNN [DETAIL] | toner-state K C M Y | drum-state K C M Y",
        "drum K C M Y (percent|unknown|some) | waste PERCENT-ROOM|unknown|some | consumables STATE",
        "cover 1..4 open|closed | page-count N | snmp-layout ordered|renumbered",
        "snmp-fault none|loop|endless|wrong-types|no-such-name|huge-strings|absurd-levels",
        "jam VALUE [ZONE] | periodic N | feeder N | no-paper TRAY [SIZE [TYPE [ORIENTATION]]] | display-lang "
        "N",
        "tray 1|2|3 PERCENT|open|closed|absent|unknown|some | printing TEXT | printer-jobs OWNER,OWNER,...",
    };
}

} // namespace printersim
