#include "toolbox/ui/main/PageCatalogue.h"

#include "toolbox/ui/main/EmptyPage.h"

namespace tavo::toolbox {

PageFactory ToolBoxPages() {
    return [](int dialogId, QWidget* pane) -> PageBase* {
        // Each screen adds its case here as it lands.
        return new EmptyPage(dialogId, pane);
    };
}

} // namespace tavo::toolbox
