/*
 * Parses and applies the text commands that read or change a PrinterState, and derives the device
 * ID and binary status word from that state. applyStateCommand lower-cases the command name and
 * looks it up in a static table of handlers. Names the table lacks go to applyStatusCommand.
 * Handlers check their arguments before writing any field and report through CommandResult, which
 * carries either an error text or data lines for read commands such as get, info-get, print-meter
 * and registration. deviceIdOf and statusWordOf only read the state.
 */
#include "StateCommands.h"

#include "StatusObjects.h"

#include <QHash>
#include <QHostAddress>
#include <functional>

namespace printersim {
namespace {

using Handler = std::function<CommandResult(PrinterState&, const QByteArray&)>;

// Collapses runs of whitespace first, so "split  3" and "split 3" give the same words; callers
// read missing words with value(), which yields an empty text.
QList<QByteArray> words(const QByteArray& text) {
    return text.simplified().split(' ');
}

// Case-insensitive; anything outside the four true and four false spellings yields no value, which
// setFlag turns into a failure.
std::optional<bool> onOff(const QByteArray& text) {
    const QByteArray word = text.trimmed().toLower();
    if (word == "on" || word == "1" || word == "true" || word == "yes")
        return true;
    if (word == "off" || word == "0" || word == "false" || word == "no")
        return false;
    return std::nullopt;
}

// Reads decimal, or hexadecimal after a 0x prefix, and accepts only values within [min, max]
// inclusive: number("0x1F", 0, 100) gives 31, and number("101", 0, 100) gives none.
std::optional<qint64> number(const QByteArray& text, qint64 min, qint64 max) {
    bool ok = false;
    const QByteArray trimmed = text.trimmed();
    const qint64 value = trimmed.startsWith("0x") || trimmed.startsWith("0X")
                             ? trimmed.mid(2).toLongLong(&ok, 16)
                             : trimmed.toLongLong(&ok, 10);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Accepts only 1 to 64 upper-case letters, digits and underscores, so callers upper-case a keyword
// before checking it.
bool isKeyword(const QByteArray& word) {
    if (word.isEmpty() || word.size() > 64)
        return false;
    for (const char c : word) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool hasLineBreak(const QByteArray& text) {
    return text.contains('\r') || text.contains('\n');
}

// The rest of the line after the first word.
QByteArray afterFirstWord(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    // With no space the line is a single word and the rest is empty, so "set FOO" stores FOO with
    // an empty value.
    return space < 0 ? QByteArray() : trimmed.mid(space + 1).trimmed();
}

// Rejects ';' because deviceIdOf joins model and manufacturer into a ';'-separated device ID,
// where a ';' would end the field early; line breaks are refused to keep the value on one line.
CommandResult setText(QByteArray& target, const QByteArray& text, qsizetype maxLength) {
    if (text.size() > maxLength || text.contains(';') || hasLineBreak(text))
        return CommandResult::failure("text too long or holds ';' or a line break");
    target = text;
    return CommandResult::success();
}

CommandResult setFlag(bool& target, const QByteArray& text) {
    const auto value = onOff(text);
    if (!value)
        return CommandResult::failure("expected on or off");
    target = *value;
    return CommandResult::success();
}

// Handles "reply". "normal" clears both the one-shot shape and the standing shape. "next" stores a
// shape in nextReply for one reply and sets nextReplySet. "always" replaces everyReply. For
// example, "next split 3 50" gives parts 3 and gapMs 50, and "always delay 200" gives delayMs 200.
CommandResult setShape(PrinterState& state, const QByteArray& arguments) {
    const QList<QByteArray> parts = words(arguments);
    const QByteArray when = parts.value(0).toLower();
    if (when == "normal") {
        state.nextReplySet = false;
        state.nextReply = {};
        state.everyReply = {};
        return CommandResult::success();
    }
    if (when != "next" && when != "always")
        return CommandResult::failure(
            "expected: reply next|always split N [GAPMS] | delay MS | silent; reply normal");
    ReplyShape shape;
    const QByteArray how = parts.value(1).toLower();
    if (how == "split") {
        const auto count = number(parts.value(2), 1, 1000);
        // The gap is optional and defaults to 0 ms when only N is given; if given, it must be 0 to
        // 600000.
        const auto gap = parts.size() > 3 ? number(parts.value(3), 0, 600000) : std::optional<qint64>(0);
        if (!count || !gap)
            return CommandResult::failure("split needs N (1-1000) and an optional gap in ms");
        shape.parts = static_cast<int>(*count);
        shape.gapMs = static_cast<int>(*gap);
    } else if (how == "delay") {
        const auto delay = number(parts.value(2), 0, 600000);
        if (!delay)
            return CommandResult::failure("delay needs milliseconds");
        shape.delayMs = static_cast<int>(*delay);
    } else if (how == "silent") {
        shape.silent = true;
    } else {
        return CommandResult::failure("expected split, delay or silent");
    }
    if (when == "next") {
        state.nextReply = shape;
        state.nextReplySet = true;
    } else {
        state.everyReply = shape;
    }
    return CommandResult::success();
}

// "fail" and "ok" only switch macFails and keep the stored address, while a new address clears
// macFails.
CommandResult setMac(PrinterState& state, const QByteArray& arguments) {
    const QByteArray text = arguments.trimmed().toLower();
    if (text == "fail" || text == "ok") {
        state.macFails = text == "fail";
        return CommandResult::success();
    }
    QByteArray hex = text;
    hex.replace(':', "").replace('-', "");
    // fromHex skips bytes that are not hex digits, so the round trip through toHex, compared with
    // the lower-cased input, is what rejects them. For example, "00:11:22:AA:BB:CC" becomes
    // "001122aabbcc", which is six bytes and passes. Any other character cannot survive the round
    // trip, so the input fails.
    const QByteArray mac = QByteArray::fromHex(hex);
    if (hex.size() != 12 || mac.size() != 6 || mac.toHex() != hex)
        return CommandResult::failure("expected 12 hexadecimal digits, fail or ok");
    state.macAddress = mac;
    state.macFails = false;
    return CommandResult::success();
}

// "set KEYWORD VALUE": the keyword is upper-cased and the value is the rest of the line with its
// inner spaces kept; an existing keyword is overwritten.
CommandResult setDefault(PrinterState& state, const QByteArray& arguments) {
    const QByteArray keyword = words(arguments).value(0).toUpper();
    const QByteArray value = afterFirstWord(arguments);
    if (!isKeyword(keyword) || hasLineBreak(value))
        return CommandResult::failure("expected: set KEYWORD VALUE");
    state.defaults.insert(keyword, value);
    return CommandResult::success();
}

// "info SECTION KEY VALUE": both names are upper-cased, and the value is whatever follows the
// second word, e.g. "info iwadevice servicetag ABC 12" stores "ABC 12" under IWADEVICE and
// SERVICETAG.
CommandResult setInfoValue(PrinterState& state, const QByteArray& arguments) {
    const QList<QByteArray> parts = words(arguments);
    const QByteArray section = parts.value(0).toUpper();
    const QByteArray key = parts.value(1).toUpper();
    const QByteArray value = afterFirstWord(afterFirstWord(arguments));
    if (!isKeyword(section) || !isKeyword(key) || hasLineBreak(value))
        return CommandResult::failure("expected: info SECTION KEY VALUE");
    state.info[section].setValue(key, value);
    return CommandResult::success();
}

// Literal line breaks are refused; the two-character sequence "\n" becomes a line break in the
// body through unescapeLineBreaks.
CommandResult setInfoBody(PrinterState& state, const QByteArray& section, const QByteArray& text) {
    if (!isKeyword(section) || text.contains('\r') || text.contains('\n'))
        return CommandResult::failure("expected: info-body SECTION TEXT (\\n separates lines)");
    state.info[section].setBody(unescapeLineBreaks(text));
    return CommandResult::success();
}

// Takes exactly four percentages in C M Y K order and stores nothing unless all four are 0 to 100.
CommandResult setToner(PrinterState& state, const QByteArray& arguments) {
    const QList<QByteArray> parts = words(arguments);
    static const QList<QByteArray> colours{"C", "M", "Y", "K"};
    if (parts.size() != colours.size())
        return CommandResult::failure("expected: toner C M Y K (percent)");
    QMap<QByteArray, int> levels;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const auto level = number(parts.at(i), 0, 100);
        if (!level)
            return CommandResult::failure("toner levels are 0 to 100");
        levels.insert(colours.at(i), static_cast<int>(*level));
    }
    state.toner = levels;
    // A cartridge reports its state with its level; "toner-state" afterwards sets other states.
    static const QByteArray byteOrder[4] = {"Y", "M", "C", "K"};
    // tonerStates is indexed Y M C K, unlike the C M Y K argument order; with "toner 80 5 0 100"
    // the yellow byte gets tonerStateForLevel(0), which is 2.
    for (std::size_t i = 0; i < 4; ++i)
        state.statusItems.tonerStates[i] = tonerStateForLevel(levels.value(byteOrder[i]));
    return CommandResult::success();
}

// "none" or an empty argument clears the address; otherwise the text must parse as a loopback
// address and is stored as typed.
CommandResult setRebootAddress(PrinterState& state, const QByteArray& arguments) {
    const QByteArray text = arguments.trimmed();
    if (text.toLower() == "none" || text.isEmpty()) {
        state.rebootAddress.clear();
        return CommandResult::success();
    }
    const QHostAddress address(QString::fromLatin1(text));
    if (address.isNull() || !address.isLoopback())
        return CommandResult::failure("only loopback addresses");
    state.rebootAddress = text;
    return CommandResult::success();
}

// Keys are lower case because applyStateCommand lower-cases the name before the lookup; the table
// is built once, on first use.
const QHash<QByteArray, Handler>& handlers() {
    static const QHash<QByteArray, Handler> table{
        {"model", [](PrinterState& s, const QByteArray& a) { return setText(s.model, a.trimmed(), 200); }},
        {"manufacturer",
         [](PrinterState& s, const QByteArray& a) { return setText(s.manufacturer, a.trimmed(), 200); }},
        {"device-id",
         [](PrinterState& s, const QByteArray& a) {
             // "auto" drops the override, so deviceIdOf composes the ID from manufacturer, model
             // and status again.
             if (a.trimmed().toLower() == "auto") {
                 s.deviceIdOverride.clear();
                 return CommandResult::success();
             }
             if (a.size() > 16384 || hasLineBreak(a))
                 return CommandResult::failure("device ID too long");
             s.deviceIdOverride = a.trimmed();
             return CommandResult::success();
         }},
        {"sysobjectid",
         [](PrinterState& s, const QByteArray& a) {
             // Only digits and dots pass, with at least one dot; one leading dot is stripped, so
             // ".1.3.6" is stored as "1.3.6".
             const QByteArray oid = a.trimmed();
             for (const char c : oid) {
                 if (!(c == '.' || (c >= '0' && c <= '9')))
                     return CommandResult::failure("expected a dotted object identifier");
             }
             if (oid.split('.').size() < 2)
                 return CommandResult::failure("expected a dotted object identifier");
             s.sysObjectId = oid.startsWith('.') ? oid.mid(1) : oid;
             return CommandResult::success();
         }},
        {"status",
         [](PrinterState& s, const QByteArray& a) {
             // The status code is always read as hexadecimal: "120" and "0x120" both give 0x120
             // (288), up to 0xFFFFFFFF.
             QByteArray text = a.trimmed();
             if (!text.startsWith("0x") && !text.startsWith("0X"))
                 text.prepend("0x");
             const auto code = number(text, 0, 0xFFFFFFFFLL);
             if (!code)
                 return CommandResult::failure("expected a hexadecimal status code");
             s.statusCode = static_cast<std::uint32_t>(*code);
             return CommandResult::success();
         }},
        {"paper",
         [](PrinterState& s, const QByteArray& a) {
             // Unlike status, paper is decimal unless prefixed with 0x, and must fit in 16 bits.
             const auto code = number(a, 0, 0xFFFF);
             if (!code)
                 return CommandResult::failure("expected a paper code (2 = A4, 6 = Letter)");
             s.paperCode = static_cast<std::uint16_t>(*code);
             return CommandResult::success();
         }},
        {"panel-lock", [](PrinterState& s, const QByteArray& a) { return setFlag(s.panelLocked, a); }},
        {"enforce-lock", [](PrinterState& s, const QByteArray& a) { return setFlag(s.enforcePanelLock, a); }},
        {"panel-password",
         [](PrinterState& s, const QByteArray& a) {
             // Exactly four ASCII digits; leading zeros are kept because the text is stored rather
             // than a number.
             const QByteArray digits = a.trimmed();
             const bool valid = digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](char c) {
                                    return c >= '0' && c <= '9';
                                });
             if (!valid)
                 return CommandResult::failure("expected four digits");
             s.panelPassword = digits;
             return CommandResult::success();
         }},
        {"reply", setShape},
        {"reboot-time",
         [](PrinterState& s, const QByteArray& a) {
             const auto ms = number(a, 0, 600000);
             if (!ms)
                 return CommandResult::failure("expected milliseconds");
             s.rebootDownMs = static_cast<int>(*ms);
             return CommandResult::success();
         }},
        {"reboot-address", setRebootAddress},
        {"follow-address",
         [](PrinterState& s, const QByteArray& a) { return setFlag(s.followAddressChange, a); }},
        {"snmp",
         [](PrinterState& s, const QByteArray& a) {
             const auto access = snmpAccessFromName(a.trimmed().toLower());
             if (!access)
                 return CommandResult::failure("expected both, v1, v3 or off");
             s.snmpAccess = *access;
             return CommandResult::success();
         }},
        {"mac", setMac},
        {"set", setDefault},
        {"unset",
         [](PrinterState& s, const QByteArray& a) {
             // Removing a keyword that is not set still succeeds.
             s.defaults.remove(a.trimmed().toUpper());
             return CommandResult::success();
         }},
        {"get",
         [](PrinterState& s, const QByteArray& a) {
             // The value comes back as the single data line of the answer; a keyword stored with
             // an empty value still counts as set.
             const QByteArray keyword = a.trimmed().toUpper();
             if (!s.defaults.contains(keyword))
                 return CommandResult::failure("no such setting");
             return CommandResult::success({s.defaults.value(keyword)});
         }},
        {"info", setInfoValue},
        {"info-body",
         [](PrinterState& s, const QByteArray& a) {
             return setInfoBody(s, words(a).value(0).toUpper(), afterFirstWord(a));
         }},
        {"info-get",
         [](PrinterState& s, const QByteArray& a) {
             const QByteArray section = a.trimmed().toUpper();
             // A missing section is a failure here, while info-remove of a missing section
             // succeeds.
             if (!s.info.contains(section))
                 return CommandResult::failure("no such section");
             return CommandResult::success(s.info.value(section).lines());
         }},
        {"info-remove",
         [](PrinterState& s, const QByteArray& a) {
             s.info.remove(a.trimmed().toUpper());
             return CommandResult::success();
         }},
        {"options",
         [](PrinterState& s, const QByteArray& a) { return setInfoBody(s, "IWAOPTIONS", a.trimmed()); }},
        {"country", [](PrinterState& s,
                       const QByteArray& a) { return setInfoBody(s, "IWADEFAULTCOUNTRY", a.trimmed()); }},
        {"toner", setToner},
        {"print-meter",
         [](PrinterState& s, const QByteArray& a) {
             // With no argument, print-meter only reads the counter; with one, the argument must
             // be a non-negative decimal number and replaces the counter.
             if (a.trimmed().isEmpty())
                 return CommandResult::success({QByteArray::number(s.printMeter)});
             bool ok = false;
             const qint64 pages = a.trimmed().toLongLong(&ok);
             if (!ok || pages < 0)
                 return CommandResult::failure("expected: print-meter [PAGES]");
             s.printMeter = pages;
             return CommandResult::success();
         }},
        {"registration",
         [](PrinterState& s, const QByteArray&) {
             // Read-only: the argument is ignored and each registration entry is listed as
             // key=value.
             QList<QByteArray> lines;
             for (auto it = s.registration.cbegin(); it != s.registration.cend(); ++it)
                 lines.append(it.key() + '=' + it.value());
             return CommandResult::success(lines);
         }},
    };
    return table;
}

} // namespace

std::optional<CommandResult> applyStateCommand(PrinterState& state, const QByteArray& name,
                                               const QByteArray& arguments) {
    // The name is lower-cased for this lookup; a name in neither table gets std::nullopt from
    // applyStatusCommand, which the state file reports as an unknown setting.
    const auto found = handlers().constFind(name.toLower());
    if (found == handlers().cend())
        return applyStatusCommand(state, name, arguments);
    return (*found)(state, arguments);
}

QByteArray statusWordOf(const PrinterState& state) {
    // Starts at 52 bytes. writeUsbStatusItems grows the word to 56 bytes and fills bytes 4 to 47
    // and 50 to 55. This function writes bytes 0 to 3 and the paper bytes 48 and 49.
    QByteArray word(52, '\0');
    // Big-endian: status code 0x120 puts 00 00 01 20 in bytes 0 to 3.
    for (int i = 0; i < 4; ++i)
        word[i] = static_cast<char>((state.statusCode >> (24 - 8 * i)) & 0xFF);
    writeUsbStatusItems(state, word);
    // Paper code 2 sets bytes 48 and 49 to 00 02.
    word[48] = static_cast<char>((state.paperCode >> 8) & 0xFF);
    word[49] = static_cast<char>(state.paperCode & 0xFF);
    return word;
}

QByteArray deviceIdOf(const PrinterState& state) {
    // A non-empty override is served as is, with no status word, so status changes do not show in
    // it.
    if (!state.deviceIdOverride.isEmpty())
        return state.deviceIdOverride;
    // The status word goes Base64-encoded after "STS:" because its raw bytes can include zeros.
    return "MFG:" + state.manufacturer + ";CMD:PJL;MDL:" + state.model +
           ";CLS:PRINTER;STS:" + statusWordOf(state).toBase64() + ";";
}

QByteArray snmpAccessName(SnmpAccess access) {
    switch (access) {
    case SnmpAccess::Both:
        return "both";
    case SnmpAccess::V1Only:
        return "v1";
    case SnmpAccess::V3Only:
        return "v3";
    case SnmpAccess::Off:
        return "off";
    }
    // Reached only for a value outside the four enumerators; such a value is named "both".
    return "both";
}

// The match is exact and case-sensitive, so the caller lower-cases the name first, as the snmp
// handler does.
std::optional<SnmpAccess> snmpAccessFromName(const QByteArray& name) {
    for (const SnmpAccess access :
         {SnmpAccess::Both, SnmpAccess::V1Only, SnmpAccess::V3Only, SnmpAccess::Off}) {
        if (snmpAccessName(access) == name)
            return access;
    }
    return std::nullopt;
}

// Only the two-byte sequence of backslash and n is replaced; other backslashes stay as they are.
QByteArray unescapeLineBreaks(const QByteArray& text) {
    QByteArray out = text;
    return out.replace("\\n", "\n");
}

} // namespace printersim
