/*
 * Declares the System Settings page: its read queries, its table of rows (built once), and the
 * composite rules for the time zone line, the clock line and the RAM disk lines. BuildComposite
 * dispatches to those rules by row name. The table order is the write job's order. The Read rows
 * at its end read the clock parts, the RAM disk switch and size, and RAMDISKDEF into the
 * SettingValues that the composite rules read and mark. These rules share state through
 * SettingValues: TimeZoneLine marks every clock part written, and ClockLine runs later in the same
 * job and sends both halves. JobAsksRestart scans a finished job for any of three default lines.
 */
#include "toolbox/settings/SystemSettings.h"

#include "toolbox/settings/DisplayRules.h"
#include "toolbox/ui/values/Conversions.h"

namespace tavo::toolbox::system_settings {
namespace {

// Adjacent literals join into one UTF-16 literal, so DINQ("TIMEOUT") yields u"@PJL DINQUIRE
// TIMEOUT\r\n".
#define DINQ(name) u"@PJL DINQUIRE " name "\r\n"
// Builds a query row whose second part repeats the query line itself, in the same shape as the
// LANG and IWAOPTIONS rows of the Panel Language page's table.
#define PRESENT(name)                                                                                        \
    {                                                                                                        \
        DINQ(name), {                                                                                        \
            DINQ(name)                                                                                       \
        }                                                                                                    \
    }

constexpr QueryRow kQueries[] = {
    PRESENT("POWERSAVETIME"),
    PRESENT("IWADEEPSLEEPTIME"),
    PRESENT("IWAOFFMODESW"),
    PRESENT("OFFMODETIME"),
    PRESENT("SYS_SET_AT_RST"),
    PRESENT("IWAERRTIMEOUT"),
    PRESENT("TIMEOUT"),
    {u"@PJL INFO CLOCKSETTING\r\n",
     {u"DATE_FORMAT=", u"TIME_FORMAT=", u"YEAR=", u"MON=", u"MDAY=", u"HOUR=", u"MIN=", u"SEC=", u"TZ_HOUR=",
      u"TZ_MIN="}},
    PRESENT("SYS_SET_PNL_SLT_TONE"),
    PRESENT("SYS_SET_PNL_ART_TONE"),
    PRESENT("SYS_SET_MCHN_RDY_TONE"),
    PRESENT("SYS_SET_OTHER_JOB_TONE"),
    PRESENT("SYS_SET_FAULT_TONE"),
    PRESENT("SYS_SET_ALT_TONE"),
    PRESENT("SYS_SET_OUT_PAPER_TONE"),
    PRESENT("SYS_SET_LOW_TONER_TONE"),
    PRESENT("SYS_SET_AT_CLR_ART_TONE"),
    PRESENT("IWAAUTOLOG"),
    PRESENT("IWADEFAULTPAPER"),
    PRESENT("TWOSIDEDREPORT"),
    PRESENT("IWAIDPRINT"),
    PRESENT("IWATEXTPRINT"),
    PRESENT("IWALENGTHUNIT"),
    PRESENT("IWACBANNER"),
    PRESENT("IWABANNERTRAY"),
    PRESENT("IWAMEMFSSW"),
    PRESENT("IWAMEMFS_SIZE"),
    PRESENT("IWASPSE"),
    PRESENT("IWALETTERHEADDM"),
    PRESENT("A4LTOVERWRITE"),
    PRESENT("IWADISPLAYWARNING"),
    PRESENT("USEANOTHERTRAY"),
    {u"@PJL INFO IWADEFAULTCOUNTRY\r\n", {u"@PJL INFO IWADEFAULTCOUNTRY\r\n"}},
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    {u"@PJL INFO IWAOPTIONS\r\n", {u"@PJL INFO IWAOPTIONS\r\n"}},
};

#undef PRESENT
#undef DINQ

// This is the power-off row's write condition. It defers entirely to PowerOffWritable and ignores
// the user's inputs.
bool UnitedKingdomOnly(const PrinterFacts& facts, const SettingInputs&) {
    return PowerOffWritable(facts);
}

// The minutes go only while the mode the user has chosen is not "OFF".
bool PowerOffMinutesApply(const PrinterFacts& facts, const SettingInputs& inputs) {
    // Reads the mode the control holds now, not the stored one, so changing the mode and the
    // minutes in the same write is judged on the new mode.
    return PowerOffWritable(facts) && PowerOffMinutesInUse(inputs.Current(u"IWAOFFMODESW"));
}

// Written only when the options say duplex is fitted; options not read yet write nothing.
bool DuplexWritten(const PrinterFacts& facts, const SettingInputs&) {
    return DuplexFitted(facts);
}

// For the power-off row, older firmware uses OnOffValues with default ON instead of
// AutoOnOffValues with default AUTO.
bool OlderFirmware(const PrinterFacts& facts) {
    return !facts.firmwareNew;
}

// The banner tray row switches to BannerTrayNoTray2Values when Tray2Shown is false. Its default
// stays TRAY1 either way.
bool NoTray2(const PrinterFacts& facts) {
    return !Tray2Shown(facts);
}

// SourceQuery turns this into "@PJL INFO CLOCKSETTING\r\n", which is the CLOCKSETTING query in
// kQueries.
constexpr QStringView Clock = u"CLOCKSETTING";

// Sets only the common fields. Condition, flags, section and alternative choices keep SettingRow's
// defaults, so such a row is always written and is read by DINQUIRE.
SettingRow Default(QStringView name, SettingKind kind, int control, QStringView value, QStringView format) {
    SettingRow row;
    row.name = name;
    row.kind = kind;
    row.controlId = control;
    row.defaultValue = value;
    row.format = format;
    return row;
}

SettingRow Choice(QStringView name, int control, ValueTable choices, QStringView value, QStringView format) {
    SettingRow row = Default(name, SettingKind::Choice, control, value, format);
    row.choices = choices;
    return row;
}

SettingRow Number(QStringView name, int control, NumberRange range, QStringView value, QStringView format) {
    SettingRow row = Default(name, SettingKind::Number, control, value, format);
    row.range = range;
    return row;
}

// A Read row has no control, default or format, so BuildRowCommand never writes it. With no
// section it is read by "@PJL DINQUIRE NAME".
SettingRow Read(QStringView name, QStringView section = {}) {
    SettingRow row = Default(name, SettingKind::Read, 0, {}, {});
    row.section = section;
    return row;
}

// A Composite row has no format; BuildWriteJob hands it to BuildComposite instead.
SettingRow Composite(QStringView name, int control) {
    return Default(name, SettingKind::Composite, control, {}, {});
}

// The time zone row must come before ClockRow, because the clock parts TimeZoneLine marks are sent
// by ClockLine later in the same job.
std::vector<SettingRow> MakeRows() {
    std::vector<SettingRow> rows;
    // The range {1, 30} offers "1" through "30" with no "0" entry. A stored value outside it is
    // shown as "10".
    rows.push_back(
        Number(u"POWERSAVETIME", Control::Sleep, {1, 30}, u"10", u"@PJL DEFAULT POWERSAVETIME=%s\r\n"));
    rows.push_back(Number(u"IWADEEPSLEEPTIME", Control::DeepSleep, {1, 30}, u"20",
                          u"@PJL DEFAULT IWADEEPSLEEPTIME=%s\r\n"));
    SettingRow powerOff = Choice(u"IWAOFFMODESW", Control::PowerOffMode, AutoOnOffValues, u"AUTO",
                                 u"@PJL DEFAULT IWAOFFMODESW=%s\r\n");
    powerOff.condition = UnitedKingdomOnly;
    // On newer firmware a stored mode outside the row's choices counts as empty, and the written
    // flag alone does not resend it.
    powerOff.flags = RowFlag::NewFirmwareDifferenceOnly;
    powerOff.altChoices = OnOffValues;
    powerOff.altDefault = u"ON";
    powerOff.useAlt = OlderFirmware;
    rows.push_back(powerOff);
    // As a Text row, any value is accepted and compared exactly. It is written only when
    // PowerOffMinutesApply holds for the current mode.
    SettingRow minutes = Default(u"OFFMODETIME", SettingKind::Text, Control::PowerOffMinutes, u"180",
                                 u"@PJL DEFAULT OFFMODETIME=%s\r\n");
    minutes.condition = PowerOffMinutesApply;
    rows.push_back(minutes);
    rows.push_back(Choice(u"SYS_SET_AT_RST", Control::AutoReset, PanelTimeoutValues, u"T45SEC",
                          u"@PJL DEFAULT SYS_SET_AT_RST=%s\r\n"));
    // The range {3, 300, true} offers "0", then "3" through "300". A stored "2" fails IsRowValue,
    // so its control shows "60".
    rows.push_back(Number(u"IWAERRTIMEOUT", Control::FaultTimeout, {3, 300, true}, u"60",
                          u"@PJL DEFAULT IWAERRTIMEOUT=%s\r\n"));
    rows.push_back(
        Number(u"TIMEOUT", Control::JobTimeout, {5, 300, true}, u"30", u"@PJL DEFAULT TIMEOUT=%s\r\n"));
    // ShownKeyword and IsRowValue do not consult choices for a Composite row. They show any
    // non-empty stored text as it is, and "-5:00" otherwise.
    SettingRow zone = Composite(TimeZoneRow, Control::TimeZone);
    zone.choices = TimeZoneValues;
    zone.defaultValue = u"-5:00";
    rows.push_back(zone);
    // Read as the DATE_FORMAT= item of the CLOCKSETTING block, but written with its own
    // IWACLOCKSETTING line.
    SettingRow dateFormat = Choice(u"DATE_FORMAT", Control::DateFormat, DateFormatValues, u"YMD",
                                   u"@PJL IWACLOCKSETTING DATE_FORMAT=%s\r\n");
    dateFormat.section = Clock;
    rows.push_back(dateFormat);
    SettingRow timeFormat = Choice(u"TIME_FORMAT", Control::TimeFormat, TimeFormatValues, u"24H",
                                   u"@PJL IWACLOCKSETTING TIME_FORMAT=%s\r\n");
    timeFormat.section = Clock;
    rows.push_back(timeFormat);
    rows.push_back(Composite(ClockRow, 0)); // the date and time pickers: the page's own inputs
    // One entry per tone row: its PJL name, its default keyword and its command line.
    struct Tone {
        QStringView name;
        QStringView value;
        QStringView format;
    };
    static constexpr Tone tones[] = {
        {u"SYS_SET_PNL_SLT_TONE", u"OFF", u"@PJL DEFAULT SYS_SET_PNL_SLT_TONE=%s\r\n"},
        {u"SYS_SET_PNL_ART_TONE", u"OFF", u"@PJL DEFAULT SYS_SET_PNL_ART_TONE=%s\r\n"},
        {u"SYS_SET_MCHN_RDY_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_MCHN_RDY_TONE=%s\r\n"},
        {u"SYS_SET_OTHER_JOB_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_OTHER_JOB_TONE=%s\r\n"},
        {u"SYS_SET_FAULT_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_FAULT_TONE=%s\r\n"},
        {u"SYS_SET_ALT_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_ALT_TONE=%s\r\n"},
        {u"SYS_SET_OUT_PAPER_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_OUT_PAPER_TONE=%s\r\n"},
        {u"SYS_SET_LOW_TONER_TONE", u"NORMAL", u"@PJL DEFAULT SYS_SET_LOW_TONER_TONE=%s\r\n"},
        {u"SYS_SET_AT_CLR_ART_TONE", u"OFF", u"@PJL DEFAULT SYS_SET_AT_CLR_ART_TONE=%s\r\n"},
    };
    // Each tone takes the next control id after PanelTone in table order, so the nine tone
    // controls must have consecutive ids in this order.
    int toneControl = Control::PanelTone;
    for (const Tone& tone : tones)
        rows.push_back(Choice(tone.name, toneControl++, OnOffToneValues, tone.value, tone.format));
    rows.push_back(Choice(u"IWALENGTHUNIT", Control::LengthUnit, LengthUnitValues, u"MILLIMETER",
                          u"@PJL DEFAULT IWALENGTHUNIT=%s\r\n"));
    rows.push_back(Choice(u"IWADEFAULTPAPER", Control::DefaultPaper, DefaultPaperValues, u"A4",
                          u"@PJL DEFAULT IWADEFAULTPAPER=%s\r\n"));
    rows.push_back(Default(u"A4LTOVERWRITE", SettingKind::Switch, Control::A4LetterSwitch, u"OFF",
                           u"@PJL DEFAULT A4LTOVERWRITE=%s\r\n"));
    rows.push_back(Default(u"IWAAUTOLOG", SettingKind::Switch, Control::AutoLog, u"OFF",
                           u"@PJL DEFAULT IWAAUTOLOG=%s\r\n"));
    rows.push_back(Choice(u"TWOSIDEDREPORT", Control::TwoSidedReport, TwoSidedReportValues, u"OFF",
                          u"@PJL DEFAULT TWOSIDEDREPORT=%s\r\n"));
    rows.push_back(Choice(u"IWAIDPRINT", Control::IdPrint, IdPrintValues, u"IDPRNOFF",
                          u"@PJL DEFAULT IWAIDPRINT=%s\r\n"));
    rows.push_back(Default(u"IWATEXTPRINT", SettingKind::Switch, Control::TextPrint, u"ON",
                           u"@PJL DEFAULT IWATEXTPRINT=%s\r\n"));
    SettingRow banner = Choice(u"IWACBANNER", Control::BannerSheet, BannerSheetValues, u"OFF",
                               u"@PJL DEFAULT IWACBANNER=%s\r\n");
    banner.condition = DuplexWritten;
    rows.push_back(banner);
    // Written under the same duplex condition as the banner row. Printers without tray 2 get the
    // smaller choice table.
    SettingRow bannerTray = Choice(u"IWABANNERTRAY", Control::BannerTray, BannerTrayValues, u"TRAY1",
                                   u"@PJL DEFAULT IWABANNERTRAY=%s\r\n");
    bannerTray.condition = DuplexWritten;
    bannerTray.altChoices = BannerTrayNoTray2Values;
    bannerTray.altDefault = u"TRAY1";
    bannerTray.useAlt = NoTray2;
    rows.push_back(bannerTray);
    // The RAM disk control's choices and its default "50" are used for display only. What is
    // written is decided by RamDiskLines.
    SettingRow ramDisk = Composite(RamDiskRow, Control::RamDisk);
    ramDisk.choices = RamDiskSmallValues;
    ramDisk.defaultValue = u"50";
    rows.push_back(ramDisk);
    rows.push_back(Choice(u"IWASPSE", Control::SubstituteTray, SubstituteTrayValues, u"OFF",
                          u"@PJL DEFAULT IWASPSE=%s\r\n"));
    SettingRow letterhead = Choice(u"IWALETTERHEADDM", Control::LetterheadDuplex, EnableDisableValues, u"OFF",
                                   u"@PJL DEFAULT IWALETTERHEADDM=%s\r\n");
    letterhead.condition = DuplexWritten;
    rows.push_back(letterhead);
    rows.push_back(Default(u"IWADISPLAYWARNING", SettingKind::Switch, Control::LowTonerMessage, u"ON",
                           u"@PJL DEFAULT IWADISPLAYWARNING=%s\r\n"));
    rows.push_back(Default(u"USEANOTHERTRAY", SettingKind::Switch, Control::UseAnotherTray, u"OFF",
                           u"@PJL DEFAULT USEANOTHERTRAY=%s\r\n"));
    // Values the composite lines and the page's own rules take.
    rows.push_back(Read(u"TZ_HOUR", Clock));
    rows.push_back(Read(u"TZ_MIN", Clock));
    // These five states are the ones ClockLine and TimeZoneLine store and mark when they write the
    // clock.
    for (QStringView name : {u"YEAR", u"MON", u"MDAY", u"HOUR", u"MIN"}) {
        SettingRow part = Read(name, Clock);
        part.flags = RowFlag::NotVerified; // the printer's clock has moved on when it answers
        rows.push_back(part);
    }
    // The RAM disk switch and size are read by DINQUIRE and written only by RamDiskLines.
    // RAMDISKDEF comes from the IWADEVICE block and decides whether that rule writes anything.
    rows.push_back(Read(u"IWAMEMFSSW"));
    rows.push_back(Read(u"IWAMEMFS_SIZE"));
    rows.push_back(Read(u"RAMDISKDEF", u"IWADEVICE"));
    return rows;
}

// The clock parts one half of the clock line carries: each part the user changed is marked written, and the
// half goes when any of its parts is marked (a time-zone change marks them all).
bool TakeClockParts(std::initializer_list<QStringView> parts, const SettingInputs& inputs,
                    SettingValues& values) {
    bool any = false;
    for (QStringView part : parts) {
        // The state is reached by reference, so marking it here is what ClockLine and later reads
        // see.
        SettingState& state = values.State(part);
        const QString current = inputs.Current(part);
        // One empty part drops the whole half, even if earlier parts were already marked in this
        // call.
        if (current.isEmpty())
            return false;
        // For example, HOUR touched from "09" to "10" stores "10" and marks it. An untouched MIN
        // with no flag leaves MIN as it was.
        if (inputs.Touched(part) && current != state.remembered) {
            state.remembered = current;
            state.changed = true;
        }
        // Also counts flags set before the call, by TimeZoneLine or by a failed write.
        any = any || state.changed;
    }
    return any;
}

QString ClockLine(const SettingInputs& inputs, SettingValues& values) {
    const bool date = TakeClockParts({u"YEAR", u"MON", u"MDAY"}, inputs, values);
    const bool time = TakeClockParts({u"HOUR", u"MIN"}, inputs, values);
    if (!date && !time)
        return {};
    QString line = QStringLiteral("@PJL IWACLOCKSETTING");
    if (date) {
        line += QStringLiteral(" YEAR=%1 MON=%2 MDAY=%3")
                    .arg(inputs.Current(u"YEAR"), inputs.Current(u"MON"), inputs.Current(u"MDAY"));
        for (QStringView part : {u"YEAR", u"MON", u"MDAY"})
            values.State(part) = {inputs.Current(part), true};
    }
    if (time) {
        // Seconds are always sent as 00.
        line += QStringLiteral(" HOUR=%1 MIN=%2 SEC=00").arg(inputs.Current(u"HOUR"), inputs.Current(u"MIN"));
        for (QStringView part : {u"HOUR", u"MIN"})
            values.State(part) = {inputs.Current(part), true};
    }
    return line + QStringLiteral("\r\n");
}

QString TimeZoneLine(const SettingInputs& inputs, SettingValues& values) {
    const auto parts = TimeZoneParts(inputs.Current(TimeZoneRow));
    // No line when the keyword does not yield both an hour and a minute part.
    if (!parts)
        return {};
    const auto& [hour, minute] = *parts;
    SettingState& storedHour = values.State(u"TZ_HOUR");
    SettingState& storedMinute = values.State(u"TZ_MIN");
    const bool differs = hour.compare(storedHour.remembered, Qt::CaseInsensitive) != 0 ||
                         minute.compare(storedMinute.remembered, Qt::CaseInsensitive) != 0;
    // A write that failed sends the line again.
    const bool again = storedHour.changed || storedMinute.changed;
    // The line goes when the user edited the zone and it differs from both stored parts, or when a
    // failed write left either part marked.
    if (!(inputs.Touched(TimeZoneRow) && differs) && !again)
        return {};
    storedHour = {hour, true};
    // The unpadded minute is stored, so the next comparison uses the same form TimeZoneParts
    // returns.
    storedMinute = {minute, true};
    // The printer takes the new zone with the clock set again: the whole clock line follows.
    for (QStringView part : {u"YEAR", u"MON", u"MDAY", u"HOUR", u"MIN"})
        values.SetWritten(part, true);
    // The minute is padded to two digits: a minute part "0" is sent as TZ_MIN=00, while "30" is
    // sent unchanged.
    return QStringLiteral("@PJL IWACLOCKSETTING TZ_HOUR=%1 TZ_MIN=%2\r\n")
        .arg(hour, minute.rightJustified(2, u'0'));
}

QString RamDiskLines(const SettingInputs& inputs, const PrinterFacts& facts, SettingValues& values) {
    // Nothing is written unless RamDiskAvailable accepts the printer's facts and the RAMDISKDEF
    // value from the last read.
    if (!RamDiskAvailable(facts, values.Value(u"RAMDISKDEF")))
        return {};
    SettingState& onOff = values.State(u"IWAMEMFSSW");
    SettingState& size = values.State(u"IWAMEMFS_SIZE");
    QString lines;
    // An untouched control can still send lines a failed write left marked. Each goes through
    // FormatCommand, so an empty remembered value sends nothing.
    if (!inputs.Touched(RamDiskRow)) {
        // Untouched: only what a failed write left marked goes again.
        if (onOff.changed)
            lines += FormatCommand(u"@PJL DEFAULT IWAMEMFSSW=%s\r\n", onOff.remembered);
        if (size.changed)
            lines += FormatCommand(u"@PJL DEFAULT IWAMEMFS_SIZE=%s\r\n", size.remembered);
        return lines;
    }
    const QString chosen = inputs.Current(RamDiskRow);
    // An empty or unsafe choice sends nothing and changes no state.
    if (chosen.isEmpty() || !IsSafeCommandValue(chosen))
        return {};
    const bool wasOff = onOff.remembered.compare(u"OFF", Qt::CaseInsensitive) == 0; // empty counts as on
    if (chosen.compare(u"OFF", Qt::CaseInsensitive) == 0) {
        // Choosing OFF sends only the switch line, and only if the printer is not known to be off
        // or a previous OFF is pending. The size stays as it was.
        if (!wasOff || onOff.changed) {
            onOff = {QStringLiteral("OFF"), true};
            lines += QStringLiteral("@PJL DEFAULT IWAMEMFSSW=OFF\r\n");
        }
        return lines;
    }
    // Nothing to do when the disk is on with this size and neither line is pending.
    if (!wasOff && size.remembered == chosen && !size.changed && !onOff.changed)
        return {};
    // The switch line goes first, and only when the disk was off or the switch is pending. For
    // example, stored OFF and a choice of "100" send IWAMEMFSSW=ON, then IWAMEMFS_SIZE=100.
    if (wasOff || onOff.changed) {
        onOff = {QStringLiteral("ON"), true};
        lines += QStringLiteral("@PJL DEFAULT IWAMEMFSSW=ON\r\n");
    }
    size = {chosen, true};
    // The size has already passed IsSafeCommandValue, so it is filled in directly.
    lines += QStringLiteral("@PJL DEFAULT IWAMEMFS_SIZE=%1\r\n").arg(chosen);
    return lines;
}

} // namespace

const SettingsDeclaration& Declaration() {
    // Built once. The declaration's span refers to this static vector, which therefore lives as
    // long as the program.
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

std::optional<std::pair<QString, QString>> TimeZoneParts(const QString& keyword) {
    const auto hour = TimePartText(keyword, 5);
    const auto minute = TimePartText(keyword, 6);
    // Either part missing or empty gives nothing, which TimeZoneLine treats as no line to send.
    if (!hour || !minute || hour->isEmpty() || minute->isEmpty())
        return std::nullopt;
    return std::pair{*hour, *minute};
}

// Matches the CompositeRule signature, so it can be given to BuildWriteJob. It picks a rule by
// comparing the row's name. Any other Composite row yields an empty text.
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values) {
    if (row.name == TimeZoneRow)
        return TimeZoneLine(inputs, values);
    if (row.name == ClockRow)
        return ClockLine(inputs, values);
    if (row.name == RamDiskRow)
        return RamDiskLines(inputs, facts, values);
    return {};
}

bool JobAsksRestart(const QString& job) {
    // A case-sensitive substring search over the whole job. Any one of the three default lines is
    // enough to return true.
    for (QStringView key :
         {u"@PJL DEFAULT IWAAUTOLOG=", u"@PJL DEFAULT IWAMEMFSSW=", u"@PJL DEFAULT IWAMEMFS_SIZE="}) {
        if (job.contains(key))
            return true;
    }
    return false;
}

// The same table the RAM disk row carries as its choices.
ValueTable RamDiskChoices() {
    return RamDiskSmallValues;
}

} // namespace tavo::toolbox::system_settings
