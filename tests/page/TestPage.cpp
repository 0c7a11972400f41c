/*
 * A test page that reads three PJL items and writes the panel language back. InitPage fills the
 * language combo and shows the stored strings. OnRead or ReadInBackground sends text built from
 * the query table, and each reply list reaches OnReply, which can ask for more before it extracts
 * the service tag, language and address. OnApply turns the combo's choice into a DEFAULT LANG
 * command.
 */
#include "TestPage.h"

#include "toolbox/ui/page/PageHelpers.h"

namespace tavo::toolbox::testing {
namespace {

// OnReply picks rows by index, so the service-tag, language and address queries must stay at
// positions 0, 1 and 2. The same table also feeds BuildQueryText and IsReplyComplete.
constexpr QueryRow queries[] = {
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG=", u"SERIALNUM="}},
    {u"@PJL DINQUIRE LANG\r\n", {u"@PJL DINQUIRE LANG\r\n"}},
    {u"@PJL INFO IWATCPIP\r\n", {u"IPADDRESS="}},
};

// Matches the whole key, ignoring case; the first match wins, and nullptr means the list lacks it.
// The pointer points into items, so it is valid only while that list lives.
const PjlReplyItem* FindItem(const PjlReplyItems& items, QStringView query) {
    for (const PjlReplyItem& item : items) {
        if (QStringView(item.key).compare(query, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

} // namespace

const ui::DialogTemplate& TestPage::Template() {
    using ui::ControlKind;
    // Built on the first call and kept for the process, so FindTemplate can hand out its address.
    static const ui::DialogTemplate page{
        TestTemplateId,
        300,
        400,
        0,
        {},
        9,
        {
            {PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1},
            {TestControl::ServiceTag, ControlKind::Static, 0, 10, 10, 150, 10},
            {1200, ControlKind::Static, LanguageTextId, 10, 30, 80, 10},
            {TestControl::Language, ControlKind::ComboDropList, 0, 100, 28, 120, 100},
            {TestControl::Address, ControlKind::IpAddress, 0, 100, 50, 120, 14},
            {TestControl::Asset, ControlKind::Edit, 0, 100, 70, 120, 14},
            {TestControl::Http, ControlKind::CheckBox, 7752, 100, 90, 120, 12},
            {PageControl::Apply, ControlKind::PushButton, 7445, 10, 120, 120, 14},
            {PageControl::Restart, ControlKind::PushButton, 7446, 140, 120, 150, 14},
            {TestControl::Report, ControlKind::ListView, 0, 10, 150, 280, 40},
            {TestControl::Bottom, ControlKind::PushButton, 7000, 10, 370, 60, 14},
        }};
    return page;
}

const ui::DialogTemplate* TestPage::FindTemplate(int templateId) const {
    return templateId == TestTemplateId ? &Template() : nullptr;
}

// The combo must hold its choices before ShowValues selects one by keyword, so the fill comes
// first and the base class runs last.
void TestPage::InitPage() {
    FillChoices(Controls(), TestControl::Language, PanelLanguageValues, 7543, Values());
    WatchForChanges(SettingControls);
    ShowValues();
    PageBase::InitPage();
}

void TestPage::OnRead() {
    // Re-enabled first, so a successful read after a failed one undoes the greying.
    EnableControls(SettingControls, true);
    readResult = RequestExchange(BuildQueryText(queries), 0, PageFlags::Read);
    if (readResult == 0) {
        // A failed read: the values go and the settings are greyed until the page is shown again.
        serviceTag.clear();
        language.clear();
        address.clear();
        ShowValues();
        EnableControls(SettingControls, false);
    }
}

// Unlike OnRead, a zero result here clears nothing and greys nothing.
void TestPage::ReadInBackground() {
    readResult = RequestExchange(BuildQueryText(queries), 0,
                                 CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock |
                                     CommFlag::NotifyDone);
}

int TestPage::OnReply(const PjlReplyItems& items, quint32) {
    ++replies;
    // Worked case: with answerReadMoreTimes at 2 and a complete list, the first two calls answer
    // ReadMore (2 to 1, then 1 to 0) and the third extracts, which leaves replies at 3. std::max
    // keeps the counter from going below zero.
    if (!IsReplyComplete(items, queries) || answerReadMoreTimes > 0) {
        answerReadMoreTimes = std::max(0, answerReadMoreTimes - 1);
        return ReplyAnswer::ReadMore;
    }
    // A query missing from the list leaves the value from an earlier read in place.
    if (const PjlReplyItem* device = FindItem(items, queries[0].query))
        serviceTag = ExtractValue(device->value, u"SERVICETAG=", u"\r\n");
    if (const PjlReplyItem* lang = FindItem(items, queries[1].query))
        language = lang->value.trimmed();
    if (const PjlReplyItem* tcpip = FindItem(items, queries[2].query))
        address = ExtractValue(tcpip->value, u"IPADDRESS=", u"\r\n");
    // The state restarts from what was read with no pending change, so a later apply starts from
    // the printer's value.
    languageState = {language, false};
    // Only a changed tag updates the shared context and notifies the parent, so reading the same
    // tag again posts nothing.
    if (Context()->serviceTag != serviceTag) {
        Context()->serviceTag = serviceTag;
        PostPageMessage(parentWidget(), PageMessage::ServiceTagChanged);
    }
    ShowValues();
    EnableApplyButtons(false);
    return ReplyAnswer::Done;
}

void TestPage::OnApply(bool restart) {
    const QString commands =
        BuildFromValueCombo(Controls(), TestControl::Language, u"@PJL DEFAULT LANG=%s\r\n", languageState);
    applied = ApplySettings(commands, restart);
    // The pending change is cleared only on success, so a failed apply keeps it for the next try.
    if (applied)
        languageState.changed = false;
}

void TestPage::ShowValues() {
    SetTextOrFallbackId(Controls(), TestControl::ServiceTag, serviceTag, ValueTextId::NoValue, Values());
    SelectComboByKeywordId(Controls(), TestControl::Language, language, 7543, Values());
    SetAddressControl(Controls(), TestControl::Address, address, QStringLiteral("0.0.0.0"));
}

} // namespace tavo::toolbox::testing
