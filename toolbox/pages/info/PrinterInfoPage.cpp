/*
 * Fills one report list with the printer's identity and capacity: service tag, codes, serial
 * number, type, memory, speeds and firmware versions. ReadReport sends the device, default-country
 * and options queries, and OnReply waits until IsReplyComplete says every query has been answered.
 * It then copies the device reply's fields into values_, keeps the default country and firmware
 * generation in the shared PrinterContext, and redraws. The service tag row is read from the
 * context rather than from values_, so the failure path clears both. blankIfEmpty_ picks whether
 * empty values show as "--" or as empty cells.
 */
#include "toolbox/pages/info/PrinterInfoPage.h"

#include "toolbox/pages/info/ReportPageCommon.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/page/PageSteps.h"
#include "toolbox/ui/values/QueryTable.h"

namespace tavo::toolbox {
namespace {

namespace Label {
inline constexpr int ServiceTag = 7029;
inline constexpr int ExpressCode = 7030;
inline constexpr int SerialNumber = 7031;
inline constexpr int PrinterType = 7032;
inline constexpr int AssetNumber = 7033;
inline constexpr int Memory = 7034;
inline constexpr int ProcessorSpeed = 7035;
inline constexpr int FirmwareVersion = 7036;
inline constexpr int McuVersion = 7038;
inline constexpr int ColorSpeed = 7039;
inline constexpr int MonoSpeed = 7040;
} // namespace Label

namespace Unit {
inline constexpr int MBytes = 7043;
inline constexpr int MHertz = 7044;
inline constexpr int PagesPerMinute = 7045;
} // namespace Unit

constexpr int EntryTitleTextId = 7006; // "Printer Information"
// Handed to FillReportList for the list's columns.
constexpr int ColumnDelta = -20;
constexpr int ListBottomMargin = 8;

constexpr QStringView CountryQuery = u"@PJL INFO IWADEFAULTCOUNTRY\r\n";

// The device query's names are the fields OnReply pulls out of its single reply item.
constexpr QueryRow kQueries[] = {
    {DeviceQuery,
     {u"SERVICETAG=", u"EXPCODE=", u"SERIALNUM=", u"PRINTERTYPE=", u"ASSETNUM=", u"TOTALMEMORY=",
      u"PROCESSER=", u"FWVER=", u"MCUVER=", u"COLORSPEED=", u"MONOSPEED="}},
    {CountryQuery, {CountryQuery}},
    {OptionsQuery, {OptionsQuery}},
};

constexpr ReportRow kRows[] = {
    {Label::ServiceTag, MissingValueTextId},     {Label::ExpressCode, MissingValueTextId},
    {Label::SerialNumber, MissingValueTextId},   {Label::PrinterType, MissingValueTextId},
    {Label::AssetNumber, MissingValueTextId},    {Label::Memory, MissingValueTextId},
    {Label::ProcessorSpeed, MissingValueTextId}, {Label::FirmwareVersion, MissingValueTextId},
    {Label::McuVersion, MissingValueTextId},     {Label::ColorSpeed, MissingValueTextId},
    {Label::MonoSpeed, MissingValueTextId},
};

const ui::DialogTemplate& PageTemplate() {
    static const ui::DialogTemplate page{
        PrinterInfoPage::TemplateId,
        270,
        150,
        0,
        {},
        9,
        {
            {PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1},
            {PrinterInfoPage::ListId, ui::ControlKind::ListView, 0, 0, 0, 265, 140, ui::Style::NoHeader},
        }};
    return page;
}

// Strips every trailing CR and LF, so "ABC\r\n" gives "ABC"; line ends inside the text stay.
QString WithoutLineEnds(QString text) {
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

PrinterInfoPage::PrinterInfoPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

// Only the results 0 and 2 of CompareDateCodes count as the newer generation. An empty version is
// never new, whatever the comparison returns.
bool PrinterInfoPage::IsNewFirmware(const QString& firmwareVersion) {
    const int order = CompareDateCodes(firmwareVersion, NewFirmwareDate);
    return !firmwareVersion.isEmpty() && (order == 0 || order == 2);
}

const ui::DialogTemplate* PrinterInfoPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void PrinterInfoPage::InitPage() {
    // A new window shows "--" until its first reply; the values kept from earlier reads show at once.
    blankIfEmpty_ = false;
    FillReportList(Controls(), ListId, kRows, -1, -1, ColumnDelta, Context()->resources.texts);
    if (QWidget* list = Controls().Find(ListId)) {
        list->setAccessibleName(ui::WithoutMnemonic(Text(EntryTitleTextId)));
        // Qt's bottom() is the last pixel row, hence the +1. A list at y 0 that is 140 high has
        // bottom 139, so the content ends at 148.
        Content()->resize(Content()->width(), list->geometry().bottom() + 1 + ListBottomMargin);
    }
    ShowValues();
    // The base runs last here, after the rows have been filled and the content resized.
    PageBase::InitPage();
}

void PrinterInfoPage::OnRead() {
    const int lists[] = {ListId};
    ReadReport(*this, kQueries, lists, [this] {
        // A failed read leaves nothing of an earlier one on the page.
        blankIfEmpty_ = false;
        // The service tag is cleared from the context as well, since ShowValues takes it from
        // there.
        values_ = {};
        Context()->serviceTag.clear();
        ShowValues();
    });
}

int PrinterInfoPage::OnReply(const PjlReplyItems& items, quint32) {
    // Unlike UnfinishedReply, this check only ever asks for more until every query has its reply.
    if (!IsReplyComplete(items, kQueries))
        return ReplyAnswer::ReadMore;
    PrinterContext& context = *Context();
    // This runs before ShowValues, so the context's service tag, options and country the rows
    // depend on are already current.
    KeepContextCurrent(*this, items);
    for (const PjlReplyItem& item : items) {
        const QStringView key{item.key};
        // Keys are compared with the query line without regard to case.
        if (key.compare(DeviceQuery, Qt::CaseInsensitive) == 0) {
            // ExtractValue takes the text after the name, up to the next CR LF.
            const auto value = [&item](QStringView name) { return ExtractValue(item.value, name, u"\r\n"); };
            values_.expressCode = value(u"EXPCODE=");
            values_.serialNumber = value(u"SERIALNUM=");
            // The printer type is stored as display text, so ShowValues needs no further lookup.
            values_.printerType = KeywordToText(PrinterTypeValues, value(u"PRINTERTYPE="), Values());
            values_.assetNumber = value(u"ASSETNUM=");
            values_.memory = value(u"TOTALMEMORY=");
            values_.processorSpeed = value(u"PROCESSER=");
            values_.firmwareVersion = value(u"FWVER=");
            values_.mcuVersion = value(u"MCUVER=");
            values_.colorSpeed = value(u"COLORSPEED=");
            values_.monoSpeed = value(u"MONOSPEED=");
        } else if (key.compare(CountryQuery, Qt::CaseInsensitive) == 0) {
            context.defaultCountry = item.value;
        }
    }
    // This is recomputed on every reply. If the device item was missing, the firmware version from
    // the previous read decides.
    context.firmwareNew = IsNewFirmware(values_.firmwareVersion);
    blankIfEmpty_ = true;
    ShowValues();
    return ReplyAnswer::Done;
}

void PrinterInfoPage::ShowValues() {
    if (!HasWindow())
        return;
    SetRow(Label::ServiceTag, WithoutLineEnds(Context()->serviceTag));
    SetRow(Label::ExpressCode, values_.expressCode);
    SetRow(Label::SerialNumber, values_.serialNumber);
    SetRow(Label::PrinterType, values_.printerType);
    SetRow(Label::AssetNumber, values_.assetNumber);
    SetRow(Label::Memory, values_.memory, Unit::MBytes);
    SetRow(Label::ProcessorSpeed, values_.processorSpeed, Unit::MHertz);
    SetRow(Label::FirmwareVersion, values_.firmwareVersion);
    SetRow(Label::McuVersion, values_.mcuVersion);
    SetRow(Label::ColorSpeed, values_.colorSpeed, Unit::PagesPerMinute);
    SetRow(Label::MonoSpeed, values_.monoSpeed, Unit::PagesPerMinute);
}

// With a unit, a value of "512" and Unit::MBytes give "512 " followed by the unit's text.
void PrinterInfoPage::SetRow(int labelTextId, const QString& value, int unitTextId) {
    // A unit goes with a value only: an empty value never shows a lone unit.
    const QString shown =
        unitTextId == 0 || value.isEmpty() ? value : QStringLiteral("%1 %2").arg(value, Text(unitTextId));
    SetReportValue(Controls(), ListId, labelTextId, shown, blankIfEmpty_, Context()->resources.texts);
}

} // namespace tavo::toolbox
