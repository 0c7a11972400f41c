#include "toolbox/pages/settings/SettingsPages.h"

#include "toolbox/pages/settings/NetworkSettingsPage.h"
#include "toolbox/pages/settings/PanelLanguagePage.h"
#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/pages/settings/SystemSettingsPage.h"

namespace tavo::toolbox {

PageBase* MakeSettingsPage(int dialogId, QWidget* pane) {
    switch (dialogId) {
    case SettingsPageId::SystemSettings:
        return new SystemSettingsPage(pane);
    case SettingsPageId::PanelLanguage:
        return new PanelLanguagePage(pane);
    case SettingsPageId::NetworkSettings:
        return new NetworkSettingsPage(pane);
    default:
        return nullptr;
    }
}

} // namespace tavo::toolbox
