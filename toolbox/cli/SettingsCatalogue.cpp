/*
 * Maps the toolbox's settings pages onto a flat settings document of key/value text and back.
 * SettingsPages builds the pages once, each a declaration of rows plus callbacks for reading
 * replies, restarts, timing and a new address; ReadFacts and DeviceItem pull printer facts out of
 * the PJL replies. ShownSettings turns values read from a printer into document keys as the pages
 * would show them, InputsFor turns a document into the inputs a page's composite builder takes,
 * and the Problem functions check keys and values before anything is written. Ordinary rows use
 * their own name as key; composite rows spread over the keys CompositeKeys gives, and Place finds
 * a key's row by scanning the pages in order.
 */
#include "toolbox/cli/SettingsCatalogue.h"

#include "toolbox/pages/maintenance/ServiceToolsSettings.h"
#include "toolbox/pages/settings/TcpIpRules.h"
#include "toolbox/pages/settings/TcpIpSettings.h"
#include "toolbox/pages/settings/TrayRules.h"
#include "toolbox/pages/settings/TraySettings.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/settings/NetworkSettings.h"
#include "toolbox/settings/PanelLanguageSettings.h"
#include "toolbox/settings/SystemSettings.h"
#include "toolbox/ui/values/Conversions.h"

#include <QSet>
#include <algorithm>

namespace tavo::toolbox::cli {
namespace {

// The firmware date code from which a printer counts as the newer generation (as the Printer Information
// page decides it).
constexpr QStringView NewFirmwareDate = u"201302250000";

// Document keys of the composite rows, by row name.
constexpr QStringView TimeZoneHour = u"TZ_HOUR";
constexpr QStringView TimeZoneMinute = u"TZ_MIN";
constexpr QStringView RamDiskSwitch = u"IWAMEMFSSW";
constexpr QStringView RamDiskSize = u"IWAMEMFS_SIZE";
constexpr QStringView WiredHttp = u"IWAHTTP";
constexpr QStringView WirelessHttp = u"IWAWIRELESSHTTP";

// The TCP/IP page's lines: the mode and three addresses, each under the printer's name of the interface in
// use (IPMODE, IPADDRESS, ... wired; WLIPMODE, ... wireless).
struct TcpIpLine {
    // The page row this line belongs to.
    QStringView row;
    std::optional<AddressField> field; // none: the mode
    // Member pointer choosing which name of an IpInterfaceKeys the line uses, so one table serves
    // both interfaces.
    QStringView IpInterfaceKeys::*key;
};
// Order matters: ResultingMode and SharedAddressKey take the mode at index 0 and the address at
// index 1.
constexpr TcpIpLine TcpIpLines[] = {
    {tcpip_settings::ModeRow, std::nullopt, &IpInterfaceKeys::modeKey},
    {tcpip_settings::AddressRow, AddressField::Address, &IpInterfaceKeys::addressKey},
    {tcpip_settings::MaskRow, AddressField::Mask, &IpInterfaceKeys::maskKey},
    {tcpip_settings::GatewayRow, AddressField::Gateway, &IpInterfaceKeys::gatewayKey},
};

// Linear search; null for any row that is not one of the four lines.
const TcpIpLine* TcpIpLineOf(QStringView row) {
    for (const TcpIpLine& line : TcpIpLines)
        if (line.row == row)
            return &line;
    return nullptr;
}

QString TcpIpKey(const TcpIpLine& line, bool wired) {
    // InterfaceKeys(wired) picks the wired or wireless names; the member pointer picks this line's
    // name among them.
    return tcpip_settings::ValueName(InterfaceKeys(wired).*line.key);
}

// A document's value for a TCP/IP line: under the printer's interface name, else the other interface's.
std::optional<QString> TcpIpDocumentValue(const TcpIpLine& line, bool wired,
                                          const QMap<QString, QString>& document) {
    // The printer's own interface is tried first, so when a document holds both the wired and the
    // wireless key, the one for the interface in use wins.
    for (const bool interfaceWired : {wired, !wired}) {
        const auto it = document.find(TcpIpKey(line, interfaceWired));
        if (it != document.end())
            return it.value();
    }
    return std::nullopt;
}

// The mode keyword in its table's spelling, or an empty text.
QString ModeKeyword(const SettingRow& row, const QString& value) {
    // Matching ignores case and returns the table's own spelling, so a mode typed in another case
    // is written as the table spells it; no match gives empty text.
    for (const ValueEntry& entry : row.choices) {
        const QString keyword = EntryKeyword(entry, EnglishTexts());
        if (keyword.compare(value, Qt::CaseInsensitive) == 0)
            return keyword;
    }
    return {};
}

// What the TCP/IP page shows for a line: the mode's keyword, an address as dotted text (0.0.0.0 for none).
QString ShownTcpIp(const TcpIpLine& line, const SettingRow& row, const SettingValues& values,
                   const PrinterFacts& facts) {
    // Stored values of the interface the printer's options say is in use.
    const IpSettings stored = tcpip_settings::StoredSettings(values, UsesWiredInterface(facts.options));
    if (!line.field)
        return ShownKeyword(row, stored.mode, facts, EnglishTexts());
    const QString hex = *line.field == AddressField::Address ? stored.address
                        : *line.field == AddressField::Mask  ? stored.mask
                                                             : stored.gateway;
    const QString dotted = HexToDottedAddress(hex);
    // An address with no dotted form is shown as 0.0.0.0.
    return dotted.isEmpty() ? QStringLiteral("0.0.0.0") : dotted;
}

// The mode an import leaves the printer in: the document's, else the printer's.
QString ResultingMode(const SettingRow& modeRow, const SettingValues& values, const PrinterFacts& facts,
                      const QMap<QString, QString>& document) {
    const TcpIpLine& mode = TcpIpLines[0];
    const std::optional<QString> given =
        TcpIpDocumentValue(mode, UsesWiredInterface(facts.options), document);
    // A document mode that matches no choice yields empty text; without a document mode the
    // printer's shown mode counts.
    return given ? ModeKeyword(modeRow, *given) : ShownTcpIp(mode, modeRow, values, facts);
}

// The inputs of the TCP/IP page's lines, as its controls would hold them after the document was typed in:
// the mode as chosen, each address as the page collects it (its keyword when acceptable, else empty). The
// address fields can only be edited in manual mode, so the document's addresses count only there.
void TcpIpInputs(const PageSettings& page, const SettingValues& values, const PrinterFacts& facts,
                 const QMap<QString, QString>& document, SettingInputs& inputs) {
    const bool wired = UsesWiredInterface(facts.options);
    const SettingRow* modeRow = nullptr;
    for (const SettingRow& row : page.declaration->rows)
        if (row.name == tcpip_settings::ModeRow)
            modeRow = &row;
    // Without the mode row nothing is done, so pages other than TCP/IP are left alone.
    if (modeRow == nullptr)
        return;
    // Whether the address fields count depends on the mode after the import, not the printer's
    // current one.
    const bool manual = IsManualMode(ResultingMode(*modeRow, values, facts, document));
    for (const SettingRow& row : page.declaration->rows) {
        const TcpIpLine* line = TcpIpLineOf(row.name);
        if (line == nullptr)
            continue;
        const std::optional<QString> given = TcpIpDocumentValue(*line, wired, document);
        // A line the document leaves out keeps what the page shows for the printer.
        const QString value = given.value_or(ShownTcpIp(*line, row, values, facts));
        const QString name = row.name.toString();
        if (!line->field) {
            // A given mode is normalised by ModeKeyword and marked touched; a shown one is kept as
            // is.
            inputs.current.insert(name, given ? ModeKeyword(row, value) : value);
            if (given)
                inputs.touched.insert(name);
            continue;
        }
        // Every address gets a current input, but it is touched only in manual mode, so a
        // document's addresses are ignored under other modes.
        inputs.current.insert(name,
                              tcpip_settings::FieldKeyword(*line->field, value, LoopbackPrintersAccepted()));
        if (given && manual)
            inputs.touched.insert(name);
    }
}

bool Ordinary(const SettingRow& row) {
    // An ordinary row maps one document key, its own name, to its value; read-only rows, composite
    // rows and rows without a format are handled elsewhere or not at all.
    return row.kind != SettingKind::Read && row.kind != SettingKind::Composite && !row.format.isEmpty();
}

bool IsOff(const QString& value) {
    // Case-insensitive, so "off" and "Off" count too.
    return value.compare(u"OFF", Qt::CaseInsensitive) == 0;
}

// A tray's custom size: written in 1/600 inch, shown in the unit the printer reports.
const tray_settings::CustomSizeControl* CustomSize(QStringView name) {
    // Null for rows that are no custom size; CompositeKeys and the value checks use this as the
    // test.
    for (const tray_settings::CustomSizeControl& custom : tray_settings::CustomSizeControls())
        if (custom.row == name)
            return &custom;
    return nullptr;
}

// The smallest and largest printer value (1/600 inch) a custom size may have, in either unit.
std::pair<int, int> CustomSizeBounds(const CustomSizeRange& range) {
    // The bounds of both units are converted to printer units and the wider pair kept, so a value
    // the page would allow in either unit passes.
    const auto printer = [](const QString& text, LengthUnit unit) {
        return CustomSizeToPrinter(text, unit).toInt();
    };
    const QString minInch = QString::number(range.minTenthInch / 10.0, 'f', 1);
    const QString maxInch = QString::number(range.maxTenthInch / 10.0, 'f', 1);
    return {std::min(printer(QString::number(range.minMm), LengthUnit::Millimetre),
                     printer(minInch, LengthUnit::Inch)),
            std::max(printer(QString::number(range.maxMm), LengthUnit::Millimetre),
                     printer(maxInch, LengthUnit::Inch))};
}

// The words a tray priority may name, from the priority choices of every printer.
QSet<QString> PriorityWords(const SettingRow& row) {
    QSet<QString> words;
    // Union over the choice table and the alternative table, so a priority word from any printer
    // is accepted.
    for (const ValueTable table : {row.choices, row.altChoices})
        for (const ValueEntry& entry : table)
            for (const QString& word : PrioritiesOf(EntryKeyword(entry, EnglishTexts())))
                words.insert(word);
    return words;
}

// For each composite row, the document keys it spreads over; a composite row with none is never
// read from or written to a document.
QStringList CompositeKeys(const SettingRow& row) {
    if (row.name == system_settings::TimeZoneRow)
        return {TimeZoneHour.toString(), TimeZoneMinute.toString()};
    if (row.name == system_settings::RamDiskRow)
        return {RamDiskSwitch.toString(), RamDiskSize.toString()};
    if (row.name == network_settings::HttpRow)
        return {WiredHttp.toString(), WirelessHttp.toString()};
    if (CustomSize(row.name))
        return {row.name.toString()};
    // Both interfaces' keys, so a document from a printer on either interface is placed.
    if (const TcpIpLine* line = TcpIpLineOf(row.name))
        return {TcpIpKey(*line, true), TcpIpKey(*line, false)};
    if (row.name == tray_settings::PriorityRow)
        return {tray_settings::Priority1Row.toString(), tray_settings::Priority2Row.toString(),
                tray_settings::Priority3Row.toString()};
    // The clock (the printer's date and time are no setting to copy), and the tray directions (written back
    // as read with their tray's size).
    return {};
}

// Where a document key lives: its page and row.
struct KeyPlace {
    const PageSettings* page = nullptr;
    const SettingRow* row = nullptr;
};

// Pages and rows are scanned in catalogue order and the first match wins; a key no row claims
// gives nullopt.
std::optional<KeyPlace> Place(const QString& key) {
    for (const PageSettings& page : SettingsPages()) {
        for (const SettingRow& row : page.declaration->rows) {
            if ((Ordinary(row) && row.name == key) ||
                (row.kind == SettingKind::Composite && CompositeKeys(row).contains(key)))
                return KeyPlace{&page, &row};
        }
    }
    return std::nullopt;
}

// The hours and minutes that some time zone of the row's choices has.
QSet<QString> TimeZonePartValues(const SettingRow& row, bool hours) {
    QSet<QString> parts;
    for (const ValueEntry& entry : row.choices) {
        // A choice whose keyword does not split into hour and minutes adds nothing.
        if (const auto split = system_settings::TimeZoneParts(EntryKeyword(entry, EnglishTexts())))
            parts.insert(hours ? split->first : split->second);
    }
    return parts;
}

// Every choice any printer may have: the row's own and those of other printers (older firmware, no tray 2).
bool IsAnyPrintersValue(const SettingRow& row, const QString& value) {
    // Checked with default facts except firmwareNew, then once more on a copy of the row whose
    // choices are the alternative table and whose useAlt is null; a value valid under either
    // passes.
    PrinterFacts facts;
    facts.firmwareNew = true;
    if (IsRowValue(row, value, facts, EnglishTexts()))
        return true;
    if (row.altChoices.empty())
        return false;
    SettingRow alt = row;
    alt.choices = row.altChoices;
    alt.useAlt = nullptr;
    return IsRowValue(alt, value, facts, EnglishTexts());
}

QString ValueList(const SettingRow& row, const PrinterFacts& facts) {
    QStringList words;
    // Only the choices ChoicesOf gives for these facts, joined with comma and space.
    for (const ValueEntry& entry : ChoicesOf(row, facts))
        words.append(EntryKeyword(entry, EnglishTexts()));
    return words.join(QLatin1String(", "));
}

std::optional<QString> CompositeValueProblem(const SettingRow& row, const QString& key,
                                             const QString& value) {
    // Hour and minutes are checked separately against the parts some zone has, so a pair no single
    // zone has is not refused here.
    if (key == TimeZoneHour || key == TimeZoneMinute) {
        if (!TimeZonePartValues(row, key == TimeZoneHour).contains(value))
            return QStringLiteral("\"%1\" is no time zone's %2")
                .arg(value, key == TimeZoneHour ? QLatin1String("hour") : QLatin1String("minutes"));
        return std::nullopt;
    }
    if (key == RamDiskSize) {
        // Any choice keyword except the off keyword counts as a size, compared exactly.
        const bool known = std::any_of(row.choices.begin(), row.choices.end(), [&](const ValueEntry& entry) {
            const QString keyword = EntryKeyword(entry, EnglishTexts());
            return !IsOff(keyword) && keyword == value;
        });
        return known ? std::nullopt
                     : std::optional<QString>(QStringLiteral("\"%1\" is not a RAM disk size").arg(value));
    }
    if (const tray_settings::CustomSizeControl* custom = CustomSize(key)) {
        const auto [low, high] = CustomSizeBounds(custom->range);
        bool number = false;
        const int size = value.toInt(&number);
        // The value must parse as an int, have no leading plus and lie within the bounds: were the
        // bounds 600 and 8400, "+900" and "9000" are refused and "900" passes.
        if (!number || value.startsWith(u'+') || size < low || size > high)
            return QStringLiteral("\"%1\" is not a size from %2 to %3 (1/600 inch)")
                .arg(value)
                .arg(low)
                .arg(high);
        return std::nullopt;
    }
    // TCP/IP lines are found by row name, so both interfaces' keys end up here.
    if (const TcpIpLine* line = TcpIpLineOf(row.name)) {
        if (!line->field && ModeKeyword(row, value).isEmpty())
            return QStringLiteral("\"%1\" is not one of %2").arg(value, ValueList(row, PrinterFacts{}));
        if (line->field && DottedAddressToHex(value).isEmpty())
            return QStringLiteral("\"%1\" is not an IPv4 address (four numbers from 0 to 255 with dots)")
                .arg(value);
        return std::nullopt;
    }
    if (row.name == tray_settings::PriorityRow) {
        if (!PriorityWords(row).contains(value))
            return QStringLiteral("\"%1\" is not a paper source of a tray priority").arg(value);
        return std::nullopt;
    }
    // The switches: the RAM disk and the web server.
    if (value != QLatin1String("ON") && value != QLatin1String("OFF"))
        return QStringLiteral("must be ON or OFF, not \"%1\"").arg(value);
    // Reached by a switch value that is exactly ON or OFF; that comparison is case-sensitive,
    // unlike IsOff.
    return std::nullopt;
}

// Default page: complete and read use the declaration's queries and rows, nothing asks for a
// restart, no timing and no new address. The declaration is kept by pointer and captured by
// reference, so it must outlive the page.
PageSettings Page(QString name, const SettingsDeclaration& declaration, CompositeRule composite) {
    PageSettings page;
    page.page = std::move(name);
    page.declaration = &declaration;
    page.composite = std::move(composite);
    page.complete = [&declaration](const PjlReplyItems& items) {
        return IsReplyComplete(items, declaration.queries);
    };
    page.read = [&declaration](const PjlReplyItems& items, SettingValues& values) {
        ReadSettings(declaration.rows, items, values);
    };
    page.asksRestart = [](const QString&) { return false; };
    page.timing = [](const QString&, const SettingValues&) { return std::pair<quint32, int>{0, 0}; };
    page.movesTo = [](const SettingValues&, const PrinterFacts&) { return QString(); };
    return page;
}

// This order is the order Place searches and CombinedQueryText gathers queries.
QList<PageSettings> MakePages() {
    QList<PageSettings> pages;
    PageSettings system = Page(QStringLiteral("System Settings"), system_settings::Declaration(),
                               system_settings::BuildComposite);
    // System Settings takes its restart test from the system page.
    system.asksRestart = system_settings::JobAsksRestart;
    pages.append(system);
    pages.append(
        Page(QStringLiteral("Tray Settings"), tray_settings::Declaration(), tray_settings::BuildComposite));
    pages.append(Page(QStringLiteral("Panel Language"), panel_language::Declaration(), {}));
    PageSettings network = Page(QStringLiteral("Network Settings"), network_settings::Declaration(),
                                network_settings::BuildComposite);
    // Network Settings use their own completeness test and reader instead of the declaration's.
    network.complete = network_settings::IsComplete;
    network.read = network_settings::ReadHttp;
    // Any nonempty job asks for a restart.
    network.asksRestart = [](const QString& job) { return !job.isEmpty(); };
    pages.append(network);
    // The TCP/IP page offers the restart after every Apply that sends something; its address takes effect
    // then.
    PageSettings tcpip = Page(QStringLiteral("TCP/IP Settings"), tcpip_settings::Declaration(),
                              tcpip_settings::BuildComposite);
    tcpip.asksRestart = [](const QString& job) { return !job.isEmpty(); };
    tcpip.movesTo = [](const SettingValues& values, const PrinterFacts& facts) {
        // The address name of the interface in use: if it was written, the new address in dotted
        // form, else empty text for no move.
        const QString name =
            tcpip_settings::ValueName(InterfaceKeys(UsesWiredInterface(facts.options)).addressKey);
        return values.Written(name) ? HexToDottedAddress(values.Value(name)) : QString();
    };
    pages.append(tcpip);
    // The Service Tools page waits until the printer is ready before it changes the toner permission or the
    // altitude, and pauses after an altitude change; registration offsets are no document setting.
    PageSettings service = Page(QStringLiteral("Service Tools"), service_tools::Declaration(), {});
    service.timing = [](const QString&, const SettingValues& values) {
        // The pair is the status option to wait for and the pause in milliseconds after sending,
        // both from TimingOf on the values to write.
        const service_tools::WriteTiming timing = service_tools::TimingOf(values, false);
        return std::pair<quint32, int>{timing.statusOption, timing.delayAfterSendMs};
    };
    pages.append(service);
    return pages;
}

} // namespace

const QList<PageSettings>& SettingsPages() {
    // Built once on first use; callers may keep references to the list and to its pages'
    // declarations.
    static const QList<PageSettings> pages = MakePages();
    return pages;
}

QString CombinedQueryText() {
    QStringList lines;
    for (const PageSettings& page : SettingsPages()) {
        for (const QueryRow& row : page.declaration->queries) {
            // An empty query ends a page's query list; rows after it are not read.
            if (row.query.isEmpty())
                break;
            // A query already taken from an earlier page is not repeated; the texts are joined
            // with nothing between them.
            if (!lines.contains(row.query.toString()))
                lines.append(row.query.toString());
        }
    }
    return lines.join(QString());
}

const ValueTexts& EnglishTexts() {
    // Built once and shared, so every keyword here comes from the same table.
    static const ValueTexts texts = ValueTexts::ForLanguage(1033);
    return texts;
}

QString DeviceItem(const PjlReplyItems& items, QStringView key) {
    // Only the IWADEVICE reply is searched, its key compared case-insensitively; without it the
    // result is empty.
    for (const PjlReplyItem& item : items)
        if (item.key.compare(u"@PJL INFO IWADEVICE\r\n", Qt::CaseInsensitive) == 0)
            return ExtractValue(item.value, key, u"\r\n");
    return {};
}

PrinterFacts ReadFacts(const PjlReplyItems& items) {
    PrinterFacts facts;
    for (const PjlReplyItem& item : items) {
        // A later reply with the same key overwrites an earlier one.
        if (item.key.compare(u"@PJL INFO IWAOPTIONS\r\n", Qt::CaseInsensitive) == 0)
            facts.options = item.value;
        else if (item.key.compare(u"@PJL INFO IWADEFAULTCOUNTRY\r\n", Qt::CaseInsensitive) == 0)
            facts.country = item.value;
    }
    const QString firmware = DeviceItem(items, u"FWVER=");
    const int order = CompareDateCodes(firmware, NewFirmwareDate);
    // A reply without FWVER never counts as new; otherwise the firmware is new when
    // CompareDateCodes gives 0 or 2 against NewFirmwareDate.
    facts.firmwareNew = !firmware.isEmpty() && (order == 0 || order == 2);
    return facts;
}

QMap<QString, QString> ShownSettings(const PageSettings& page, const SettingValues& values,
                                     const PrinterFacts& facts) {
    const ValueTexts& texts = EnglishTexts();
    // First pass: every ordinary row's shown keyword, so row conditions can look at the other rows
    // as the page would show them.
    SettingInputs shown;
    for (const SettingRow& row : page.declaration->rows)
        if (Ordinary(row))
            shown.current.insert(row.name.toString(),
                                 ShownKeyword(row, values.Value(row.name), facts, texts));
    QMap<QString, QString> settings;
    for (const SettingRow& row : page.declaration->rows) {
        if (Ordinary(row)) {
            // Rows whose condition fails for this printer are left out of the document.
            if (row.condition == nullptr || row.condition(facts, shown))
                settings.insert(row.name.toString(), shown.Current(row.name));
            continue;
        }
        if (row.condition != nullptr && !row.condition(facts, shown))
            continue;
        // TCP/IP lines are written only under the key of the interface in use.
        if (const TcpIpLine* line = TcpIpLineOf(row.name)) {
            settings.insert(TcpIpKey(*line, UsesWiredInterface(facts.options)),
                            ShownTcpIp(*line, row, values, facts));
        } else if (const tray_settings::CustomSizeControl* custom = CustomSize(row.name)) {
            const LengthUnit unit = tray_settings::UnitOf(values);
            // A custom size is turned into text in the printer's unit and back, so the document
            // holds the value the page would write.
            settings.insert(
                row.name.toString(),
                CustomSizeToPrinter(CustomSizeText(values.Value(row.name), custom->range, unit), unit));
        } else if (row.name == tray_settings::PriorityRow) {
            const QString keyword =
                ShownKeyword(row, tray_settings::CurrentPriorityKeyword(values, facts), facts, texts);
            const auto priorities = PrioritiesOf(keyword);
            const QStringView names[] = {tray_settings::Priority1Row, tray_settings::Priority2Row,
                                         tray_settings::Priority3Row};
            // Each priority PrioritiesOf returns goes under priority 1, 2, 3 in order.
            for (std::size_t n = 0; n < priorities.size(); ++n)
                settings.insert(names[n].toString(), priorities[n]);
        } else if (row.name == system_settings::TimeZoneRow) {
            const QString stored = TimeZoneKeyword(values.Value(TimeZoneHour), values.Value(TimeZoneMinute));
            // If the shown keyword does not split, neither time zone key is written.
            if (const auto parts = system_settings::TimeZoneParts(ShownKeyword(row, stored, facts, texts))) {
                settings.insert(TimeZoneHour.toString(), parts->first);
                settings.insert(TimeZoneMinute.toString(), parts->second);
            }
        } else if (row.name == system_settings::RamDiskRow) {
            const QString ramDiskDefault = values.Value(u"RAMDISKDEF");
            // Without an available RAM disk neither RAM disk key is written.
            if (!RamDiskAvailable(facts, ramDiskDefault))
                continue;
            const QString keyword = ShownKeyword(
                row,
                RamDiskKeyword(facts, ramDiskDefault, values.Value(RamDiskSwitch), values.Value(RamDiskSize)),
                facts, texts);
            settings.insert(RamDiskSwitch.toString(),
                            IsOff(keyword) ? QStringLiteral("OFF") : QStringLiteral("ON"));
            // When off, the stored size is kept under the size key; when on, the shown keyword is
            // the size.
            settings.insert(RamDiskSize.toString(), IsOff(keyword) ? values.Value(RamDiskSize) : keyword);
        } else if (row.name == network_settings::HttpRow) {
            // The check box: ticked for "ON" and for a value not read, clear for any other value.
            const QString stored = values.Value(row.name);
            const QString shownHttp = stored.isEmpty() || stored.compare(u"ON", Qt::CaseInsensitive) == 0
                                          ? QStringLiteral("ON")
                                          : QStringLiteral("OFF");
            // Written under the wired key when the options contain MPC, else under the wireless
            // key.
            settings.insert((facts.OptionsContain(u"MPC") ? WiredHttp : WirelessHttp).toString(), shownHttp);
        }
    }
    return settings;
}

SettingInputs InputsFor(const PageSettings& page, const SettingValues& values, const PrinterFacts& facts,
                        const QMap<QString, QString>& document) {
    // Every key starts as the printer shows it, so rows the document leaves out keep their values;
    // touched marks what the document names.
    const QMap<QString, QString> shown = ShownSettings(page, values, facts);
    SettingInputs inputs;
    for (auto it = shown.begin(); it != shown.end(); ++it)
        inputs.current.insert(it.key(), it.value());
    // TCP/IP lines are filled there and skipped below.
    TcpIpInputs(page, values, facts, document, inputs);
    for (const SettingRow& row : page.declaration->rows) {
        if (TcpIpLineOf(row.name) != nullptr)
            continue;
        if (Ordinary(row)) {
            // A document value replaces the shown one as given; its checking is left to the
            // Problem functions.
            if (document.contains(row.name.toString())) {
                inputs.current.insert(row.name.toString(), document.value(row.name.toString()));
                inputs.touched.insert(row.name.toString());
            }
            continue;
        }
        if (row.name == system_settings::ClockRow) {
            // The clock shows the printer's date and time as read; the page sends them again after a new time
            // zone, so they are there, untouched.
            const QDate date = ClockDate(values.Value(u"YEAR"), values.Value(u"MON"), values.Value(u"MDAY"));
            const QTime time = ClockTime(values.Value(u"HOUR"), values.Value(u"MIN"));
            inputs.current.insert(QStringLiteral("YEAR"), QString::number(date.year()));
            inputs.current.insert(QStringLiteral("MON"), QString::number(date.month()));
            inputs.current.insert(QStringLiteral("MDAY"), QString::number(date.day()));
            inputs.current.insert(QStringLiteral("HOUR"), QString::number(time.hour()));
            inputs.current.insert(QStringLiteral("MIN"), QString::number(time.minute()));
            continue;
        }
        if (const tray_settings::CustomSizeControl* custom = CustomSize(row.name)) {
            // The combo shows the size in the printer's unit; only a size that comes out different is
            // written.
            const LengthUnit unit = tray_settings::UnitOf(values);
            const QString name = row.name.toString();
            // The document's size, else the stored one, as text in the printer's unit.
            const QString text =
                CustomSizeText(document.value(name, values.Value(row.name)), custom->range, unit);
            inputs.current.insert(name, text);
            // Touched only when the text converts to a printer value other than the stored one, so
            // a document repeating the printer's size writes nothing.
            if (document.contains(name) && CustomSizeToPrinter(text, unit) != values.Value(row.name))
                inputs.touched.insert(name);
            continue;
        }
        const QStringList keys = CompositeKeys(row);
        // Composite rows with no key in the document stay untouched.
        if (keys.isEmpty() ||
            std::none_of(keys.begin(), keys.end(), [&](const QString& k) { return document.contains(k); }))
            continue;
        const auto value = [&](QStringView key) {
            // Each key falls back from the document to the shown value and then to the stored one,
            // so a document giving only TZ_HOUR keeps the minutes the printer shows.
            return document.value(key.toString(), shown.value(key.toString(), values.Value(key)));
        };
        if (row.name == system_settings::TimeZoneRow) {
            inputs.current.insert(row.name.toString(),
                                  TimeZoneKeyword(value(TimeZoneHour), value(TimeZoneMinute)));
        } else if (row.name == system_settings::RamDiskRow) {
            // A switch set to OFF gives the off keyword; anything else gives the size.
            inputs.current.insert(row.name.toString(),
                                  IsOff(value(RamDiskSwitch)) ? QStringLiteral("OFF") : value(RamDiskSize));
        } else if (row.name == tray_settings::PriorityRow) {
            // The three priorities combine into one keyword, which depends on whether tray 2 is
            // fitted.
            inputs.current.insert(row.name.toString(), PriorityKeyword(value(tray_settings::Priority1Row),
                                                                       value(tray_settings::Priority2Row),
                                                                       value(tray_settings::Priority3Row),
                                                                       HasTray2(facts.options)));
        } else if (row.name == network_settings::HttpRow) {
            // The wired key's value wins when both are given.
            inputs.current.insert(
                row.name.toString(),
                document.value(WiredHttp.toString(), document.value(WirelessHttp.toString())));
        }
        // Every composite row the document names is touched, even when its value equals the
        // printer's.
        inputs.touched.insert(row.name.toString());
    }
    return inputs;
}

bool IsDocumentKey(const QString& key) {
    // A key is a document key exactly when Place finds a row for it.
    return Place(key).has_value();
}

std::optional<QString> DocumentValueProblem(const QString& key, const QString& value) {
    const std::optional<KeyPlace> place = Place(key);
    if (!place)
        return QStringLiteral("not a setting");
    const SettingRow& row = *place->row;
    if (row.kind == SettingKind::Composite)
        return CompositeValueProblem(row, key, value);
    // An empty value is refused even if the row would accept it.
    if (IsAnyPrintersValue(row, value) && !value.isEmpty())
        return std::nullopt;
    PrinterFacts facts;
    // The message depends on the kind: a number's range, ON/OFF, or the choices default facts
    // give.
    return row.kind == SettingKind::Number ? QStringLiteral("\"%1\" is not a number from %2 to %3")
                                                 .arg(value)
                                                 .arg(row.range.min)
                                                 .arg(row.range.max)
           : row.kind == SettingKind::Switch ? QStringLiteral("must be ON or OFF, not \"%1\"").arg(value)
           : row.kind == SettingKind::Choice
               ? QStringLiteral("\"%1\" is not one of %2").arg(value, ValueList(row, facts))
               : QStringLiteral("\"%1\" is not a value of this setting").arg(value);
}

std::optional<QString> PrinterValueProblem(const QString& key, const QString& value,
                                           const PrinterFacts& facts) {
    const std::optional<KeyPlace> place = Place(key);
    // Unknown keys and composite rows pass here; DocumentValueProblem and TcpIpProblem check
    // those.
    if (!place || place->row->kind == SettingKind::Composite)
        return std::nullopt;
    // Unlike DocumentValueProblem, only this printer's choices count.
    if (IsRowValue(*place->row, value, facts, EnglishTexts()))
        return std::nullopt;
    return QStringLiteral("\"%1\" is not one of this printer's choices (%2)")
        .arg(value, ValueList(*place->row, facts));
}

std::optional<QString> SharedAddressKey(const QMap<QString, QString>& settings) {
    const TcpIpLine& mode = TcpIpLines[0];
    const TcpIpLine& address = TcpIpLines[1];
    // The wired address key is checked first; an address key counts when the document gives no
    // mode for it or a manual one.
    for (const bool wired : {true, false}) {
        const QString key = TcpIpKey(address, wired);
        if (!settings.contains(key))
            continue;
        // Addresses count only in manual mode; without a mode the printer's own decides, which may be manual.
        const std::optional<QString> chosen = TcpIpDocumentValue(mode, wired, settings);
        if (!chosen || IsManualMode(*chosen))
            return key;
    }
    return std::nullopt;
}

std::optional<QString> TcpIpProblem(const PageSettings& page, const SettingValues& values,
                                    const PrinterFacts& facts, const QMap<QString, QString>& document) {
    const bool wired = UsesWiredInterface(facts.options);
    const IpSettings stored = tcpip_settings::StoredSettings(values, wired);
    const SettingRow* modeRow = nullptr;
    for (const SettingRow& row : page.declaration->rows)
        if (row.name == tcpip_settings::ModeRow)
            modeRow = &row;
    // Fields are checked only when the mode after the import is manual.
    if (modeRow == nullptr || !IsManualMode(ResultingMode(*modeRow, values, facts, document)))
        return std::nullopt; // other modes ignore the fields: nothing wrong is sent either way
    // As the page checks before it writes: a field that differs from the printer's must be acceptable.
    for (const TcpIpLine& line : TcpIpLines) {
        if (!line.field)
            continue;
        const std::optional<QString> given = TcpIpDocumentValue(line, wired, document);
        if (!given)
            continue;
        const QString storedHex = *line.field == AddressField::Address ? stored.address
                                  : *line.field == AddressField::Mask  ? stored.mask
                                                                       : stored.gateway;
        // A field equal to the printer's stored address passes even when it would not be
        // acceptable; the hex comparison ignores case.
        if (DottedAddressToHex(*given).compare(storedHex, Qt::CaseInsensitive) == 0 ||
            IsAcceptableField(*line.field, *given, LoopbackPrintersAccepted()))
            continue;
        const char* what = *line.field == AddressField::Address ? "a host address for the printer"
                           : *line.field == AddressField::Mask  ? "a subnet mask"
                                                                : "a gateway address";
        // The key named is the one of the printer's interface, even when the document used the
        // other interface's key.
        return QStringLiteral("settings.%1: %2 is not %3")
            .arg(TcpIpKey(line, wired), *given, QLatin1String(what));
    }
    // No address given, or every given one passes.
    return std::nullopt;
}

} // namespace tavo::toolbox::cli
