#pragma once

class QWidget;

namespace tavo::toolbox {

class PageBase;

// Dialog ids of the maintenance and diagnosis pages.
namespace MaintenancePageId {
inline constexpr int ChartPrint = 124;
inline constexpr int EnvironmentSensor = 127;
inline constexpr int ServiceTools = 139;
} // namespace MaintenancePageId

// The page object of a maintenance page's dialog id as a child of the navigation pane, or nullptr for any
// other id (the catalogue then asks the next library).
PageBase* MakeMaintenancePage(int dialogId, QWidget* pane);

} // namespace tavo::toolbox
