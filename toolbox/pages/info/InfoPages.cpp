#include "toolbox/pages/info/InfoPages.h"

#include "toolbox/pages/info/PrinterInfoPage.h"
#include "toolbox/pages/info/ReportsPage.h"

namespace tavo::toolbox {

PageBase* MakeInfoPage(int dialogId, QWidget* pane) {
    switch (dialogId) {
    case InfoPageId::PrinterInformation:
        return new PrinterInfoPage(pane);
    case InfoPageId::Reports:
        return new ReportsPage(pane);
    default:
        return nullptr;
    }
}

} // namespace tavo::toolbox
