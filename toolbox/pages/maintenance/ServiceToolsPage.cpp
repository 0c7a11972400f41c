/*
 * Builds the Service Tools page from a dialog template assembled in code and binds its setting
 * rows through SettingsPage. Apply builds one write job from the declared rows. During that build,
 * BuildComposite turns the nine offset combos into the registration lines and records in
 * registrationInJob_ whether they went in, and TimingOf reads that flag to pick the readiness
 * wait. After a successful exchange the offsets return to zero. The four command buttons bypass
 * the settings and each send one fixed command through Run, asking first when the command has a
 * question id.
 */
#include "toolbox/pages/maintenance/ServiceToolsPage.h"

#include "toolbox/pages/maintenance/IrreversibleQuestion.h"
#include "toolbox/pages/maintenance/RegistrationAdjustment.h"
#include "toolbox/pages/maintenance/ServiceToolsSettings.h"
#include "toolbox/ui/page/PageHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace tavo::toolbox {
namespace {

namespace Ctl = service_tools::Control;
using ui::ControlKind;
using ui::ControlTemplate;

// These are text ids: ZeroStepText is passed to FillChoices and to the zero reselection, and
// StartText is the caption of both start buttons in the template and in kTexts.
constexpr int ZeroStepText = 7797;
constexpr int StartText = 7447;

constexpr int Left = 7;
constexpr int Indent = Left + 6;
constexpr int FieldX = 140;
constexpr int RowHeight = 16;
// The width of the main window's page area, as the report pages have it.
constexpr int PageWidth = 270;
// Inner is 270 - 2*7 = 256, the width of a full-width group with a margin of Left on each side.
constexpr int Inner = PageWidth - 2 * Left;

// Labels and their controls, as the page's template and its text table name them.
struct LabelledRow {
    int labelId;
    int labelText;
    int controlId;
};
// The combo ids run 2324...2332, in the same order as Ctl::Registration, so row i labels offset i.
constexpr std::array<LabelledRow, 9> kRegistrationRows{{
    {2306, 7300, 2324},
    {2307, 7301, 2325},
    {2308, 7302, 2326},
    {2309, 7303, 2327},
    {2310, 7304, 2328},
    {2311, 7305, 2329},
    {2312, 7306, 2330},
    {2313, 7307, 2331},
    {2314, 7308, 2332},
}};

// The texts of the page's labels, groups and buttons (the check box fitted to its text). Rows without a text
// would take the accessible names the combos have from their labels.
constexpr ControlTextRow kTexts[] = {
    {2334, 7292},
    {2300, 7293},
    {2301, 7294},
    {2336, 7296},
    {2303, 7297},
    {2304, 7298},
    {2305, 7299},
    {2306, 7300},
    {2307, 7301},
    {2308, 7302},
    {2309, 7303},
    {2310, 7304},
    {2311, 7305},
    {2312, 7306},
    {2313, 7307},
    {2314, 7308},
    {2337, 7310},
    {2338, 7314},
    {2315, 7316},
    {Ctl::CautionText, 7317},
    {2341, 7101},
    {2317, 7318},
    {Ctl::CustomToner, 7763, true},
    {Ctl::AutoCorrect, StartText},
    {Ctl::RegistrationChart, 7309},
    {Ctl::ResetDefaults, 7883},
    {Ctl::InitializeMeter, 7315},
    {PageControl::Apply, 7445},
    {PageControl::ApplyCopy, 7445},
    {PageControl::Restart, 7446},
    {PageControl::RestartCopy, 7446},
};

// The page's control table: what a failed read greys.
const std::vector<int>& ControlIds() {
    // The list is built once, on first call. It holds the two untitled group boxes, the three
    // setting combos, the nine offset combos and then every control listed in kTexts.
    static const std::vector<int> ids = [] {
        std::vector<int> all{2339, 2340, Ctl::PlainDensity, Ctl::LabelDensity, Ctl::Altitude};
        all.insert(all.end(), Ctl::Registration.begin(), Ctl::Registration.end());
        for (const ControlTextRow& row : kTexts)
            all.push_back(row.controlId);
        return all;
    }();
    return ids;
}

// This is called twice, for the top pair at y 4 and the bottom copies. The restart button sits 18
// units below the apply button.
void AddApplyButtons(std::vector<ControlTemplate>& c, int applyId, int restartId, int y) {
    // One above the other: the restart text is long in most languages.
    c.push_back({applyId, ControlKind::PushButton, 7445, Left, y, 120, 14});
    c.push_back({restartId, ControlKind::PushButton, 7446, Left, y + 18, 200, 14});
}

void AddRow(std::vector<ControlTemplate>& c, int labelId, int labelText, int controlId, ControlKind kind,
            int width, int controlText, int y) {
    // The label sits 2 units lower than its control and stops 4 short of FieldX, which makes it
    // 140 - 13 - 4 = 123 wide.
    c.push_back({labelId, ControlKind::Static, labelText, Indent, y + 2, FieldX - Indent - 4, 10});
    const int height = kind == ControlKind::ComboDropList ? 13 : 14;
    c.push_back({controlId, kind, controlText, FieldX, y, width, height});
}

ui::DialogTemplate MakeTemplate() {
    std::vector<ControlTemplate> c;
    c.push_back({PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1});
    AddApplyButtons(c, PageControl::Apply, PageControl::Restart, 4);
    // Layout starts at 42, below the top buttons, which end at 22 + 14 = 36.
    int y = 42;
    c.push_back({2334, ControlKind::GroupBox, 7292, Left, y, Inner, 2 * RowHeight + 14});
    // y += 11 is evaluated as the argument, so y becomes 53 for the first row. The next row adds
    // RowHeight, giving 69.
    AddRow(c, 2300, 7293, Ctl::PlainDensity, ControlKind::ComboDropList, 80, 0, y += 11);
    AddRow(c, 2301, 7294, Ctl::LabelDensity, ControlKind::ComboDropList, 80, 0, y += RowHeight);
    // This gives 69 + 16 + 10 = 95 for the registration group, whose height is 12*16 + 18 = 210.
    y += RowHeight + 10;
    c.push_back({2336, ControlKind::GroupBox, 7296, Left, y, Inner, 12 * RowHeight + 18});
    // The auto-correct row sits at 106 and the chart row at 106 + 18 = 124.
    AddRow(c, 2303, 7297, Ctl::AutoCorrect, ControlKind::PushButton, 60, StartText, y += 11);
    AddRow(c, 2304, 7298, Ctl::RegistrationChart, ControlKind::PushButton, 60, 7309, y += RowHeight + 2);
    y += RowHeight + 4;
    c.push_back({2305, ControlKind::Static, 7299, Indent, y, Inner - 12, 10, ui::Style::Bold});
    y += 12;
    // The bold heading is at 144 and the nine offset rows start at 156. The last row sits at 284,
    // and y ends the loop at 300, inside the group's bottom at 305.
    for (const LabelledRow& row : kRegistrationRows) {
        AddRow(c, row.labelId, row.labelText, row.controlId, ControlKind::ComboDropList, 50, 0, y);
        y += RowHeight;
    }
    y += 10;
    // half is (256 - 6) / 2 = 125, so the second group starts at 7 + 125 + 6 = 138. Each button is
    // inset 6 from its group and 12 narrower.
    const int half = (Inner - 6) / 2;
    c.push_back({2337, ControlKind::GroupBox, 7310, Left, y, half, 32});
    c.push_back({Ctl::ResetDefaults, ControlKind::PushButton, 7883, Indent, y + 12, half - 12, 14});
    c.push_back({2338, ControlKind::GroupBox, 7314, Left + half + 6, y, half, 32});
    c.push_back(
        {Ctl::InitializeMeter, ControlKind::PushButton, 7315, Left + half + 12, y + 12, half - 12, 14});
    y += 40;
    c.push_back({2339, ControlKind::GroupBox, 0, Left, y, Inner, 26});
    c.push_back({2315, ControlKind::Static, 7316, Indent, y + 10, FieldX - Indent - 4, 10});
    c.push_back({Ctl::CustomToner, ControlKind::CheckBox, 7763, FieldX, y + 9, 40, 10});
    y += 30;
    c.push_back({2340, ControlKind::GroupBox, 0, Left, y, Inner, 84});
    c.push_back({Ctl::CautionText, ControlKind::Static, 7317, Indent, y + 8, Inner - 12, 72});
    y += 90;
    c.push_back({2341, ControlKind::GroupBox, 7101, Left, y, Inner, 30});
    AddRow(c, 2317, 7318, Ctl::Altitude, ControlKind::ComboDropList, 80, 0, y + 12);
    y += 38;
    AddApplyButtons(c, PageControl::ApplyCopy, PageControl::RestartCopy, y);
    // The page height is the bottom buttons' y plus 38. Following the steps above, that is 508 +
    // 38 = 546.
    return {ServiceToolsPage::TemplateId, PageWidth, y + 38, 0, {}, 9, std::move(c)};
}

} // namespace

// Auto-correct sends a bare lateral line and waits until the printer is ready. The reset of
// defaults and the meter initialisation carry question ids, so they ask first. Only the reset uses
// the restart flags, and it pauses 5000 ms after sending.
const std::array<ServiceToolsPage::OneCommand, 4>& ServiceToolsPage::OneCommands() {
    static constexpr std::array<OneCommand, 4> commands{{
        {Ctl::AutoCorrect, u"@PJL REGIADJUSTMENT DIRECTION=LATERAL\r\n", PageFlags::Apply,
         service_tools::WaitUntilReady, 2000, 0},
        {Ctl::RegistrationChart, u"@PJL REPORTPRINT COLORREGI\r\n", PageFlags::Apply, 0, 2000, 0},
        {Ctl::ResetDefaults, u"@PJL NVMINIT EEPROM\r\n", PageFlags::ApplyRestart, 0, 5000, 8120},
        {Ctl::InitializeMeter, u"@PJL NVMINIT AUDITRONPV\r\n", PageFlags::Apply, 0, 0, 8121},
    }};
    return commands;
}

ServiceToolsPage::ServiceToolsPage(QWidget* parent) : SettingsPage(service_tools::Declaration(), parent) {}

const ui::DialogTemplate* ServiceToolsPage::FindTemplate(int templateId) const {
    // The template is built once and shared by every instance of the page.
    static const ui::DialogTemplate page = MakeTemplate();
    return templateId == TemplateId ? &page : nullptr;
}

std::span<const int> ServiceToolsPage::ControlTable() const {
    return ControlIds();
}

void ServiceToolsPage::InitPage() {
    SetControlTexts(kTexts);
    const ui::ControlMap& controls = Controls();
    for (const int id : Ctl::Registration)
        FillChoices(controls, id, RegistrationStepValues, ZeroStepText, Values());
    // The registration row has no control id of its own, so the nine combos are watched here
    // explicitly.
    WatchForChanges(Ctl::Registration);
    if (auto* caution = controls.Get<QLabel>(Ctl::CautionText)) {
        QString text = caution->text();
        // Every CR becomes a line feed, so a CR LF pair in the text turns into two line feeds.
        caution->setText(text.replace(u'\r', u'\n'));
    }
    // The two "Start" buttons say what they start to a screen reader.
    for (const auto& [buttonId, labelText] :
         {std::pair{Ctl::AutoCorrect, 7297}, {Ctl::RegistrationChart, 7298}}) {
        // The accessible name combines the row's label text, ": " and the caption without its
        // mnemonic marker.
        if (auto* button = controls.Get<QAbstractButton>(buttonId))
            button->setAccessibleName(Text(labelText) + QStringLiteral(": ") +
                                      ui::WithoutMnemonic(button->text()));
    }
    for (const OneCommand& command : OneCommands()) {
        if (auto* button = controls.Get<QAbstractButton>(command.buttonId))
            connect(button, &QAbstractButton::clicked, this, [this, &command] { Run(command); });
    }
    SettingsPage::InitPage();
}

QString ServiceToolsPage::BuildComposite(const SettingRow& row, const SettingInputs&, const PrinterFacts&,
                                         SettingValues&) {
    // Only the registration row is composite on this page, so any other row contributes nothing.
    if (row.name != service_tools::RegistrationRow)
        return {};
    registration::Keywords keywords;
    for (int i = 0; i < registration::OffsetCount; ++i) {
        // A combo with no selection leaves its keyword empty, which BuildCommands counts as
        // "0x00".
        if (const auto* combo = Controls().Get<QComboBox>(Ctl::Registration[i]);
            combo && combo->currentIndex() >= 0)
            keywords[i] = combo->currentData().toString();
    }
    const QString lines = registration::BuildCommands(keywords);
    // OnApply reads this flag after the build to choose the timing.
    registrationInJob_ = !lines.isEmpty();
    return lines;
}

// As the settings pages write, with this page's wait: the printer must be ready before registration offsets,
// the toner permission or the altitude go, and an altitude change takes it a while.
void ServiceToolsPage::OnApply(bool restart) {
    // This is the same guard as Run's: while an exchange runs, Apply neither builds nor sends.
    if (ExchangeRunning() || Context() == nullptr || Context()->ExchangeUnfinished())
        return;
    SettingInputs inputs = Binding().Inputs();
    // The flag is cleared first so that a job whose build never reaches the registration row does
    // not keep the previous job's flag.
    registrationInJob_ = false;
    SettingValues& values = MutableValues();
    const QString job =
        BuildWriteJob(Declaration().rows, inputs, Facts(), values, Values(),
                      [this](const SettingRow& row, const SettingInputs& in, const PrinterFacts& f,
                             SettingValues& v) { return BuildComposite(row, in, f, v); });
    // An empty job means nothing changed, so nothing is sent and the written marks and edits stay
    // as they are.
    if (job.isEmpty())
        return;
    // The timing must be computed after BuildWriteJob, because it reads which rows that build
    // marked written and the flag set by BuildComposite.
    const service_tools::WriteTiming timing = service_tools::TimingOf(values, registrationInJob_);
    const int result =
        RequestExchange(job, timing.statusOption, restart ? PageFlags::ApplyRestart : PageFlags::Apply,
                        timing.delayAfterSendMs, BuildQueryText(Declaration().queries));
    if (result != 1)
        return; // flags and offsets stay: the next Apply sends them again
    values.ClearWritten();
    Binding().ForgetEdits();
    // Sent offsets go back to "0x00" in the combos, in line with the rule that the offsets always
    // start at 0.
    ResetRegistration();
    EnableApplyButtons(false);
}

void ServiceToolsPage::ResetRegistration() {
    // Without a window there are no combos to reselect.
    if (!HasWindow())
        return;
    const ControlUpdate update(*this);
    for (const int id : Ctl::Registration)
        SelectComboByKeywordId(Controls(), id, QStringLiteral("0x00"), ZeroStepText, Values());
}

void ServiceToolsPage::Run(const OneCommand& command) {
    // One job at a time: a click while a job runs sends nothing and asks nothing.
    if (ExchangeRunning() || Context() == nullptr || Context()->ExchangeUnfinished())
        return;
    // A question id of 0 sends without asking, and a declined question sends nothing.
    if (command.questionId != 0 && !AskBeforeIrreversibleStep(*this, command.questionId))
        return;
    RequestExchange(command.command.toString(), command.statusOption, command.flags,
                    command.delayAfterSendMs);
}

} // namespace tavo::toolbox
