/*
 * Shows the TCP/IP settings of one network interface in two headed report lists, IPv4 and IPv6.
 * Each time the page is shown, ReadReport sends the device, options and TCP/IP queries. OnReply
 * parses the wired and the wireless fields of the one TCP/IP reply into two Interface values.
 * ShowValues then shows the interface the printer's options select, turning hex addresses into
 * dotted form and stripping quotes from the IPv6 addresses. InitPage fills both lists, then
 * StackReportLists moves the IPv6 section under the IPv4 list.
 */
#include "toolbox/pages/info/TcpIpReportPage.h"

#include "toolbox/pages/info/ReportPageCommon.h"
#include "toolbox/pages/settings/TcpIpRules.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QLabel>

namespace tavo::toolbox {
namespace {

constexpr QStringView TcpIpQuery = u"@PJL INFO IWATCPIP\r\n";

// The TCP/IP reply carries the wired fields under these names, and the wireless fields under the
// same names prefixed with WL.
constexpr QueryRow kQueries[] = {
    {DeviceQuery, {u"SERVICETAG="}},
    {OptionsQuery, {OptionsQuery}},
    {TcpIpQuery,
     {u"IPMODE=", u"IPADDRESS=", u"SNMADDRESS=", u"GTWADDRESS=", u"VSMANUAL=", u"VSIPADDRESS=",
      u"VSAUTOLINKLOCAL="}},
};

namespace Label {
inline constexpr int IpMode = 7128;
inline constexpr int Address = 7129;
inline constexpr int Mask = 7130;
inline constexpr int Gateway = 7131;
inline constexpr int ManualAddress = 7132;
inline constexpr int UseManual = 7133;
inline constexpr int LinkLocal = 7134;
} // namespace Label

constexpr ReportRow kIpv4Rows[] = {
    {Label::IpMode, MissingValueTextId},
    {Label::Address, MissingValueTextId},
    {Label::Mask, MissingValueTextId},
    {Label::Gateway, MissingValueTextId},
};
constexpr ReportRow kIpv6Rows[] = {
    {Label::UseManual, MissingValueTextId},
    {Label::ManualAddress, MissingValueTextId},
    {Label::LinkLocal, MissingValueTextId},
};

// Headings take their text from these ids.
constexpr ControlTextRow kControlTexts[] = {
    {TcpIpReportPage::Ipv4Heading, 7126},
    {TcpIpReportPage::Ipv4List, -1},
    {TcpIpReportPage::Ipv6Heading, 7127},
    {TcpIpReportPage::Ipv6List, -1},
};
// Both headings and both lists are greyed together during a read.
constexpr int kControls[] = {TcpIpReportPage::Ipv4Heading, TcpIpReportPage::Ipv4List,
                             TcpIpReportPage::Ipv6Heading, TcpIpReportPage::Ipv6List};

// The IPv6 section is placed under the IPv4 list, wherever the template puts it.
constexpr HeadingAndList kSections[] = {{TcpIpReportPage::Ipv4Heading, TcpIpReportPage::Ipv4List},
                                        {TcpIpReportPage::Ipv6Heading, TcpIpReportPage::Ipv6List}};

const ui::DialogTemplate& PageTemplate() {
    using ui::ControlKind;
    // The template positions are only a start: StackReportLists moves the IPv6 heading and list to
    // sit 8 pixels below the IPv4 list.
    static const ui::DialogTemplate page{
        TcpIpReportPage::TemplateId,
        270,
        160,
        0,
        {},
        9,
        {
            {PageControl::FocusSink, ControlKind::Static, 0, 0, 0, 1, 1},
            {TcpIpReportPage::Ipv4Heading, ControlKind::Static, 0, 0, 0, 200, 10, ui::Style::Bold},
            {TcpIpReportPage::Ipv4List, ControlKind::ListView, 0, 0, 12, 265, 60, ui::Style::NoHeader},
            {TcpIpReportPage::Ipv6Heading, ControlKind::Static, 0, 0, 80, 200, 10, ui::Style::Bold},
            {TcpIpReportPage::Ipv6List, ControlKind::ListView, 0, 0, 92, 265, 45, ui::Style::NoHeader},
        }};
    return page;
}

// Removes every double quote, not just those at the ends: "\"fe80::1\"" gives fe80::1.
QString WithoutQuotes(QString text) {
    return text.remove(u'"');
}

} // namespace

TcpIpReportPage::TcpIpReportPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* TcpIpReportPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void TcpIpReportPage::InitPage() {
    SetControlTexts(kControlTexts);
    const ui::TextSource& texts = Context()->resources.texts;
    FillReportList(Controls(), Ipv4List, kIpv4Rows, -1, -1, 0, texts);
    FillReportList(Controls(), Ipv6List, kIpv6Rows, -1, -1, 0, texts);
    // Stacking runs after both lists are filled, and before the base's InitPage.
    StackReportLists(*this, kSections);
    ShowValues();
    PageBase::InitPage();
}

void TcpIpReportPage::OnRead() {
    // A failed read clears both interfaces, and every row goes back to the missing-value text.
    ReadReport(*this, kQueries, kControls, [this] {
        wired_ = {};
        wireless_ = {};
        ShowValues();
    });
}

int TcpIpReportPage::OnReply(const PjlReplyItems& items, quint32) {
    if (const std::optional<int> answer = UnfinishedReply(items, kQueries))
        return *answer;
    // Without a TCP/IP item, both interfaces keep the values of the previous read.
    if (const PjlReplyItem* tcpip = FindReplyItem(items, TcpIpQuery)) {
        // The prefix is put in front of every name, so "WL" and "IPADDRESS=" look up
        // "WLIPADDRESS="; an empty prefix reads the wired fields.
        const auto read = [tcpip](QStringView prefix) {
            const auto value = [&](QStringView key) {
                return ExtractValue(tcpip->value, prefix.toString() + key.toString(), u"\r\n");
            };
            // The values must stay in the order of Interface's members, because aggregate
            // initialization assigns them by position.
            return Interface{value(u"IPMODE="),         value(u"IPADDRESS="), value(u"SNMADDRESS="),
                             value(u"GTWADDRESS="),     value(u"VSMANUAL="),  value(u"VSIPADDRESS="),
                             value(u"VSAUTOLINKLOCAL=")};
        };
        wired_ = read(u"");
        wireless_ = read(u"WL");
    }
    KeepContextCurrent(*this, items);
    // Both interfaces are kept, so ShowValues picks one from the options KeepContextCurrent has
    // just updated.
    ShowValues();
    return ReplyAnswer::Done;
}

void TcpIpReportPage::ShowValues() {
    if (!HasWindow())
        return;
    // The interface the TCP/IP Settings page writes is the one shown.
    const Interface& shown = UsesWiredInterface(Context()->options) ? wired_ : wireless_;
    const ui::TextSource& texts = Context()->resources.texts;
    const auto set = [&](int list, int label, const QString& value) {
        // The page always passes false, so an empty value shows the missing-value text even after
        // a reply.
        SetReportValue(Controls(), list, label, value, false, texts);
    };
    set(Ipv4List, Label::IpMode, KeywordToText(IpModeValues, shown.ipMode, Values()));
    set(Ipv4List, Label::Address, HexToDottedAddress(shown.address));
    set(Ipv4List, Label::Mask, HexToDottedAddress(shown.mask));
    set(Ipv4List, Label::Gateway, HexToDottedAddress(shown.gateway));
    set(Ipv6List, Label::UseManual, OnOffText(shown.manual, Values()));
    set(Ipv6List, Label::ManualAddress, WithoutQuotes(shown.manualAddress));
    set(Ipv6List, Label::LinkLocal, WithoutQuotes(shown.linkLocal));
}

} // namespace tavo::toolbox
