/*
 * Reads a printer's status word over a PrinterConnection, decodes it into a PrinterStatusReport
 * and renders that report as one compact JSON object. The word arrives as hex text, two digits a
 * byte; Bytes cuts fixed offsets out of it, and every field the word is too short for stays empty.
 * For a network printer ReadPrinterStatus also asks SNMP for the waste toner box's level and
 * capacity.
 */
#include "toolbox/cli/PrinterStatusReport.h"

#include "toolbox/comm/snmp/SnmpClient.h"
#include "toolbox/comm/snmp/SnmpObjects.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/DeviceStatus.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavo::toolbox::cli {
namespace {

// Where the status monitor part of the word lies (bytes). Colours are packed yellow, magenta, cyan, black.
constexpr int ErrorCodeByte = 28;
constexpr int TonerByte = 32;
constexpr int TonerStateByte = 36;
constexpr int DrumByte = 40;
constexpr int DrumStateByte = 44;
constexpr int CoversByte = 50;
constexpr int WasteStateByte = 51;
constexpr int TrayLevelByte = 52;
constexpr int InstalledTraysByte = 55;
// A 52-byte word reaches the waste state byte at offset 51; the trays need 56 bytes, up to the
// installed-trays byte at offset 55.
constexpr int MonitorWordBytes = 52;
constexpr int MonitorWordWithTraysBytes = 56;
constexpr int UnknownLevel = 0xFF;
constexpr int TrayOpenLevel = 0xFD;

// Printer MIB prtMarkerSuppliesLevel / MaxCapacity of supply 9, the waste toner box (room left).
constexpr char WasteLevelOid[] = "1.3.6.1.2.1.43.11.1.1.9.1.9";
constexpr char WasteCapacityOid[] = "1.3.6.1.2.1.43.11.1.1.8.1.9";

// Gives nullopt when the text lacks the bytes or they are not hex: offset 28, count 4 needs 64
// digits and parses digits 56 to 63 as one big-endian number.
std::optional<quint32> Bytes(const QString& hex, int offset, int count) {
    if (hex.size() < 2 * (offset + count))
        return std::nullopt;
    bool ok = false;
    const uint value = hex.mid(2 * offset, 2 * count).toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

// Byte i of a colour group (yellow, magenta, cyan, black) for colour c in output order (black first).
int PackedIndex(std::size_t colour) {
    // Black (0) maps to packed byte 3 and yellow (3) to byte 0, so black toner is read at byte 35.
    return 3 - static_cast<int>(colour);
}

std::optional<int> Percent(std::optional<quint32> value) {
    // Values above 100 give no percent rather than being clamped.
    if (!value || *value > 100)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> WasteBoxFreePercent(const QString& host) {
    const std::unique_ptr<SnmpClient> client =
        SnmpClient::Create(host, QString::fromLatin1(DefaultSnmpCommunity));
    // No client, or a failed read of either OID, leaves the room unknown.
    if (!client)
        return std::nullopt;
    int level = 0;
    int capacity = 0;
    if (!client->Get(nullptr, &level, WasteLevelOid) || !client->Get(nullptr, &capacity, WasteCapacityOid))
        return std::nullopt;
    // A capacity of zero or less, or a level outside 0 to capacity, gives nothing; otherwise
    // integer division rounds down, so level 30 of capacity 120 gives 25.
    if (capacity <= 0 || level < 0 || level > capacity)
        return std::nullopt;
    return level * 100 / capacity;
}

QJsonValue OptionalJson(const std::optional<int>& value) {
    // Absent values become JSON null rather than being left out, so every key is always present.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject ColourObject(const std::array<std::optional<int>, 4>& values) {
    QJsonObject object;
    // Keys follow ColourNames, the same black-first order as the arrays.
    for (std::size_t c = 0; c < ColourNames.size(); ++c)
        object.insert(QLatin1String(ColourNames[c]), OptionalJson(values[c]));
    return object;
}

} // namespace

void DecodeStatusWord(const QString& statusHex, PrinterStatusReport& report) {
    report.statusHex = statusHex;
    // These are set from any word, however short; the monitor fields below need at least
    // MonitorWordBytes bytes.
    report.statusCode = DeviceStatus::StatusCode(statusHex);
    report.paperCode = DeviceStatus::PaperCode(statusHex);
    if (statusHex.size() < 2 * MonitorWordBytes)
        return;
    report.errorCode = Bytes(statusHex, ErrorCodeByte, 4);
    for (std::size_t c = 0; c < ColourNames.size(); ++c) {
        const int packed = PackedIndex(c);
        report.tonerPercent[c] = Percent(Bytes(statusHex, TonerByte + packed, 1));
        report.drumPercent[c] = Percent(Bytes(statusHex, DrumByte + packed, 1));
        if (const auto state = Bytes(statusHex, TonerStateByte + packed, 1))
            report.tonerState[c] = static_cast<int>(*state);
        if (const auto state = Bytes(statusHex, DrumStateByte + packed, 1))
            report.drumState[c] = static_cast<int>(*state);
    }
    // Only the low four bits count, one per cover.
    if (const auto covers = Bytes(statusHex, CoversByte, 1))
        report.coversOpen = *covers & 0x0Fu;
    if (const auto waste = Bytes(statusHex, WasteStateByte, 1))
        report.wasteBoxState = static_cast<int>(*waste);
    // Tray fields need the longer word and a readable installed-trays byte; without them
    // traysKnown stays false and the trays keep their defaults.
    if (statusHex.size() < 2 * MonitorWordWithTraysBytes)
        return;
    const auto installed = Bytes(statusHex, InstalledTraysByte, 1);
    if (!installed)
        return;
    report.traysKnown = true;
    for (std::size_t t = 0; t < report.trays.size(); ++t) {
        TrayStatus& tray = report.trays[t];
        // A missing byte counts as UnknownLevel; 0 to 100 is a percent, TrayOpenLevel marks an
        // open tray, any other value leaves the level empty.
        const int level =
            static_cast<int>(Bytes(statusHex, TrayLevelByte + static_cast<int>(t), 1).value_or(UnknownLevel));
        // Bit t of the installed byte: bit 0 tray 1, bit 1 tray 2, bit 2 the MPF, in TrayNames
        // order.
        tray.installed = (*installed & (1u << t)) != 0;
        tray.open = level == TrayOpenLevel;
        if (level <= 100)
            tray.levelPercent = level;
    }
}

QString ErrorCodeText(quint32 code) {
    // High and low halves, each zero-padded to three decimal digits: 0x0010013C gives 16 and 316,
    // so "016-316".
    return QStringLiteral("%1-%2")
        .arg(code >> 16, 3, 10, QLatin1Char('0'))
        .arg(code & 0xFFFFu, 3, 10, QLatin1Char('0'));
}

PrinterStatusReport ReadPrinterStatus(const QString& target, int connectionType) {
    PrinterStatusReport report;
    QElapsedTimer timer;
    timer.start();
    PrinterConnection connection;
    bool ready = true;
    // A USB printer is opened first and read only when that succeeds; a network target is only
    // set, and opened stays true.
    if (connectionType == PrinterConnection::TypeUsb)
        ready = report.opened = connection.Open(target, connectionType);
    else
        connection.SetTarget(target, connectionType);
    const std::optional<QString> status = ready ? connection.GetStatus() : std::nullopt;
    connection.Close();
    // up is set only when a word came back and yields a status code; otherwise only the timing is
    // filled.
    if (status && DeviceStatus::StatusCode(*status)) {
        report.up = true;
        DecodeStatusWord(*status, report);
        if (connectionType == PrinterConnection::TypeNetwork)
            report.wasteBoxFreePercent = WasteBoxFreePercent(target);
    }
    // The time covers the whole read, including the SNMP queries.
    report.pollSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return report;
}

QByteArray StatusJson(const QString& target, const PrinterStatusReport& report, int result) {
    QJsonObject object;
    object.insert(QStringLiteral("target"), target);
    object.insert(QStringLiteral("up"), report.up);
    object.insert(QStringLiteral("result"), result);
    object.insert(QStringLiteral("pollSeconds"), report.pollSeconds);
    // A printer that is down gets only target, up, result and pollSeconds.
    if (report.up) {
        object.insert(QStringLiteral("statusWord"), report.statusHex);
        if (report.statusCode) {
            // Upper-case hex with a 0x prefix, e.g. 0x120.
            object.insert(QStringLiteral("statusCode"),
                          QLatin1String("0x") + QString::number(*report.statusCode, 16).toUpper());
        }
        object.insert(QStringLiteral("paperCode"), OptionalJson(report.paperCode));
        // An error code of 0 is written as null, like a missing one.
        object.insert(QStringLiteral("errorCode"), report.errorCode && *report.errorCode != 0
                                                       ? QJsonValue(ErrorCodeText(*report.errorCode))
                                                       : QJsonValue(QJsonValue::Null));
        object.insert(QStringLiteral("tonerPercent"), ColourObject(report.tonerPercent));
        object.insert(QStringLiteral("tonerState"), ColourObject(report.tonerState));
        object.insert(QStringLiteral("drumPercent"), ColourObject(report.drumPercent));
        object.insert(QStringLiteral("drumState"), ColourObject(report.drumState));
        object.insert(QStringLiteral("wasteBox"),
                      QJsonObject{{QStringLiteral("state"), OptionalJson(report.wasteBoxState)},
                                  {QStringLiteral("freePercent"), OptionalJson(report.wasteBoxFreePercent)}});
        QJsonArray covers;
        // Open covers are listed by number, bit 0 as cover 1; with no covers byte the array is
        // empty.
        for (int c = 0; report.coversOpen && c < 4; ++c)
            if ((*report.coversOpen & (1u << c)) != 0)
                covers.append(c + 1);
        object.insert(QStringLiteral("coversOpen"), covers);
        QJsonObject trays;
        // trays stays an empty object while traysKnown is false.
        for (std::size_t t = 0; report.traysKnown && t < report.trays.size(); ++t) {
            const TrayStatus& tray = report.trays[t];
            trays.insert(QLatin1String(TrayNames[t]),
                         QJsonObject{{QStringLiteral("installed"), tray.installed},
                                     {QStringLiteral("open"), tray.open},
                                     {QStringLiteral("levelPercent"), OptionalJson(tray.levelPercent)}});
        }
        object.insert(QStringLiteral("trays"), trays);
    }
    // Compact output keeps the object on one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace tavo::toolbox::cli
