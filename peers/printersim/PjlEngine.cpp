/*
 * Answers PJL requests against the shared PrinterModel. handleRequest splits the body into @PJL
 * lines, looks up each command word in a fixed table, and runs its handler. Each handler either
 * appends reply blocks to the EngineResult or records an event in the model's log. Setting
 * commands first pass mayChangeSettings, which refuses them while an enforced panel lock is on.
 * The exception is a session that has already presented the panel password through IWAPWD.
 * Handlers reach the printer state through model_.read and model_.write callbacks.
 */
#include "PjlEngine.h"

#include "SettingLimits.h"

#include <QHash>
#include <utility>

namespace printersim {
namespace {

// The reports REPORTPRINT accepts, matched against the upper-cased first argument word.
const QList<QByteArray>& reportNames() {
    static const QList<QByteArray> names{"PRINTERSETTINGS", "PANELSETTINGS", "PCLFONTLIST", "PCLFORMLIST",
                                         "PSFONTLIST",      "PDFFONTLIST",   "JOBHISTORY",  "ERRLOG",
                                         "PRINTMETER",      "DEMOPRINT",     "STORELIST",   "COLORREGI"};
    return names;
}

// Upper-cases the word, so section, keyword, report and memory-area lookups ignore the case the
// client sent.
QByteArray firstWord(const QByteArray& text) {
    const qsizetype space = text.indexOf(' ');
    return (space < 0 ? text : text.left(space)).toUpper();
}

// Accepts only upper-case letters, digits and underscore, and rejects the empty word; it keeps
// keys such as "A B" out of the stored maps.
bool isKeyword(const QByteArray& word) {
    if (word.isEmpty())
        return false;
    for (const char c : word) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

PjlEngine::PjlEngine(PrinterModel& model, QByteArray panelLockKey)
    : model_(model), panelLockKey_(std::move(panelLockKey)) {}

QByteArray PjlEngine::replyBlock(const QByteArray& echoLine, const QByteArray& body) {
    return echoLine + "\r\n" + body + "\r\n\f";
}

// Lines that do not start with "@PJL" (case-sensitive) are skipped; a bare "@PJL" line yields an
// empty command, which handleRequest skips without logging.
QList<PjlCommand> PjlEngine::splitCommands(const QByteArray& body) {
    QList<PjlCommand> commands;
    for (QByteArray line : body.split('\n')) {
        // Accepts both LF and CR LF line ends; the stored line never keeps the CR.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("@PJL"))
            continue;
        const QByteArray rest = line.mid(4).trimmed();
        const qsizetype space = rest.indexOf(' ');
        PjlCommand command;
        command.line = line;
        command.command = (space < 0 ? rest : rest.left(space)).toUpper();
        command.arguments = space < 0 ? QByteArray() : rest.mid(space + 1).trimmed();
        commands.append(command);
    }
    return commands;
}

// Worked trace: for A=1 B="x y" C the scan gives A to 1, then B to "x y" with its quotes kept. At
// C no '=' follows, so the loop stops and C is dropped.
QList<std::pair<QByteArray, QByteArray>> PjlEngine::keyValuePairs(const QByteArray& text) {
    QList<std::pair<QByteArray, QByteArray>> pairs;
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && text.at(at) == ' ')
            ++at;
        const qsizetype equals = text.indexOf('=', at);
        if (equals < 0)
            break;
        const QByteArray key = text.mid(at, equals - at).trimmed().toUpper();
        qsizetype end = equals + 1;
        if (end < text.size() && text.at(end) == '"') {
            const qsizetype close = text.indexOf('"', end + 1);
            // An unclosed quote takes the rest of the text as the value.
            end = close < 0 ? text.size() : close + 1;
        } else {
            end = text.indexOf(' ', end);
            if (end < 0)
                end = text.size();
        }
        pairs.append({key, text.mid(equals + 1, end - equals - 1)});
        at = end;
    }
    return pairs;
}

// Needs exactly 6 decoded bytes and a 4-byte key. Byte i is XORed with key byte i mod 4, so bytes
// 4 and 5 reuse key bytes 0 and 1. Malformed Base64 or wrong sizes give an empty result, which
// handlePanelPassword never accepts.
QByteArray PjlEngine::decodePanelPassword(const QByteArray& encoded, const QByteArray& key) {
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 6 || key.size() != 4)
        return {};
    QByteArray plain = decoded.decoded;
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(plain.at(i) ^ key.at(i % 4));
    return plain;
}

PjlEngine::Handler PjlEngine::handlerFor(const QByteArray& command) {
    // Built once; INQUIRE and DINQUIRE share one handler, and unknown words give nullptr.
    static const QHash<QByteArray, Handler> handlers{
        {"INFO", &PjlEngine::handleInfo},
        {"DINQUIRE", &PjlEngine::handleInquire},
        {"INQUIRE", &PjlEngine::handleInquire},
        {"DEFAULT", &PjlEngine::handleDefault},
        {"IWASETTCPIP", &PjlEngine::handleSetTcpIp},
        {"IWACLOCKSETTING", &PjlEngine::handleClockSetting},
        {"IWASETTRAYPRIORITY", &PjlEngine::handleTrayPriority},
        {"REPORTPRINT", &PjlEngine::handleReportPrint},
        {"REGIADJUSTMENT", &PjlEngine::handleRegistration},
        {"NVMINIT", &PjlEngine::handleNvmInit},
        {"IWAPWD", &PjlEngine::handlePanelPassword},
        {"ECHO", &PjlEngine::handleEcho},
        {"REBOOT", &PjlEngine::handleReboot},
    };
    return handlers.value(command, nullptr);
}

EngineResult PjlEngine::handleRequest(const QByteArray& body, SessionContext& session) {
    EngineResult result;
    for (const PjlCommand& command : splitCommands(body)) {
        const Handler handler = handlerFor(command.command);
        // Commands run in request order, so a password accepted earlier in the same request
        // unlocks the setting commands after it.
        if (handler)
            (this->*handler)(command, session, result);
        else if (!command.command.isEmpty())
            event(session, "ignored " + command.line);
    }
    return result;
}

void PjlEngine::handleInfo(const PjlCommand& command, SessionContext&, EngineResult& result) {
    const QByteArray section = firstWord(command.arguments);
    const QByteArray body = model_.read([&](const PrinterState& state) {
        const auto found = state.info.constFind(section);
        // An unknown section answers "?" rather than an empty body.
        return found == state.info.cend() ? QByteArray("?") : found->body();
    });
    result.reply += replyBlock(command.line, body);
}

void PjlEngine::handleInquire(const PjlCommand& command, SessionContext&, EngineResult& result) {
    const QByteArray keyword = firstWord(command.arguments);
    const QByteArray body = model_.read([&](const PrinterState& state) -> QByteArray {
        // The lock state is answered from the panelLocked flag, not the defaults map; any other
        // keyword missing from defaults answers "?".
        if (keyword == PanelLockKeyword)
            return state.panelLocked ? "ON" : "OFF";
        return state.defaults.value(keyword, "?");
    });
    result.reply += replyBlock(command.line, body);
}

void PjlEngine::handleDefault(const PjlCommand& command, SessionContext& session, EngineResult&) {
    const qsizetype equals = command.arguments.indexOf('=');
    // Malformed lines are logged before the lock check, so they are never reported as refused.
    if (equals < 0) {
        event(session, "malformed " + command.line);
        return;
    }
    const QByteArray keyword = command.arguments.left(equals).trimmed().toUpper();
    const QByteArray value = command.arguments.mid(equals + 1).trimmed();
    if (!mayChangeSettings(command, session))
        return;
    // acceptsDefault vets the value before the model is touched; a refused value leaves the
    // setting as it was.
    if (!acceptsDefault(keyword, value)) {
        event(session, "ignored value " + command.line);
        return;
    }
    const bool known = model_.write([&](PrinterState& state) {
        // Only keywords already in defaults can change, so DEFAULT never adds a new setting.
        if (!isKeyword(keyword) || !state.defaults.contains(keyword))
            return false;
        state.defaults.insert(keyword, value);
        return true;
    });
    if (!known)
        event(session, "unknown setting " + command.line);
}

// state.info[section] makes an empty section when none exists. Each pair whose key passes
// isKeyword is then stored with its value as given, quotes included; other pairs are dropped
// without a log entry.
void PjlEngine::setInInfoSection(const QByteArray& section, const PjlCommand& command) {
    const auto pairs = keyValuePairs(command.arguments);
    model_.write([&](PrinterState& state) {
        InfoSection& target = state.info[section];
        for (const auto& [key, value] : pairs) {
            if (isKeyword(key))
                target.setValue(key, value);
        }
    });
}

void PjlEngine::handleSetTcpIp(const PjlCommand& command, SessionContext& session, EngineResult&) {
    if (mayChangeSettings(command, session))
        setInInfoSection("IWATCPIP", command);
}

void PjlEngine::handleClockSetting(const PjlCommand& command, SessionContext& session, EngineResult&) {
    if (!mayChangeSettings(command, session))
        return;
    // The clock takes the whole line or nothing.
    for (const auto& [key, value] : keyValuePairs(command.arguments)) {
        if (!acceptsClockSetting(key, value)) {
            event(session, "ignored value " + command.line);
            return;
        }
    }
    setInInfoSection("CLOCKSETTING", command);
}

void PjlEngine::handleTrayPriority(const PjlCommand& command, SessionContext& session, EngineResult&) {
    if (mayChangeSettings(command, session))
        setInInfoSection("IWATRAYPRIORITY", command);
}

void PjlEngine::handleReportPrint(const PjlCommand& command, SessionContext& session, EngineResult&) {
    const QByteArray name = firstWord(command.arguments);
    // Unknown report names are logged before the lock check. An accepted report only increments
    // printMeter and logs its name.
    if (!reportNames().contains(name)) {
        event(session, "unknown report " + name);
        return;
    }
    if (!mayChangeSettings(command, session))
        return;
    model_.write([](PrinterState& state) { ++state.printMeter; });
    event(session, "report " + name);
}

void PjlEngine::handleRegistration(const PjlCommand& command, SessionContext& session, EngineResult&) {
    if (!mayChangeSettings(command, session))
        return;
    const auto pairs = keyValuePairs(command.arguments);
    QByteArray direction;
    int offsets = 0;
    // DIRECTION is only remembered for the log, and every keyword key starting with ADJ is stored.
    // With no offsets the event reads as auto-correct plus the direction, which is empty when
    // DIRECTION is absent.
    model_.write([&](PrinterState& state) {
        for (const auto& [key, value] : pairs) {
            if (key == "DIRECTION") {
                direction = value.toUpper();
            } else if (key.startsWith("ADJ") && isKeyword(key)) {
                state.registration.insert(key, value);
                ++offsets;
            }
        }
    });
    event(session,
          offsets == 0 ? "registration auto-correct " + direction : "registration " + command.arguments);
}

void PjlEngine::handleNvmInit(const PjlCommand& command, SessionContext& session, EngineResult&) {
    const QByteArray area = firstWord(command.arguments);
    if (area != "EEPROM" && area != "AUDITRONPV") {
        event(session, "unknown memory area " + area);
        return;
    }
    if (!mayChangeSettings(command, session))
        return;
    // EEPROM resets the defaults through the model; AUDITRONPV only zeroes printMeter.
    if (area == "EEPROM")
        model_.resetDefaultsToFactory();
    else
        model_.write([](PrinterState& state) { state.printMeter = 0; });
    event(session, "nvminit " + area);
}

void PjlEngine::handlePanelPassword(const PjlCommand& command, SessionContext& session,
                                    EngineResult& result) {
    QByteArray encoded;
    // If PNLENCRYPTPWD appears more than once, the last one wins.
    for (const auto& [key, value] : keyValuePairs(command.arguments)) {
        if (key == "PNLENCRYPTPWD")
            encoded = value;
    }
    // keyValuePairs keeps quotes, so a quoted value is unwrapped here before Base64 decoding.
    if (encoded.size() >= 2 && encoded.startsWith('"') && encoded.endsWith('"'))
        encoded = encoded.mid(1, encoded.size() - 2);
    const QByteArray presented = decodePanelPassword(encoded, panelLockKey_);
    // The 6 decoded bytes must equal the stored password followed by "00"; a stored 1234 must
    // decode to 123400.
    const QByteArray expected =
        model_.read([](const PrinterState& state) { return state.panelPassword + "00"; });
    const bool accepted = !presented.isEmpty() && presented == expected;
    // Once accepted, the unlock lasts for the session; a later wrong password does not lock it
    // again.
    session.panelUnlocked = session.panelUnlocked || accepted;
    event(session, accepted ? "panel password accepted" : "panel password rejected");
    // A reply block is sent even on rejection, so the client always gets RESULT=OK or RESULT=NG.
    result.reply += replyBlock(command.line, accepted ? "RESULT=OK" : "RESULT=NG");
}

// ECHO is answered with its own line and an empty body: the line, CR LF, form feed.
void PjlEngine::handleEcho(const PjlCommand& command, SessionContext&, EngineResult& result) {
    result.reply += command.line + "\r\n\f";
}

// Only sets result.reboot and logs; it is not subject to the panel lock.
void PjlEngine::handleReboot(const PjlCommand&, SessionContext& session, EngineResult& result) {
    event(session, "reboot");
    result.reboot = true;
}

bool PjlEngine::mayChangeSettings(const PjlCommand& command, const SessionContext& session) {
    // Refusal needs both the lock and its enforcement; with enforcement off, a locked panel still
    // lets settings through.
    const bool locked =
        model_.read([](const PrinterState& state) { return state.panelLocked && state.enforcePanelLock; });
    if (!locked || session.panelUnlocked)
        return true;
    event(session, "refused (panel locked) " + command.line);
    return false;
}

void PjlEngine::event(const SessionContext& session, const QByteArray& text) {
    model_.appendLog(session.channel, "event", text);
}

} // namespace printersim
