/*
 * Shows the printer's web server switch and opens its settings page in a browser. Reading,
 * completeness and the composite write go through network_settings. The Display button is enabled
 * from the stored HTTP value after values are shown, after a failed read and after a write. A
 * Display click creates a BrowserLauncher, either with the starter and prober given to SetBrowser
 * or with its defaults, and opens the address derived from the context's target.
 */
#include "toolbox/pages/settings/NetworkSettingsPage.h"

#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/settings/NetworkSettings.h"

#include <QAbstractButton>
#include <QHostAddress>

namespace tavo::toolbox {

using namespace network_settings;

NetworkSettingsPage::NetworkSettingsPage(QWidget* parent)
    : SettingsPage(network_settings::Declaration(), parent),
      controls_(TemplateControlIds(NetworkSettingsTemplate())) {}

void NetworkSettingsPage::SetBrowser(BrowserLauncher::Starter starter, BrowserLauncher::Prober prober) {
    starter_ = std::move(starter);
    prober_ = std::move(prober);
}

const ui::DialogTemplate* NetworkSettingsPage::FindTemplate(int templateId) const {
    return templateId == SettingsPageId::NetworkSettings ? &NetworkSettingsTemplate() : nullptr;
}

void NetworkSettingsPage::InitPage() {
    if (auto* display = Controls().Get<QAbstractButton>(Control::Display))
        connect(display, &QAbstractButton::clicked, this, &NetworkSettingsPage::OpenSettingsPage);
    // The check box's accessible name is text 7342 with its mnemonic marker removed.
    if (QWidget* check = Controls().Find(Control::Http))
        check->setAccessibleName(ui::WithoutMnemonic(Text(7342)));
    SettingsPage::InitPage();
}

bool NetworkSettingsPage::IsComplete(const PjlReplyItems& items) const {
    return network_settings::IsComplete(items);
}

void NetworkSettingsPage::ReadValues(const PjlReplyItems& items) {
    ReadHttp(items, MutableValues());
}

void NetworkSettingsPage::ShowValues() {
    SettingsPage::ShowValues();
    // The base shows the values first; without a window there is nothing more to update.
    if (!HasWindow())
        return;
    const SettingRow& row = Declaration().rows.front();
    // The first declared row is shown again from the stored HTTP keyword before the Display button
    // is updated.
    Binding().ShowKeyword(row, StoredValues().Value(HttpRow), Facts());
    UpdateDisplayButton();
}

QString NetworkSettingsPage::BuildComposite(const SettingRow& row, const SettingInputs& inputs,
                                            const PrinterFacts& facts, SettingValues& values) {
    return network_settings::BuildComposite(row, inputs, facts, values);
}

void NetworkSettingsPage::UpdateDisplayButton() {
    if (QWidget* display = Controls().Find(Control::Display))
        display->setEnabled(DisplayEnabled(StoredValues().Value(HttpRow)));
}

QString NetworkSettingsPage::SettingsPageAddress() const {
    // When there is no context the target is empty.
    const QString target = Context() != nullptr ? Context()->target : QString();
    int family = AddressFamilyOf(target);
    // When AddressFamilyOf reports neither 4 nor 6, the part of the target before any '/' and
    // before a '%' zone is parsed. For example, "fe80::1%eth0/x" leaves "fe80::1", which is IPv6,
    // so the family becomes 6.
    if (family != 4 && family != 6) {
        // The target of a network printer is its host: an IPv6 literal goes in brackets too.
        QHostAddress address;
        if (address.setAddress(target.section(u'/', 0, 0).section(u'%', 0, 0)) &&
            address.protocol() == QAbstractSocket::IPv6Protocol)
            family = 6;
    }
    return SettingsPageUrl(target, family);
}

void NetworkSettingsPage::OpenSettingsPage() {
    // Each click creates a new launcher, and assigning it destroys the previous one.
    launcher_ =
        starter_ ? std::make_unique<BrowserLauncher>(starter_, prober_) : std::make_unique<BrowserLauncher>();
    launcher_->Open(SettingsPageAddress(), -1, 10);
    launcher_->Start();
}

} // namespace tavo::toolbox
