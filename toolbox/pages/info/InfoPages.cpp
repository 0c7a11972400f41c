/*
 * Maps each of the six information dialog ids to a newly created report page under the given pane.
 * ToolBoxPages asks this library first, before the settings and maintenance libraries.
 */
#include "toolbox/pages/info/InfoPages.h"

#include "toolbox/pages/info/MenuSettingsReportPage.h"
#include "toolbox/pages/info/PanelLanguageReportPage.h"
#include "toolbox/pages/info/PrinterInfoPage.h"
#include "toolbox/pages/info/ReportsPage.h"
#include "toolbox/pages/info/TcpIpReportPage.h"
#include "toolbox/pages/info/TrayReportPage.h"

namespace tavo::toolbox {

PageBase* MakeInfoPage(int dialogId, QWidget* pane) {
    switch (dialogId) {
    case InfoPageId::PrinterInformation:
        return new PrinterInfoPage(pane);
    case InfoPageId::MenuSettings:
        return new MenuSettingsReportPage(pane);
    case InfoPageId::Reports:
        return new ReportsPage(pane);
    case InfoPageId::TcpIp:
        return new TcpIpReportPage(pane);
    case InfoPageId::Trays:
        return new TrayReportPage(pane);
    case InfoPageId::PanelLanguage:
        return new PanelLanguageReportPage(pane);
    default:
        // Returning nullptr rather than an empty page lets the catalogue ask the next library.
        return nullptr;
    }
}

} // namespace tavo::toolbox
