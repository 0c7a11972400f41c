/*
 * Shows the printer's operator-panel language as the single row of a report list. Each time the
 * page is shown, ReadReport sends the language, device and options queries. OnReply waits until
 * every query has been answered, keeps the LANG value in language_, brings the shared context up
 * to date and redraws the row. A failed read clears the kept value, so the row goes back to its
 * missing-value text. ShowValues does nothing until the window exists, which is why InitPage calls
 * it again to show whatever an earlier read left.
 */
#include "toolbox/pages/info/PanelLanguageReportPage.h"

#include "toolbox/pages/info/ReportPageCommon.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/values/QueryTable.h"

namespace tavo::toolbox {
namespace {

// The whole query line also serves as the key of its reply item, both in kQueries and in
// FindReplyItem.
constexpr QStringView LanguageQuery = u"@PJL DINQUIRE LANG\r\n";
constexpr int LanguageLabel = 7013; // "Panel Language"
constexpr int BottomMargin = 28;

// Only the LANG reply feeds the row; the device and options replies only keep the shared context
// current.
constexpr QueryRow kQueries[] = {
    {LanguageQuery, {LanguageQuery}},
    {DeviceQuery, {u"SERVICETAG="}},
    {OptionsQuery, {OptionsQuery}},
};
constexpr ReportRow kRows[] = {{LanguageLabel, MissingValueTextId}};
// The controls ReadReport greys while a read is under way or after it fails.
constexpr int kControls[] = {PanelLanguageReportPage::ListId};

const ui::DialogTemplate& PageTemplate() {
    static const ui::DialogTemplate page{PanelLanguageReportPage::TemplateId,
                                         270,
                                         40,
                                         0,
                                         {},
                                         9,
                                         {
                                             {PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1},
                                             {PanelLanguageReportPage::ListId, ui::ControlKind::ListView, 0,
                                              0, 0, 265, 20, ui::Style::NoHeader},
                                         }};
    return page;
}

} // namespace

PanelLanguageReportPage::PanelLanguageReportPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* PanelLanguageReportPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void PanelLanguageReportPage::InitPage() {
    // The base first: the page scrolls over the template's height, not the list's.
    PageBase::InitPage();
    blankIfEmpty_ = false;
    // A new window starts by showing the missing-value text; the reply that follows switches to
    // empty cells.
    FillReportList(Controls(), ListId, kRows, -1, -1, 0, Context()->resources.texts);
    if (QWidget* list = Controls().Find(ListId)) {
        list->setAccessibleName(ui::WithoutMnemonic(Text(LanguageLabel)));
        // The content ends 28 pixels below the list's height, so the page scrolls over no more
        // than the list needs.
        Content()->resize(Content()->width(), list->height() + BottomMargin);
    }
    ShowValues();
}

void PanelLanguageReportPage::OnRead() {
    // The callback runs when the read fails; without it, the language from an earlier read would
    // stay on the page.
    ReadReport(*this, kQueries, kControls, [this] {
        language_.clear();
        blankIfEmpty_ = false;
        ShowValues();
    });
}

int PanelLanguageReportPage::OnReply(const PjlReplyItems& items, quint32) {
    // While some query is still unanswered, UnfinishedReply supplies the answer to hand back, and
    // nothing on the page changes.
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    // When the reply has no LANG item, language_ keeps the value from the previous read.
    if (const PjlReplyItem* language = FindReplyItem(items, LanguageQuery))
        language_ = language->value;
    KeepContextCurrent(*this, items);
    // From now on an empty language shows as an empty cell rather than the missing-value text.
    blankIfEmpty_ = true;
    ShowValues();
    return ReplyAnswer::Done;
}

void PanelLanguageReportPage::ShowValues() {
    if (!HasWindow())
        return;
    // KeywordToText turns the printer's keyword into its display text before SetReportValue writes
    // the row.
    SetReportValue(Controls(), ListId, LanguageLabel, KeywordToText(PanelLanguageValues, language_, Values()),
                   blankIfEmpty_, Context()->resources.texts);
}

} // namespace tavo::toolbox
