#pragma once

#include "toolbox/ui/main/LeaveGuard.h"
#include "toolbox/ui/main/NavigationTables.h"
#include "toolbox/ui/main/PageFactory.h"
#include "toolbox/ui/main/StatusRefresher.h"
#include "toolbox/ui/page/PageBase.h"

#include <memory>
#include <vector>

class QTreeWidget;

namespace tavo::toolbox {

// Controls of the navigation pane.
namespace PaneControl {
inline constexpr int List = 1200;
inline constexpr int ServiceTag = 1201;
inline constexpr int Picture = 1202;
inline constexpr int TitleIcon = 1203;
inline constexpr int Title = 1204;
inline constexpr int Separator = 1205;
inline constexpr int StatusLine = 1206;
} // namespace PaneControl

inline constexpr int NavigationPaneTemplateId = 102;

// Makes the status line's probe for a printer; runs on the status thread (see StatusRefresher::Probe).
using StatusProbeFactory = std::function<StatusRefresher::Probe(const QString& target, int connectionType)>;
// The real probe: a connection of its own to the printer.
StatusProbeFactory PrinterStatusProbe();

// The pane inside the main window's tab area: the list of the current tab's pages on the left, the selected
// page with its title on the right, the printer picture and service tag under the list, and the status line
// along the bottom. It owns one object of every registered page; only the shown page has a window.
class NavigationPane : public PageBase {
    Q_OBJECT
public:
    NavigationPane(PageFactory pages, StatusProbeFactory probe, QWidget* parent = nullptr);
    ~NavigationPane() override;

    // The main window's questions: may the shown page be left (LeaveAnswer), and fill the list for a tab.
    int ConfirmLeavePage();
    bool ShowTab(int tab);
    // The status line's schedule ends; a running refresh is stopped and joined.
    void StopStatus();

    PageBase* CurrentPage() const { return currentPage_; }
    PageBase* Page(int dialogId) const;
    QTreeWidget* List() const;
    std::vector<NavigationEntry> ListedEntries() const;
    int SelectedRow() const;
    QString StatusLineText() const;
    const StatusRefresher* Status() const { return refresher_.get(); }
    int CurrentTab() const { return tab_; }
    // The main window's current tab, read when the pane is created.
    void SetInitialTab(int tab) { tab_ = tab; }

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void HandleMessage(int message, quintptr wParam, qintptr lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpList();
    void ShowSelectedPage();
    void ShowPage(const NavigationEntry& entry, const QString& text);
    void RemoveEntry(int textId);
    void InsertEntry(int textId);
    void SelectRow(int row);
    void SizeListToItems();
    void LayoutPictureAndTag();
    void LayoutPane();
    void PlacePage(PageBase* page);
    void UpdateServiceTag();
    void RequestStatusRefresh();
    void FollowPrinterTarget();
    void ShowStatusText(int textId);
    void PaintPicture(QPainter& painter, const QRect& rect);

    PageFactory pageFactory_;
    StatusProbeFactory probeFactory_;
    std::vector<std::pair<int, PageBase*>> registry_;
    PageBase* currentPage_ = nullptr;
    LeaveGuard guard_;
    bool guardSuspended_ = false;
    std::unique_ptr<StatusRefresher> refresher_;
    QString probedTarget_; // where the status line asks: the context's target when its probe was made
    int tab_ = 0;
};

} // namespace tavo::toolbox
