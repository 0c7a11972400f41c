#include "toolbox/pages/PageCatalogue.h"

#include "toolbox/pages/info/InfoPages.h"
#include "toolbox/pages/maintenance/MaintenancePages.h"
#include "toolbox/pages/settings/SettingsPages.h"
#include "toolbox/ui/main/EmptyPage.h"

namespace tavo::toolbox {

PageFactory ToolBoxPages() {
    return [](int dialogId, QWidget* pane) -> PageBase* {
        // Each page library answers for its dialog ids; the rest stay empty pages that send nothing.
        if (PageBase* page = MakeInfoPage(dialogId, pane))
            return page;
        if (PageBase* page = MakeSettingsPage(dialogId, pane))
            return page;
        if (PageBase* page = MakeMaintenancePage(dialogId, pane))
            return page;
        return new EmptyPage(dialogId, pane);
    };
}

} // namespace tavo::toolbox
