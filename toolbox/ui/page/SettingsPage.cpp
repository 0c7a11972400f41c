/*
 * A settings page that reads its rows from the printer, shows them through a SettingsBinding and
 * writes the changed ones back. A read sends the page's queries, and OnReply stores the values,
 * updates the shared context and shows them. Apply builds a write job from the binding's inputs
 * and the page's composite rows and passes the page's queries along with it. A reply flagged
 * SecondCommandReply is then checked by VerifyReply. Hooks such as ReadFailed, CheckBeforeWrite
 * and Written let each page add its own rules.
 */
#include "toolbox/ui/page/SettingsPage.h"

#include "toolbox/ui/page/PageSteps.h"

#include <utility>

namespace tavo::toolbox {

SettingsPage::SettingsPage(const SettingsDeclaration& declaration, QWidget* parent)
    : PageBase(parent), declaration_(declaration), binding_(new SettingsBinding(*this, declaration.rows)) {
    // The page reads its values by itself when shown.
    SetAutoRead(true);
    connect(binding_, &SettingsBinding::edited, this, [this](const QString& name) {
        // Any user edit enables the apply buttons before the page's own Edited hook runs.
        EnableApplyButtons(true);
        Edited(name);
    });
}

PrinterFacts SettingsPage::Facts() const {
    const PrinterContext* context = Context();
    // Without a context the facts are default-constructed.
    if (context == nullptr)
        return {};
    return {context->options, context->defaultCountry, context->firmwareNew};
}

void SettingsPage::InitPage() {
    // Values are shown before the base class initialises the page.
    ShowValues();
    PageBase::InitPage();
}

bool SettingsPage::IsComplete(const PjlReplyItems& items) const {
    return IsReplyComplete(items, declaration_.queries);
}

void SettingsPage::ReadValues(const PjlReplyItems& items) {
    ReadSettings(declaration_.rows, items, values_);
}

void SettingsPage::ShowValues() {
    if (!HasWindow())
        return;
    const ControlUpdate update(*this);
    // The choices follow what is known of the printer now (firmware, options).
    const PrinterFacts facts = Facts();
    // Fill shows the defaults and Show then replaces them with the stored values, so rows not read
    // yet keep their defaults.
    binding_->Fill(facts);
    binding_->Show(values_, facts);
}

void SettingsPage::OnRead() {
    if (ExchangeRunning())
        return;
    EnableControls(ControlTable(), true);
    // Only a result of 1 counts as started here.
    if (RequestExchange(BuildQueryText(declaration_.queries), 0, PageFlags::Read) == 1)
        return;
    // After a failed start the values are cleared, the defaults are shown and the controls greyed.
    values_.Clear();
    ReadFailed();
    ShowValues();
    EnableControls(ControlTable(), false);
}

int SettingsPage::OnReply(const PjlReplyItems& items, quint32 lParam) {
    if (items.isEmpty())
        return CommResult::Failure;
    if (!IsComplete(items))
        return ReplyAnswer::ReadMore;
    // The reply to the read that follows a write is compared against what was written rather than
    // simply taken.
    if ((lParam & SecondCommandReply) != 0)
        return VerifyReply(items);
    ReadValues(items);
    KeepContextCurrent(*this, items, ContextRules::WithTcpIpEntry);
    // With the values shown, nothing is pending, so the apply buttons are disabled.
    values_.ClearWritten();
    ShowValues();
    EnableApplyButtons(false);
    return ReplyAnswer::Done;
}

int SettingsPage::VerifyReply(const PjlReplyItems& items) {
    // The reply is read by the page's own rule into a copy, so what it says is taken as a read would take it.
    SettingValues written = values_;
    values_.Clear();
    ReadValues(items);
    // values_ gets the written values back and reported holds what the printer said; values_ stays
    // the written set afterwards.
    const SettingValues reported = std::exchange(values_, std::move(written));
    // A difference fails only when the page's DifferenceFailsVerification says so.
    if (!VerifySettings(declaration_.rows, values_, reported).isEmpty() && DifferenceFailsVerification())
        return CommResult::Failure;
    KeepContextCurrent(*this, items, ContextRules::WithTcpIpEntry);
    values_.ClearWritten();
    ShowValues();
    EnableApplyButtons(false);
    return ReplyAnswer::Done;
}

void SettingsPage::OnApply(bool restart) {
    // One job at a time: a second click while the first job runs sends nothing.
    if (ExchangeRunning() || Context() == nullptr || Context()->ExchangeUnfinished())
        return;
    if (!CheckBeforeWrite())
        return;
    SettingInputs inputs = binding_->Inputs();
    CollectInputs(inputs);
    const PrinterFacts facts = Facts();
    const QString job =
        BuildWriteJob(declaration_.rows, inputs, facts, values_, Values(),
                      [this](const SettingRow& row, const SettingInputs& in, const PrinterFacts& f,
                             SettingValues& v) { return BuildComposite(row, in, f, v); });
    // An empty job means no row needs writing, so nothing is sent.
    if (job.isEmpty())
        return;
    // The user is asked about a restart only when the job needs one and none was asked for
    // already.
    if (!restart && AsksRestart(job) && AskRestart())
        restart = true;
    const int result = RequestExchange(job, 0, restart ? PageFlags::ApplyRestart : PageFlags::Apply, 0,
                                       BuildQueryText(declaration_.queries));
    if (result != 1)
        return; // the flags stay set: the next Apply sends those rows again
    values_.ClearWritten();
    binding_->ForgetEdits();
    EnableApplyButtons(false);
    Written();
}

} // namespace tavo::toolbox
