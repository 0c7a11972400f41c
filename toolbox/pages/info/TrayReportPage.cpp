/*
 * Builds the "Tray Settings" report from a fixed dialog template holding two list views, one for
 * the feeder and tray rows and one for the priority row. OnRead sends kQueries through ReadReport.
 * OnReply stores each DINQUIRE answer in values_ under its keyword, and splits the INFO priority
 * reply into PRIORITY1 to PRIORITY3. ShowValues then turns values_ and the context's options into
 * row texts through SetRow and SetMissing. blankIfEmpty_ stays false until a full reply has been
 * stored, and SetRow passes it on with every value.
 */
#include "toolbox/pages/info/TrayReportPage.h"

#include "toolbox/pages/info/ReportPageCommon.h"
#include "toolbox/pages/settings/CustomSize.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QLabel>

namespace tavo::toolbox {
namespace {

// Kept as a named constant because OnReply compares row.query with it. That priority branch is
// reached only when DinquireKeyword gives an empty keyword for the row.
constexpr QStringView PriorityQuery = u"@PJL INFO IWATRAYPRIORITY\r\n";

// All the page's queries, sent together. OnReply looks answers up by keyword rather than by
// position. IWALENGTHUNIT is asked for so that CustomLength can choose between inches and
// millimetres.
constexpr QueryRow kQueries[] = {
    {u"@PJL DINQUIRE IWAMODE_MPFPOP\r\n", {u"@PJL DINQUIRE IWAMODE_MPFPOP\r\n"}},
    {u"@PJL DINQUIRE IWAMODE_MPFFEED\r\n", {u"@PJL DINQUIRE IWAMODE_MPFFEED\r\n"}},
    {u"@PJL DINQUIRE INSMHSIZE\r\n", {u"@PJL DINQUIRE INSMHSIZE\r\n"}},
    {u"@PJL DINQUIRE IWAINMPTRAYDIRECTION\r\n", {u"@PJL DINQUIRE IWAINMPTRAYDIRECTION\r\n"}},
    {u"@PJL DINQUIRE IWAINMPTRAYSIZE_HEIGHT\r\n", {u"@PJL DINQUIRE IWAINMPTRAYSIZE_HEIGHT\r\n"}},
    {u"@PJL DINQUIRE IWAINMPTRAYSIZE_WIDTH\r\n", {u"@PJL DINQUIRE IWAINMPTRAYSIZE_WIDTH\r\n"}},
    {u"@PJL DINQUIRE IWAINMPTRAYMEDIA\r\n", {u"@PJL DINQUIRE IWAINMPTRAYMEDIA\r\n"}},
    {u"@PJL DINQUIRE IWATRAY1POP\r\n", {u"@PJL DINQUIRE IWATRAY1POP\r\n"}},
    {u"@PJL DINQUIRE INTRAY1SIZE\r\n", {u"@PJL DINQUIRE INTRAY1SIZE\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY1DIRECTION\r\n", {u"@PJL DINQUIRE IWAINTRAY1DIRECTION\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY1SIZE_HEIGHT\r\n", {u"@PJL DINQUIRE IWAINTRAY1SIZE_HEIGHT\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY1SIZE_WIDTH\r\n", {u"@PJL DINQUIRE IWAINTRAY1SIZE_WIDTH\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY1MEDIA\r\n", {u"@PJL DINQUIRE IWAINTRAY1MEDIA\r\n"}},
    {u"@PJL DINQUIRE IWATRAY2POP\r\n", {u"@PJL DINQUIRE IWATRAY2POP\r\n"}},
    {u"@PJL DINQUIRE INTRAY2SIZE\r\n", {u"@PJL DINQUIRE INTRAY2SIZE\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY2DIRECTION\r\n", {u"@PJL DINQUIRE IWAINTRAY2DIRECTION\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY2SIZE_HEIGHT\r\n", {u"@PJL DINQUIRE IWAINTRAY2SIZE_HEIGHT\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY2SIZE_WIDTH\r\n", {u"@PJL DINQUIRE IWAINTRAY2SIZE_WIDTH\r\n"}},
    {u"@PJL DINQUIRE IWAINTRAY2MEDIA\r\n", {u"@PJL DINQUIRE IWAINTRAY2MEDIA\r\n"}},
    {PriorityQuery, {PriorityQuery}},
    {u"@PJL DINQUIRE IWALENGTHUNIT\r\n", {u"@PJL DINQUIRE IWALENGTHUNIT\r\n"}},
    {DeviceQuery, {u"SERVICETAG="}},
    {OptionsQuery, {OptionsQuery}},
};

namespace Label {
// Text ids of the row labels. SetRow and SetMissing pass the same id that kTrayRows or
// kPriorityRows used to fill the list, so each id here must also appear in one of those tables.
inline constexpr int MpfMode = 7154;
inline constexpr int MpfPopup = 7155;
inline constexpr int MpfSize = 7137;
inline constexpr int MpfY = 7138;
inline constexpr int MpfX = 7139;
inline constexpr int MpfType = 7140;
inline constexpr int Tray1Popup = 7156;
inline constexpr int Tray1Size = 7143;
inline constexpr int Tray1Y = 7144;
inline constexpr int Tray1X = 7145;
inline constexpr int Tray1Type = 7146;
inline constexpr int Tray2Popup = 7157;
inline constexpr int Tray2Size = 7148;
inline constexpr int Tray2Y = 7149;
inline constexpr int Tray2X = 7150;
inline constexpr int Tray2Type = 7151;
inline constexpr int Priority = 7153;
} // namespace Label

// The tray list rows in display order, each paired with MissingValueTextId: the feeder's six rows,
// then five for tray 1 and five for tray 2.
constexpr ReportRow kTrayRows[] = {
    {Label::MpfMode, MissingValueTextId},    {Label::MpfPopup, MissingValueTextId},
    {Label::MpfSize, MissingValueTextId},    {Label::MpfY, MissingValueTextId},
    {Label::MpfX, MissingValueTextId},       {Label::MpfType, MissingValueTextId},
    {Label::Tray1Popup, MissingValueTextId}, {Label::Tray1Size, MissingValueTextId},
    {Label::Tray1Y, MissingValueTextId},     {Label::Tray1X, MissingValueTextId},
    {Label::Tray1Type, MissingValueTextId},  {Label::Tray2Popup, MissingValueTextId},
    {Label::Tray2Size, MissingValueTextId},  {Label::Tray2Y, MissingValueTextId},
    {Label::Tray2X, MissingValueTextId},     {Label::Tray2Type, MissingValueTextId},
};
constexpr ReportRow kPriorityRows[] = {{Label::Priority, MissingValueTextId}};

constexpr ControlTextRow kControlTexts[] = {
    {TrayReportPage::TrayHeading, 7135},
    {TrayReportPage::TrayList, -1},
    {TrayReportPage::PriorityHeading, 7136},
    {TrayReportPage::PriorityList, -1},
};
constexpr int kControls[] = {TrayReportPage::TrayHeading, TrayReportPage::TrayList,
                             TrayReportPage::PriorityHeading, TrayReportPage::PriorityList};

constexpr int ColumnDelta = -20;
// Heading and list pairs in top-to-bottom order, for StackReportLists in InitPage.
constexpr HeadingAndList kSections[] = {{TrayReportPage::TrayHeading, TrayReportPage::TrayList},
                                        {TrayReportPage::PriorityHeading, TrayReportPage::PriorityList}};
// Passed to LengthFromPrinter according to the IWALENGTHUNIT answer: InchMode for "INCH",
// MillimetreMode for "MILLIMETER".
constexpr int MillimetreMode = 3;
constexpr int InchMode = 2;

const ui::DialogTemplate& PageTemplate() {
    using ui::ControlKind;
    // Built once on first use so FindTemplate can hand out a stable pointer. Fields after the kind
    // read text id, x, y, width and height. The tray list spans y 12 to 192 and the priority
    // heading starts at 200; these are only starting positions, since InitPage runs
    // StackReportLists afterwards.
    static const ui::DialogTemplate page{
        TrayReportPage::TemplateId,
        270,
        230,
        0,
        {},
        9,
        {
            {PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1},
            {TrayReportPage::TrayHeading, ControlKind::Static, 0, 0, 0, 200, 10, ui::Style::Bold},
            {TrayReportPage::TrayList, ControlKind::ListView, 0, 0, 12, 265, 180, ui::Style::NoHeader},
            {TrayReportPage::PriorityHeading, ControlKind::Static, 0, 0, 200, 200, 10, ui::Style::Bold},
            {TrayReportPage::PriorityList, ControlKind::ListView, 0, 0, 212, 265, 14, ui::Style::NoHeader},
        }};
    return page;
}

} // namespace

TrayReportPage::TrayReportPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* TrayReportPage::FindTemplate(int templateId) const {
    // Only this page's own template id gets a template; any other id gets nullptr.
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void TrayReportPage::InitPage() {
    // The steps run in this order: blankIfEmpty_ is false for the first ShowValues; the lists are
    // filled before anything writes into their rows; the lists are stacked; and the base InitPage
    // comes last.
    blankIfEmpty_ = false;
    SetControlTexts(kControlTexts);
    const ui::TextSource& texts = Context()->resources.texts;
    FillReportList(Controls(), TrayList, kTrayRows, -1, -1, ColumnDelta, texts);
    FillReportList(Controls(), PriorityList, kPriorityRows, -1, -1, ColumnDelta, texts);
    StackReportLists(*this, kSections);
    ShowValues();
    PageBase::InitPage();
}

void TrayReportPage::OnRead() {
    // The callback empties values_ and resets blankIfEmpty_, so ShowValues then draws every row
    // from empty values, as it does at init.
    ReadReport(*this, kQueries, kControls, [this] {
        values_.clear();
        blankIfEmpty_ = false;
        ShowValues();
    });
}

int TrayReportPage::OnReply(const PjlReplyItems& items, quint32) {
    // When UnfinishedReply yields an answer, that answer is returned as is and values_ keeps
    // whatever it held.
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    // Cleared first so a keyword answered by an earlier reply but missing from this one does not
    // keep its old value.
    values_.clear();
    ForEachAnsweredQuery(items, kQueries, [this](const QueryRow& row, const PjlReplyItem& item) {
        if (const QString keyword = DinquireKeyword(row.query); !keyword.isEmpty()) {
            values_[keyword] = item.value;
        } else if (row.query == PriorityQuery) {
            // Each key is searched for with "=" after it and read up to CRLF. For example, an item
            // holding "PRIORITY2=abc\r\n" sets values_["PRIORITY2"] to "abc".
            for (const QStringView key : {u"PRIORITY1", u"PRIORITY2", u"PRIORITY3"})
                values_[key.toString()] = ExtractValue(item.value, key.toString() + u'=', u"\r\n");
        }
    });
    KeepContextCurrent(*this, items);
    // From here on SetRow passes true, so rows drawn from this reply differ from the ones drawn
    // before any reply.
    blankIfEmpty_ = true;
    ShowValues();
    return ReplyAnswer::Done;
}

// A keyword never answered gives an empty QString, so CustomLength's isEmpty checks treat a
// missing answer and an empty answer alike.
QString TrayReportPage::Value(QStringView keyword) const {
    const auto found = values_.find(keyword.toString());
    return found == values_.end() ? QString() : found->second;
}

void TrayReportPage::SetRow(int list, int labelTextId, const QString& value) {
    // Uses the page's current blankIfEmpty_, unlike SetMissing, which always passes the
    // missing-value text with true.
    SetReportValue(Controls(), list, labelTextId, value, blankIfEmpty_, Context()->resources.texts);
}

void TrayReportPage::SetMissing(int list, int labelTextId) {
    SetReportValue(Controls(), list, labelTextId, Text(MissingValueTextId), true, Context()->resources.texts);
}

// Gives a length text only when three conditions hold: the unit is INCH or MILLIMETER (compared
// without regard to case), the length is answered, and the size keyword reads UNIVERSAL. Any other
// case gives the missing-value text. For inches, the limits are tenths divided by 10, so a
// minTenthInch of 30 becomes 3.0.
QString TrayReportPage::CustomLength(QStringView sizeKeyword, QStringView lengthKeyword, Range range) const {
    const QString unit = Value(u"IWALENGTHUNIT");
    const bool inches = unit.compare(u"INCH", Qt::CaseInsensitive) == 0;
    const bool millimetres = unit.compare(u"MILLIMETER", Qt::CaseInsensitive) == 0;
    const QString length = Value(lengthKeyword);
    if ((!inches && !millimetres) || length.isEmpty() ||
        Value(sizeKeyword).compare(u"UNIVERSAL", Qt::CaseInsensitive) != 0)
        return Text(MissingValueTextId);
    // The ranges the Tray Settings page offers, so the report clamps as the settings page shows.
    static constexpr const CustomSizeRange* ranges[] = {&MpfHeightRange, &MpfWidthRange, &TrayHeightRange,
                                                        &TrayWidthRange};
    // The array is indexed by the Range value (MpfY 0, MpfX 1, TrayY 2, TrayX 3), so its order
    // must follow the enum.
    const CustomSizeRange& limit = *ranges[static_cast<int>(range)];
    const QString shown =
        inches ? LengthFromPrinter(length, InchMode, limit.minTenthInch / 10.0, limit.maxTenthInch / 10.0, 1)
               : LengthFromPrinter(length, MillimetreMode, limit.minMm, limit.maxMm, 1);
    // An unreadable length shows "--", never a unit alone.
    if (shown.isEmpty())
        return Text(MissingValueTextId);
    // For example, a shown value of "8.5" becomes "8.5" followed by a space and the unit's text
    // from LengthUnitValues.
    return QStringLiteral("%1 %2").arg(shown, KeywordToText(LengthUnitValues, unit, Values()));
}

void TrayReportPage::ShowValues() {
    // Returns early when there is no window yet, so InitPage, OnRead and OnReply may all call it
    // at any time.
    if (!HasWindow())
        return;
    const ValueTexts texts = Values();
    const QString& options = Context()->options;
    // QString::contains is case-sensitive here, so only an uppercase "TRAY2" in the options shows
    // the tray 2 rows.
    const bool tray2 = !options.isEmpty() && options.contains(u"TRAY2");

    // The mode row is always filled. The five detail rows that follow depend on the same
    // IWAMODE_MPFFEED answer.
    SetRow(TrayList, Label::MpfMode, KeywordToText(TrayModeValues, Value(u"IWAMODE_MPFFEED"), texts));
    // In driver mode ("ON") the printer takes the MPF's settings from each job.
    if (Value(u"IWAMODE_MPFFEED").compare(u"OFF", Qt::CaseInsensitive) == 0) {
        SetRow(TrayList, Label::MpfPopup, OnOffText(Value(u"IWAMODE_MPFPOP"), texts));
        SetRow(TrayList, Label::MpfSize, KeywordToText(AutoPaperSizeValues, Value(u"INSMHSIZE"), texts));
        SetRow(TrayList, Label::MpfY, CustomLength(u"INSMHSIZE", u"IWAINMPTRAYSIZE_HEIGHT", Range::MpfY));
        SetRow(TrayList, Label::MpfX, CustomLength(u"INSMHSIZE", u"IWAINMPTRAYSIZE_WIDTH", Range::MpfX));
        SetRow(TrayList, Label::MpfType, KeywordToText(PaperTypeValues, Value(u"IWAINMPTRAYMEDIA"), texts));
    } else {
        // Reached for "ON", for any other answer and for no answer at all, so an unread mode also
        // shows the missing-value text.
        for (const int label : {Label::MpfPopup, Label::MpfSize, Label::MpfY, Label::MpfX, Label::MpfType})
            SetMissing(TrayList, label);
    }

    // Tray 1 rows are filled whatever the options hold.
    SetRow(TrayList, Label::Tray1Popup, OnOffText(Value(u"IWATRAY1POP"), texts));
    SetRow(TrayList, Label::Tray1Size, KeywordToText(AutoPaperSizeValues, Value(u"INTRAY1SIZE"), texts));
    SetRow(TrayList, Label::Tray1Y, CustomLength(u"INTRAY1SIZE", u"IWAINTRAY1SIZE_HEIGHT", Range::TrayY));
    SetRow(TrayList, Label::Tray1X, CustomLength(u"INTRAY1SIZE", u"IWAINTRAY1SIZE_WIDTH", Range::TrayX));
    // Both trays read their media through TrayPaperTypeValues, whereas the feeder uses
    // PaperTypeValues.
    SetRow(TrayList, Label::Tray1Type, KeywordToText(TrayPaperTypeValues, Value(u"IWAINTRAY1MEDIA"), texts));

    if (tray2) {
        SetRow(TrayList, Label::Tray2Popup, OnOffText(Value(u"IWATRAY2POP"), texts));
        SetRow(TrayList, Label::Tray2Size, KeywordToText(AutoPaperSizeValues, Value(u"INTRAY2SIZE"), texts));
        SetRow(TrayList, Label::Tray2Y, CustomLength(u"INTRAY2SIZE", u"IWAINTRAY2SIZE_HEIGHT", Range::TrayY));
        SetRow(TrayList, Label::Tray2X, CustomLength(u"INTRAY2SIZE", u"IWAINTRAY2SIZE_WIDTH", Range::TrayX));
        SetRow(TrayList, Label::Tray2Type,
               KeywordToText(TrayPaperTypeValues, Value(u"IWAINTRAY2MEDIA"), texts));
    } else {
        // Also the custom size rows: a tray 2 shown by an earlier read must not linger.
        for (const int label :
             {Label::Tray2Popup, Label::Tray2Size, Label::Tray2Y, Label::Tray2X, Label::Tray2Type})
            SetMissing(TrayList, label);
    }

    // With tray 2, the three answers are joined into one keyword string, for example "PRIORITY1=a
    // PRIORITY2=b PRIORITY3=c PRIORITY4=TRAYNOASSIGN", and looked up in TrayPriorityValues.
    QString priority;
    if (tray2) {
        priority =
            KeywordToText(TrayPriorityValues,
                          QStringLiteral("PRIORITY1=%1 PRIORITY2=%2 PRIORITY3=%3 PRIORITY4=TRAYNOASSIGN")
                              .arg(Value(u"PRIORITY1"), Value(u"PRIORITY2"), Value(u"PRIORITY3")),
                          texts);
    } else if (!options.isEmpty()) {
        // Without tray 2, only two answers are used, PRIORITY3 is fixed to TRAYNOASSIGN, and the
        // lookup goes to TrayPriorityNoTray2Values.
        priority = KeywordToText(TrayPriorityNoTray2Values,
                                 QStringLiteral("PRIORITY1=%1 PRIORITY2=%2 PRIORITY3=TRAYNOASSIGN")
                                     .arg(Value(u"PRIORITY1"), Value(u"PRIORITY2")),
                                 texts);
    }
    // When the options are empty, priority stays empty and goes through SetRow like any other
    // empty value.
    SetRow(PriorityList, Label::Priority, priority);
}

} // namespace tavo::toolbox
