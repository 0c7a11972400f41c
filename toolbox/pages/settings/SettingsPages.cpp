/*
 * Turns a settings dialog id into a new page object created with the given pane as its parent.
 * Each of the five SettingsPageId values selects its own page class, and the caller gets the
 * pointer back.
 */
#include "toolbox/pages/settings/SettingsPages.h"

#include "toolbox/pages/settings/NetworkSettingsPage.h"
#include "toolbox/pages/settings/PanelLanguagePage.h"
#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/pages/settings/SystemSettingsPage.h"
#include "toolbox/pages/settings/TcpIpSettingsPage.h"
#include "toolbox/pages/settings/TraySettingsPage.h"
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"

namespace tavo::toolbox {

PageBase* MakeSettingsPage(int dialogId, QWidget* pane) {
    switch (dialogId) {
    case SettingsPageId::SystemSettings:
        return new SystemSettingsPage(pane);
    case SettingsPageId::PanelLanguage:
        return new PanelLanguagePage(pane);
    case SettingsPageId::NetworkSettings:
        return new NetworkSettingsPage(pane);
    case SettingsPageId::TraySettings:
        return new TraySettingsPage(pane);
    case SettingsPageId::TcpIpSettings:
        return new TcpIpSettingsPage(pane);
    // An unlisted id creates nothing, and the caller sees nullptr.
    default:
        return nullptr;
    }
}

} // namespace tavo::toolbox
