#include "toolbox/ui/main/PageCatalogue.h"

#include "toolbox/pages/info/InfoPages.h"
#include "toolbox/ui/main/EmptyPage.h"

namespace tavo::toolbox {

PageFactory ToolBoxPages() {
    return [](int dialogId, QWidget* pane) -> PageBase* {
        // Each screen adds its case here as it lands; the rest stay empty pages that send nothing.
        if (PageBase* page = MakeInfoPage(dialogId, pane)) {
            return page;
        }
        return new EmptyPage(dialogId, pane);
    };
}

} // namespace tavo::toolbox
