/*
 * Builds the Chart Print page: one push button per entry of the chart table, laid out from that
 * table and each wired to Print. Showing the page only reads DeviceQuery through ReadReport and
 * keeps the context current. A click checks that no exchange is under way and that both files of
 * the chart exist, then requests one exchange carrying the worker's path pattern. OnFailure
 * answers every failure code with the same warning.
 */
#include "toolbox/pages/maintenance/ChartPrintPage.h"

#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/page/PageSteps.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QAbstractButton>

namespace tavo::toolbox {
namespace {

constexpr int ButtonLeft = 7;
constexpr int ButtonWidth = 150;
constexpr int ButtonHeight = 14;
constexpr int ButtonPitch = 23;
constexpr int CannotFindFile = 7836;
constexpr int PaperNotUsable = 7842;
constexpr quint32 SendFileFlags = 0x42; // the file's bytes, behind the progress window
// The printer takes the whole chart in before the progress window closes.
constexpr int DelayAfterPrintMs = 5000;

constexpr QueryRow kQueries[] = {{DeviceQuery, {u"SERVICETAG="}}};

// Button ids in chart table order, handed to ReadReport as the page's controls on each read.
std::vector<int> ButtonIds() {
    std::vector<int> ids;
    for (const charts::Chart& chart : charts::Charts())
        ids.push_back(chart.buttonId);
    return ids;
}

const ui::DialogTemplate& PageTemplate() {
    static const ui::DialogTemplate page = [] {
        // 6 * ButtonPitch + 4 = 142 fits the six buttons placed below.
        ui::DialogTemplate dialog{ChartPrintPage::TemplateId, 170, 6 * ButtonPitch + 4, 0, {}, 9, {}};
        dialog.controls.push_back({PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1});
        int y = 4;
        for (const charts::Chart& chart : charts::Charts()) {
            // Buttons land at y 4, 27, 50, 73, 96 and 119, each 14 high.
            dialog.controls.push_back({chart.buttonId, ui::ControlKind::PushButton, chart.textId, ButtonLeft,
                                       y, ButtonWidth, ButtonHeight});
            y += ButtonPitch;
        }
        return dialog;
    }();
    return page;
}

} // namespace

ChartPrintPage::ChartPrintPage(QWidget* parent)
    : PageBase(parent), chartFolder_(charts::ProgramChartFolder()) {
    SetAutoRead(true);
}

const ui::DialogTemplate* ChartPrintPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void ChartPrintPage::InitPage() {
    std::vector<ControlTextRow> texts;
    for (const charts::Chart& chart : charts::Charts()) {
        texts.push_back({chart.buttonId, chart.textId});
        // chart refers into the static array from Charts(), so the handler's reference stays
        // valid. A button that cannot be found still gets its text set but gets no handler.
        if (auto* button = Controls().Get<QAbstractButton>(chart.buttonId))
            connect(button, &QAbstractButton::clicked, this, [this, &chart] { Print(chart); });
    }
    SetControlTexts(texts);
    PageBase::InitPage();
}

void ChartPrintPage::OnRead() {
    ReadReport(*this, kQueries, ButtonIds(), [] {});
}

int ChartPrintPage::OnReply(const PjlReplyItems& items, quint32) {
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    KeepContextCurrent(*this, items);
    return ReplyAnswer::Done;
}

// Whatever the worker's code (5: neither A4 nor Letter in the tray), the answer is to load one of them.
void ChartPrintPage::OnFailure(int) {
    ShowMessage(PaperNotUsable, PageTextId::ToolBox, QMessageBox::Warning);
}

void ChartPrintPage::Print(const charts::Chart& chart) {
    // One job at a time: a click while a chart (or the check) is under way sends nothing.
    if (ExchangeRunning() || Context() == nullptr || Context()->ExchangeUnfinished())
        return;
    // The A4 file is only checked for; its path is not used, because the pattern is built from the
    // Letter file's folder and both files are looked for in chartFolder_.
    if (!charts::FindChartFile(chartFolder_, chart.a4File)) {
        ShowMessage(CannotFindFile, PageTextId::ToolBox, QMessageBox::Warning);
        return;
    }
    const std::optional<QString> letter = charts::FindChartFile(chartFolder_, chart.letterFile);
    if (!letter) {
        ShowMessage(CannotFindFile, PageTextId::ToolBox, QMessageBox::Warning);
        return;
    }
    // The worker receives the pattern with its "%s" still in place, together with
    // StatusOption::NeedPaperSize, the send flags and the delay.
    RequestExchange(charts::PathPattern(*letter, chart.pattern), StatusOption::NeedPaperSize, SendFileFlags,
                    DelayAfterPrintMs);
}

} // namespace tavo::toolbox
