/*
 * Builds the read-only Menu Settings report page: seven headed lists covering system, date and
 * time, tones, paper density, registration, toner and altitude. OnRead sends the query table.
 * OnReply stores the answers in a keyword-to-value map and records the default country in the
 * shared context. ShowValues turns each stored value into display text through the value tables
 * and display rules. The layout is generated from the section table, and InitPage fills each list
 * with its label rows before any values arrive.
 */
#include "toolbox/pages/info/MenuSettingsReportPage.h"

#include "toolbox/pages/info/ReportPageCommon.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QLabel>

namespace tavo::toolbox {
namespace {

// The answers to these two queries are handled by exact query text in OnReply, not by keyword.
constexpr QStringView ClockQuery = u"@PJL INFO CLOCKSETTING\r\n";
constexpr QStringView CountryQuery = u"@PJL INFO IWADEFAULTCOUNTRY\r\n";

// Expands to a row whose query and the single entry of its second list are both the DINQUIRE line
// for the keyword. The u prefix on the first literal makes the whole concatenation a UTF-16
// literal.
#define TAVO_DINQUIRE(keyword)                                                                               \
    {                                                                                                        \
        u"@PJL DINQUIRE " keyword "\r\n", {                                                                  \
            u"@PJL DINQUIRE " keyword "\r\n"                                                                 \
        }                                                                                                    \
    }
// OnReply stores plain DINQUIRE rows by their keyword. It recognises the clock, country and device
// rows by their exact query text.
constexpr QueryRow kQueries[] = {
    TAVO_DINQUIRE("POWERSAVETIME"),
    TAVO_DINQUIRE("IWADEEPSLEEPTIME"),
    TAVO_DINQUIRE("SYS_SET_AT_RST"),
    TAVO_DINQUIRE("IWAERRTIMEOUT"),
    TAVO_DINQUIRE("TIMEOUT"),
    TAVO_DINQUIRE("IWALENGTHUNIT"),
    TAVO_DINQUIRE("IWADEFAULTPAPER"),
    TAVO_DINQUIRE("A4LTOVERWRITE"),
    TAVO_DINQUIRE("IWAAUTOLOG"),
    TAVO_DINQUIRE("TWOSIDEDREPORT"),
    TAVO_DINQUIRE("IWAIDPRINT"),
    TAVO_DINQUIRE("IWATEXTPRINT"),
    TAVO_DINQUIRE("IWACBANNER"),
    TAVO_DINQUIRE("IWABANNERTRAY"),
    TAVO_DINQUIRE("IWAMEMFSSW"),
    TAVO_DINQUIRE("IWAMEMFS_SIZE"),
    TAVO_DINQUIRE("IWASPSE"),
    TAVO_DINQUIRE("IWALETTERHEADDM"),
    TAVO_DINQUIRE("IWADISPLAYWARNING"),
    TAVO_DINQUIRE("USEANOTHERTRAY"),
    {ClockQuery,
     {u"DATE_FORMAT=", u"TIME_FORMAT=", u"YEAR=", u"MON=", u"MDAY=", u"HOUR=", u"MIN=", u"SEC=", u"TZ_HOUR=",
      u"TZ_MIN="}},
    TAVO_DINQUIRE("SYS_SET_PNL_SLT_TONE"),
    TAVO_DINQUIRE("SYS_SET_PNL_ART_TONE"),
    TAVO_DINQUIRE("SYS_SET_MCHN_RDY_TONE"),
    TAVO_DINQUIRE("SYS_SET_OTHER_JOB_TONE"),
    TAVO_DINQUIRE("SYS_SET_FAULT_TONE"),
    TAVO_DINQUIRE("SYS_SET_ALT_TONE"),
    TAVO_DINQUIRE("SYS_SET_OUT_PAPER_TONE"),
    TAVO_DINQUIRE("SYS_SET_LOW_TONER_TONE"),
    TAVO_DINQUIRE("SYS_SET_AT_CLR_ART_TONE"),
    TAVO_DINQUIRE("IWANMPAPER_DSTY"),
    TAVO_DINQUIRE("IWALBPAPER_DSTY"),
    TAVO_DINQUIRE("IWAAUTOREG"),
    TAVO_DINQUIRE("IWACUSTOMTONER"),
    TAVO_DINQUIRE("IWAALTITUDE"),
    TAVO_DINQUIRE("IWAOFFMODESW"),
    TAVO_DINQUIRE("OFFMODETIME"),
    {CountryQuery, {CountryQuery}},
    {DeviceQuery, {u"SERVICETAG="}},
    {OptionsQuery, {OptionsQuery}},
};
#undef TAVO_DINQUIRE

namespace Label {
// Labels of rows that RemoveRows may delete; ShowValues passes the same ids, so both refer to the
// same rows.
inline constexpr int PowerOff = 7102;
inline constexpr int RamDisk = 7072;
inline constexpr int TwoSidedReport = 7103;
inline constexpr int BannerPosition = 7092;
inline constexpr int BannerTray = 7093;
inline constexpr int Letterhead = 7104;
} // namespace Label

// Text ids for units and words joined to raw values.
constexpr int Minutes = 7105;
constexpr int Seconds = 7106;
constexpr int TimeoutOff = 7796;
constexpr int Am = 7822;
constexpr int Pm = 7823;

// Each row starts with the missing-value text until ShowValues sets it.
constexpr ReportRow Row(int label) {
    return {label, MissingValueTextId};
}
// Label ids in display order. ShowValues addresses SystemList rows by these same ids, so a label
// added here needs a matching SetRow call there.
constexpr ReportRow kSystemRows[] = {Row(7061), Row(7062), Row(7102), Row(7086), Row(7087),
                                     Row(7088), Row(7068), Row(7089), Row(7095), Row(7071),
                                     Row(7103), Row(7090), Row(7091), Row(7092), Row(7093),
                                     Row(7072), Row(7094), Row(7104), Row(7069), Row(7098)};
constexpr ReportRow kDateTimeRows[] = {Row(7063), Row(7064), Row(7065), Row(7066), Row(7067)};
// The same nine labels as kTones, in the same order; 7078 is in neither.
constexpr ReportRow kToneRows[] = {Row(7075), Row(7076), Row(7077), Row(7079), Row(7080),
                                   Row(7081), Row(7082), Row(7083), Row(7084)};
constexpr ReportRow kDensityRows[] = {Row(7735), Row(7733)};
constexpr ReportRow kRegistrationRows[] = {Row(7099)};
constexpr ReportRow kTonerRows[] = {Row(7100)};
constexpr ReportRow kAltitudeRows[] = {Row(7101)};

// A section pairs a heading control and its text id with a list control and the label rows that
// list holds.
struct Section {
    int heading;
    int headingText;
    int list;
    std::span<const ReportRow> rows;
};
// Drives the generated template, the ids handed to ReadReport and InitPage's filling; the list ids
// come from the page class.
const Section kSections[] = {
    {1600, 7054, MenuSettingsReportPage::SystemList, kSystemRows},
    {1601, 7055, MenuSettingsReportPage::DateTimeList, kDateTimeRows},
    {1602, 7056, MenuSettingsReportPage::ToneList, kToneRows},
    {1603, 7057, MenuSettingsReportPage::DensityList, kDensityRows},
    {1604, 7058, MenuSettingsReportPage::RegistrationList, kRegistrationRows},
    {1605, 7060, MenuSettingsReportPage::TonerList, kTonerRows},
    {1606, 7059, MenuSettingsReportPage::AltitudeList, kAltitudeRows},
};

struct Tone {
    int label;
    QStringView keyword;
};
// Tone label and the DINQUIRE keyword whose answer it shows.
constexpr Tone kTones[] = {
    {7075, u"SYS_SET_PNL_SLT_TONE"},   {7076, u"SYS_SET_PNL_ART_TONE"},   {7077, u"SYS_SET_MCHN_RDY_TONE"},
    {7079, u"SYS_SET_OTHER_JOB_TONE"}, {7080, u"SYS_SET_FAULT_TONE"},     {7081, u"SYS_SET_ALT_TONE"},
    {7082, u"SYS_SET_OUT_PAPER_TONE"}, {7083, u"SYS_SET_LOW_TONER_TONE"}, {7084, u"SYS_SET_AT_CLR_ART_TONE"},
};

// Fields cut out of the single clock answer, each stored in values_ under its own name so
// Value(u"YEAR") and the others find them.
constexpr QStringView kClockKeys[] = {u"TZ_HOUR", u"TZ_MIN", u"YEAR", u"MON",         u"MDAY",
                                      u"HOUR",    u"MIN",    u"SEC",  u"DATE_FORMAT", u"TIME_FORMAT"};

// Heading and list ids of every section, in table order.
std::vector<int> ControlIds() {
    std::vector<int> ids;
    for (const Section& section : kSections) {
        ids.push_back(section.heading);
        ids.push_back(section.list);
    }
    return ids;
}

const ui::DialogTemplate& PageTemplate() {
    // Built on first use as a function-local static and kept for the rest of the program.
    static const ui::DialogTemplate page = [] {
        ui::DialogTemplate dialog{MenuSettingsReportPage::TemplateId, 270, 500, 0, {}, 9, {}};
        // A 1x1 static at the origin for PageControl::FocusSink, added before any section.
        dialog.controls.push_back({PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1});
        int y = 0;
        for (const Section& section : kSections) {
            dialog.controls.push_back(
                {section.heading, ui::ControlKind::Static, 0, 0, y, 200, 10, ui::Style::Bold});
            dialog.controls.push_back(
                {section.list, ui::ControlKind::ListView, 0, 0, y + 12, 265, 20, ui::Style::NoHeader});
            // Each section takes 40 units: heading at y, list at y + 12 with height 20. The third
            // section's heading is at 80 and its list at 92.
            y += 40;
        }
        return dialog;
    }();
    return page;
}

} // namespace

MenuSettingsReportPage::MenuSettingsReportPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* MenuSettingsReportPage::FindTemplate(int templateId) const {
    // Only this page's own template id is known; any other id gives nullptr.
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void MenuSettingsReportPage::InitPage() {
    // Before any reply, empty values are not blanked, so rows keep their missing-value text;
    // OnReply turns this on once answers are stored.
    blankIfEmpty_ = false;
    const ui::TextSource& texts = Context()->resources.texts;
    std::vector<HeadingAndList> stack;
    for (const Section& section : kSections) {
        auto* heading = Controls().Get<QLabel>(section.heading);
        // A section whose heading or list control is absent is skipped and left out of the stack.
        if (heading == nullptr || Controls().Find(section.list) == nullptr)
            continue;
        heading->setText(Text(section.headingText));
        FillReportList(Controls(), section.list, section.rows, -1, -1, 0, texts);
        stack.push_back({section.heading, section.list});
    }
    // StackReportLists gets only the sections actually filled, in table order.
    StackReportLists(*this, stack);
    ShowValues();
    PageBase::InitPage();
}

void MenuSettingsReportPage::OnRead() {
    // When ReadReport calls back, stored values are dropped and blanking turned off before
    // redrawing, so rows show the missing-value text instead of earlier answers.
    ReadReport(*this, kQueries, ControlIds(), [this] {
        values_.clear();
        blankIfEmpty_ = false;
        ShowValues();
    });
}

int MenuSettingsReportPage::OnReply(const PjlReplyItems& items, quint32) {
    // A reply that UnfinishedReply does not accept yet returns its answer before anything is
    // stored.
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    // Values are rebuilt from this reply alone; a keyword absent from it reads as empty.
    values_.clear();
    ForEachAnsweredQuery(items, kQueries, [this](const QueryRow& row, const PjlReplyItem& item) {
        if (const QString keyword = DinquireKeyword(row.query); !keyword.isEmpty()) {
            // Example: the POWERSAVETIME row's answer is stored under "POWERSAVETIME".
            values_[keyword] = item.value;
        } else if (row.query == ClockQuery) {
            for (const QStringView key : kClockKeys)
                values_[key.toString()] = ExtractValue(item.value, key.toString() + u'=', u"\r\n");
        } else if (row.query == CountryQuery) {
            // The country goes to the shared context rather than values_, and Facts() reads it
            // from there.
            Context()->defaultCountry = item.value;
        } else if (row.query == DeviceQuery) {
            // Only RAMDISKDEF is kept from the device answer, for RamDiskText.
            values_[QStringLiteral("RAMDISKDEF")] = ExtractValue(item.value, u"RAMDISKDEF=", u"\r\n");
        }
    });
    // Runs after the loop, so the country is already in the context when KeepContextCurrent sees
    // the items.
    KeepContextCurrent(*this, items);
    // From now on an empty value means the printer gave none, so its row is blanked.
    blankIfEmpty_ = true;
    ShowValues();
    return ReplyAnswer::Done;
}

QString MenuSettingsReportPage::Value(QStringView keyword) const {
    const auto found = values_.find(keyword.toString());
    // A keyword never stored gives an empty QString, which the formatters below treat as no value.
    return found == values_.end() ? QString() : found->second;
}

QString MenuSettingsReportPage::TableText(ValueTable table, QStringView keyword) const {
    return KeywordToText(table, Value(keyword), Values());
}

void MenuSettingsReportPage::SetRow(int list, int labelTextId, const QString& value) {
    SetReportValue(Controls(), list, labelTextId, value, blankIfEmpty_, Context()->resources.texts);
}

void MenuSettingsReportPage::RemoveRows() {
    auto* list = Controls().Get<QTreeWidget>(SystemList);
    if (list == nullptr)
        return;
    // DuplexShown decides whether the duplex rows exist at all, while ShowValues uses DuplexFitted
    // to decide whether they get a value.
    const PrinterFacts facts = Facts();
    std::vector<int> removed;
    if (!DuplexShown(facts))
        removed = {Label::BannerPosition, Label::BannerTray, Label::Letterhead, Label::TwoSidedReport};
    if (!PowerOffShown(facts))
        removed.push_back(Label::PowerOff);
    for (const int label : removed) {
        const QString text = Text(label);
        // Walks from the bottom so deleting a row does not shift rows still to be checked; every
        // row with the label is removed.
        for (int row = list->topLevelItemCount() - 1; row >= 0; --row) {
            if (list->topLevelItem(row)->text(0).compare(text, Qt::CaseInsensitive) == 0)
                delete list->takeTopLevelItem(row);
        }
    }
}

PrinterFacts MenuSettingsReportPage::Facts() const {
    // Built from the context's options, the default country stored by OnReply and the firmware
    // flag.
    return {Context()->options, Context()->defaultCountry, Context()->firmwareNew};
}

// The rules the System Settings page shows the same values by (DisplayRules), so the two never disagree.
QString MenuSettingsReportPage::PowerOffText() const {
    const QString mode = Value(u"IWAOFFMODESW");
    const QString text = KeywordToText(AutoOnOffValues, PowerOffModeKeyword(Facts(), mode), Values());
    const QString minutes = Value(u"OFFMODETIME");
    // Example: mode text "On" with minutes "30" gives "On (30 <minutes text>)"; without minutes in
    // use or reported, the mode text alone.
    if (PowerOffMinutesInUse(mode) && !minutes.isEmpty())
        return QStringLiteral("%1 (%2 %3)").arg(text, minutes, Text(Minutes));
    return text;
}

QString MenuSettingsReportPage::RamDiskText() const {
    const std::optional<QString> keyword =
        ReportedRamDiskKeyword(Facts(), Value(u"RAMDISKDEF"), Value(u"IWAMEMFSSW"), Value(u"IWAMEMFS_SIZE"));
    // When the rules give no keyword, the row shows the missing-value text rather than staying
    // blank.
    return keyword ? KeywordToText(RamDiskValues, *keyword, Values()) : Text(MissingValueTextId);
}

QString MenuSettingsReportPage::DateText() const {
    // The date and time are assembled from the separate clock fields stored by OnReply.
    return ClockDateText(Value(u"YEAR"), Value(u"MON"), Value(u"MDAY"), Value(u"DATE_FORMAT"));
}

QString MenuSettingsReportPage::TimeText() const {
    return ClockTimeText(Value(u"HOUR"), Value(u"MIN"), Value(u"TIME_FORMAT"), Text(Am), Text(Pm));
}

QString MenuSettingsReportPage::TimeoutText(QStringView keyword) const {
    const QString value = Value(keyword);
    // "0" reads as the off text; "30" gives "30 <seconds text>", and an empty value stays empty.
    if (value == u"0")
        return Text(TimeoutOff);
    return value.isEmpty() ? value : QStringLiteral("%1 %2").arg(value, Text(Seconds));
}

void MenuSettingsReportPage::ShowValues() {
    // Without a window there are no lists to fill; the values stay stored for a later call.
    if (!HasWindow())
        return;
    // Rows that do not apply are removed first, so the SetRow calls for them find nothing to
    // change.
    RemoveRows();
    const bool duplex = DuplexFitted(Facts());
    const auto withUnit = [this](QStringView keyword, int unit) {
        const QString value = Value(keyword);
        return value.isEmpty() ? value : QStringLiteral("%1 %2").arg(value, Text(unit));
    };
    const auto onOff = [this](QStringView keyword) { return OnOffText(Value(keyword), Values()); };
    const auto duplexOnly = [&](ValueTable table, QStringView keyword) {
        // With no duplex fitted these rows get an empty value instead of a table lookup.
        return duplex ? TableText(table, keyword) : QString();
    };

    SetRow(SystemList, 7061, withUnit(u"POWERSAVETIME", Minutes));
    SetRow(SystemList, 7062, withUnit(u"IWADEEPSLEEPTIME", Minutes));
    SetRow(SystemList, Label::PowerOff, PowerOffText());
    SetRow(SystemList, 7086, TableText(PanelTimeoutValues, u"SYS_SET_AT_RST"));
    SetRow(SystemList, 7087, TimeoutText(u"IWAERRTIMEOUT"));
    SetRow(SystemList, 7088, TimeoutText(u"TIMEOUT"));
    SetRow(SystemList, 7068, TableText(LengthUnitValues, u"IWALENGTHUNIT"));
    SetRow(SystemList, 7089, TableText(DefaultPaperValues, u"IWADEFAULTPAPER"));
    SetRow(SystemList, 7095, onOff(u"A4LTOVERWRITE"));
    SetRow(SystemList, 7071, onOff(u"IWAAUTOLOG"));
    SetRow(SystemList, Label::TwoSidedReport, duplexOnly(TwoSidedReportValues, u"TWOSIDEDREPORT"));
    SetRow(SystemList, 7090, TableText(IdPrintValues, u"IWAIDPRINT"));
    SetRow(SystemList, 7091, onOff(u"IWATEXTPRINT"));
    SetRow(SystemList, Label::BannerPosition, duplexOnly(BannerSheetValues, u"IWACBANNER"));
    SetRow(SystemList, Label::BannerTray, duplexOnly(BannerTrayValues, u"IWABANNERTRAY"));
    SetRow(SystemList, Label::RamDisk, RamDiskText());
    SetRow(SystemList, 7094, TableText(SubstituteTrayValues, u"IWASPSE"));
    SetRow(SystemList, Label::Letterhead, duplexOnly(EnableDisableValues, u"IWALETTERHEADDM"));
    SetRow(SystemList, 7069, onOff(u"IWADISPLAYWARNING"));
    SetRow(SystemList, 7098, onOff(u"USEANOTHERTRAY"));

    const QString zone = TimeZoneKeyword(Value(u"TZ_HOUR"), Value(u"TZ_MIN"));
    // An empty zone keyword gives an empty value instead of a table lookup.
    SetRow(DateTimeList, 7063, zone.isEmpty() ? QString() : KeywordToText(TimeZoneValues, zone, Values()));
    SetRow(DateTimeList, 7064, DateText());
    SetRow(DateTimeList, 7065, TimeText());
    SetRow(DateTimeList, 7066, TableText(DateFormatValues, u"DATE_FORMAT"));
    SetRow(DateTimeList, 7067, TableText(TimeFormatValues, u"TIME_FORMAT"));

    // One row per kTones entry, each mapped through the on/off tone table.
    for (const Tone& tone : kTones)
        SetRow(ToneList, tone.label, TableText(OnOffToneValues, tone.keyword));
    SetRow(DensityList, 7735, TableText(PaperDensityValues, u"IWANMPAPER_DSTY"));
    SetRow(DensityList, 7733, TableText(PaperDensityValues, u"IWALBPAPER_DSTY"));
    SetRow(RegistrationList, 7099, onOff(u"IWAAUTOREG"));
    SetRow(TonerList, 7100, onOff(u"IWACUSTOMTONER"));
    SetRow(AltitudeList, 7101, TableText(AltitudeValues, u"IWAALTITUDE"));
}

} // namespace tavo::toolbox
