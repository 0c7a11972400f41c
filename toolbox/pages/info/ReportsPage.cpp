/*
 * Shows one push button per printer report; a click sends that report's REPORTPRINT command to the
 * printer. The buttons and their layout come from the single Reports table, which the template,
 * InitPage and ButtonIds all read. Each time the page is shown, the read sends only the device and
 * options queries, to check that the printer answers. A reply keeps just the service tag current
 * and stores nothing on the page.
 */
#include "toolbox/pages/info/ReportsPage.h"

#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/page/PageSteps.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QAbstractButton>

namespace tavo::toolbox {
namespace {

constexpr int ButtonWidth = 113;
constexpr int ButtonHeight = 14;
constexpr int ButtonLeft = 5;
// Vertical distance from one button's top to the next.
constexpr int ButtonPitch = 23;
// The progress window stays this long after a report command went, while the printer takes it in.
constexpr int DelayAfterPrintMs = 2000;

constexpr QueryRow kQueries[] = {
    {DeviceQuery, {u"SERVICETAG="}},
    {OptionsQuery, {OptionsQuery}},
};

// The button ids, in table order, are the controls ReadReport greys.
std::vector<int> ButtonIds() {
    std::vector<int> ids;
    for (const ReportsPage::Report& report : ReportsPage::Reports())
        ids.push_back(report.buttonId);
    return ids;
}

const ui::DialogTemplate& PageTemplate() {
    // The template is built once, on first use. The buttons sit at y 0, 23, 46 and so on, so the
    // eleventh is at 230 and ends at 244, inside the template's height of 250.
    static const ui::DialogTemplate page = [] {
        ui::DialogTemplate dialog{ReportsPage::TemplateId, 125, 250, 0, {}, 9, {}};
        dialog.controls.push_back({PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1});
        int y = 0;
        for (const ReportsPage::Report& report : ReportsPage::Reports()) {
            dialog.controls.push_back({report.buttonId, ui::ControlKind::PushButton, report.textId,
                                       ButtonLeft, y, ButtonWidth, ButtonHeight});
            y += ButtonPitch;
        }
        return dialog;
    }();
    return page;
}

} // namespace

const std::array<ReportsPage::Report, 11>& ReportsPage::Reports() {
    // Each entry holds the button id, the id of its text and the command the button sends.
    static constexpr std::array<Report, 11> reports{{
        {1700, 7109, u"@PJL REPORTPRINT PRINTERSETTINGS\r\n"},
        {1701, 7110, u"@PJL REPORTPRINT PANELSETTINGS\r\n"},
        {1702, 7111, u"@PJL REPORTPRINT PCLFONTLIST\r\n"},
        {1703, 7112, u"@PJL REPORTPRINT PCLFORMLIST\r\n"},
        {1704, 7113, u"@PJL REPORTPRINT PSFONTLIST\r\n"},
        {1705, 7114, u"@PJL REPORTPRINT PDFFONTLIST\r\n"},
        {1706, 7115, u"@PJL REPORTPRINT JOBHISTORY\r\n"},
        {1707, 7116, u"@PJL REPORTPRINT ERRLOG\r\n"},
        {1708, 7117, u"@PJL REPORTPRINT PRINTMETER\r\n"},
        {1709, 7118, u"@PJL REPORTPRINT DEMOPRINT\r\n"},
        {1716, 7125, u"@PJL REPORTPRINT STORELIST\r\n"},
    }};
    return reports;
}

ReportsPage::ReportsPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* ReportsPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void ReportsPage::InitPage() {
    for (const Report& report : Reports()) {
        // A button missing from the window is skipped, and no click handler is connected for it.
        auto* button = Controls().Get<QAbstractButton>(report.buttonId);
        if (button == nullptr)
            continue;
        // The captured reference points into the static array returned by Reports, which outlives
        // the page.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, &report] { Print(report); });
    }
    PageBase::InitPage();
}

void ReportsPage::OnRead() {
    // The page keeps nothing of a read: a failed one only greys the buttons.
    ReadReport(*this, kQueries, ButtonIds(), [] {});
}

int ReportsPage::OnReply(const PjlReplyItems& items, quint32) {
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    // Only the service tag is taken from this reply into the context.
    KeepContextCurrent(*this, items, ContextRules::ServiceTagOnly);
    return ReplyAnswer::Done;
}

void ReportsPage::Print(const Report& report) {
    // One job at a time: a click while a report (or the check) is still under way sends nothing.
    RequestExchange(report.command.toString(), 0, PageFlags::PrintReport, DelayAfterPrintMs);
}

} // namespace tavo::toolbox
