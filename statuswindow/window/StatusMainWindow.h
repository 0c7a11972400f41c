#pragma once

#include "platform/ui/DialogUnits.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "statuswindow/api/WKP8RSZ.h"
#include "statuswindow/interpret/StatusInterpretation.h"
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/status/StatusController.h"
#include "statuswindow/window/PaneLayout.h"
#include "statuswindow/window/StatusPane.h"
#include "statuswindow/window/WindowPlacement.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QTabBar;

namespace tavo::statuswindow {

class StatusMainWindow;

// The status code rule of the interpretation, for the window's StatusController.
int interpretedStatusCode(const std::array<std::uint32_t, 6>& words, bool userHasJobs);

// Everything one status window knows. Owned by its window and freed with it.
struct StatusWindowContext {
    QString printerName;
    QByteArray driverName;
    QString userName;
    int languageId = 1033;
    TextSource texts;

    std::unique_ptr<ManagerLibrary> library;
    std::unique_ptr<StatusController> status;

    SavedPosition position;
    SavedPosition previousPosition;
    int adviceMode = 0;
    bool openedByUser = false;
    bool minimisedPopUp = false;
    bool pageLaunchInProgress = false;
    int focusControl = 8; // the remembered control, by id
    StatusInterpretation interpretation;

    // Starts a program with an argument list (never a shell); replaceable for tests.
    std::function<bool(const QString& program, const QStringList& arguments)> launch;
};

// The main status window: banner, tab host with the Status and Consumables tabs, the six panes, the printer
// picture. A thin shell: messages go to MainWndProc, which works on the context.
class StatusMainWindow : public QWidget, public StatusView {
    Q_OBJECT
public:
    StatusMainWindow(std::unique_ptr<StatusWindowContext> context);
    ~StatusMainWindow() override;

    void* handle() const { return handle_; }
    StatusWindowContext& context() { return *context_; }
    static StatusMainWindow* of(PswWindow window);

    // Builds the panes; after the status manager is bound and its session open.
    void buildPanes();
    bool panesBuilt() const { return statusPane_ != nullptr; }

    // The exported calls.
    void display(int mode);
    void hideWindow(int byUser);
    void teardown();
    intptr_t procedure(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // Layout and panes.
    void layOut();
    void switchPanes();
    void setAdviceMode(int mode);
    int adviceMode() const { return context_->adviceMode; }
    bool consumablesTabSelected() const;
    void selectTab(int index);
    StatusPane* pane(int paneId) const;
    QWidget* control(int paneId, int controlId) const;
    ui::OwnerDrawWidget* picture() const { return picture_; }
    QTabBar* tabBar() const { return tabBar_; }
    void refreshDisplay(); // interpret the items and fill every pane
    void keepOnScreen();

    // StatusView
    bool isWindowVisible() const override { return isVisible(); }
    void postToWindow(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void showStatusText() override { refreshDisplay(); }
    void showJobLine(const QString& text) override;
    void showToners() override { refreshDisplay(); }
    void showDrums() override { refreshDisplay(); }
    void showConsumables() override { refreshDisplay(); }
    void showTrays() override { refreshDisplay(); }
    void repaintPicture() override;
    void closeByUser() override { hideWindow(1); }
    void printerRenamed(const QString& oldName, const QString& newName) override;
    void tonerAlertCheck() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void command(int id);
    void viewPrintQueue();
    void savePosition();
    void rememberFocus(QWidget* now);
    void restoreFocus();
    void buildBanner();
    void buildTabHost();
    StatusPane* buildPane(int paneId, PswWindowProcedure procedure);
    void reflowButtons(StatusPane* bar, const ui::DialogUnits& units);
    void paintGauge(QPainter& painter, int controlIndex);
    void paintPicture(QPainter& painter);
    void applyInterpretation();
    QString text(int id) const { return context_->texts ? context_->texts(id) : QString(); }

    std::unique_ptr<StatusWindowContext> context_;
    void* handle_;
    ui::OwnerDrawWidget* banner_ = nullptr;
    QWidget* tabHost_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    StatusPane* statusPane_ = nullptr;
    StatusPane* messagePane_ = nullptr;
    StatusPane* orderingPane_ = nullptr;
    StatusPane* errorPane_ = nullptr;
    StatusPane* consumablesPane_ = nullptr;
    StatusPane* buttonBar_ = nullptr;
    ui::OwnerDrawWidget* picture_ = nullptr;
    bool tornDown_ = false;
    int contentWidth_ = 0; // the panes' common width when the button bar needs more than the template
    QMetaObject::Connection focusConnection_;
};

} // namespace tavo::statuswindow
