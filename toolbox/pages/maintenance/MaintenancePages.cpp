/*
 * Maps a maintenance dialog id to a newly created page built with the navigation pane as its
 * parent. Each of the three known ids gets its own page class, and any other id returns nullptr so
 * the caller can look elsewhere.
 */
#include "toolbox/pages/maintenance/MaintenancePages.h"

#include "toolbox/pages/maintenance/ChartPrintPage.h"
#include "toolbox/pages/maintenance/EnvironmentSensorPage.h"
#include "toolbox/pages/maintenance/ServiceToolsPage.h"

namespace tavo::toolbox {

PageBase* MakeMaintenancePage(int dialogId, QWidget* pane) {
    switch (dialogId) {
    case MaintenancePageId::ChartPrint:
        return new ChartPrintPage(pane);
    case MaintenancePageId::EnvironmentSensor:
        return new EnvironmentSensorPage(pane);
    case MaintenancePageId::ServiceTools:
        return new ServiceToolsPage(pane);
    default:
        return nullptr;
    }
}

} // namespace tavo::toolbox
