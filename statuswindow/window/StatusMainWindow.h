#pragma once

#include "platform/abi/WKP8RSZ.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "statuswindow/interpret/StatusInterpretation.h"
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/links/Beeper.h"
#include "statuswindow/links/HelpLocations.h"
#include "statuswindow/links/PhoneList.h"
#include "statuswindow/links/PopUpRules.h"
#include "statuswindow/links/SuppliesOrdering.h"
#include "statuswindow/links/TonerAlert.h"
#include "statuswindow/status/StatusController.h"
#include "statuswindow/window/LinkPaths.h"
#include "statuswindow/window/PaneLayout.h"
#include "statuswindow/window/StatusPane.h"
#include "statuswindow/window/WindowPlacement.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTabBar;
class QTimer;

namespace tavo::statuswindow {

class StatusMainWindow;
class TonerAlertDialog;
class HelpWarnings;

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
    // Opens a help file, a troubleshooting page or the user's guide with the desktop's handler; replaceable
    // for tests. Unset: nothing is opened.
    std::function<bool(const QString& file)> openDocument;
    // Starts the supplies-ordering program with its arguments.
    std::function<OrderingLaunch(const QString& program, const QStringList& arguments)> startOrdering =
        StartOrderingProgram;

    LinkPaths paths;
    std::optional<PhoneList> phones;
    PopUpSettings popUpSettings;
    // The job-end and error beeps; made on first use when a test has not put its own in.
    std::unique_ptr<Beeper> beeper;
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
    void showStatusText() override;
    void showJobLine(const QString& text) override;
    void showToners() override { displayStale_ = true; }
    void showDrums() override { displayStale_ = true; }
    void showConsumables() override { displayStale_ = true; }
    void showTrays() override;
    void messageHandled() override;
    void repaintPicture() override;
    void closeByUser() override { hideWindow(1); }
    void printerRenamed(const QString& oldName, const QString& newName) override;
    void tonerAlertCheck() override;
    void jobEndSoundCheck() override;
    void errorSoundCheck() override;
    void popUpEvaluation() override;
    void connectionChecked(ConnectionState state) override;
    void orderingInputsChanged() override;
    // How often the display was interpreted and filled; one notification fills it at most once.
    int displayRefreshes() const { return displayRefreshes_; }

    // The toner alert check in the given mode: the memory, the advice mode and the alert.
    void runTonerAlertCheck(TonerAlertMode mode);
    TonerAlertDialog* tonerAlert() const { return tonerAlert_.get(); }
    void* tonerAlertHandle() const { return tonerAlertHandle_; }
    // Orders online, shows the recycling page, opens help, Show Me How and the user's guide.
    void orderOnline();
    void openRecycling();
    void openHelp();
    void showMeHow();
    void openUsersGuide();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void command(int id);
    void viewPrintQueue();
    void savePosition();
    void rereadForStatusText();
    void rereadForTrays();
    void rememberFocus(QWidget* now);
    void restoreFocus();
    void buildBanner();
    void buildTabHost();
    StatusPane* buildPane(int paneId, PswWindowProcedure procedure);
    void reflowButtons(StatusPane* bar, const ui::DialogUnits& units);
    void paintGauge(QPainter& painter, int controlIndex);
    void paintPicture(QPainter& painter);
    void applyInterpretation();
    void updateShowMeHow();
    void buildLinks();
    void fillPhoneLists();
    void applyOrderingAvailability();
    std::optional<OrderingParameters> storeOrderingParameters();
    const LinkPaths& linkPaths(); // looks the paths up again while some are missing
    bool statusIsError(bool withWasteTonerException) const;
    PopUpFacts popUpFacts();
    void showHelpWarning(HelpWarning reason);
    Beeper& beeper();
    void moveUpIntoWorkArea();
    void showTonerAlert();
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
    std::unique_ptr<TonerAlertDialog> tonerAlert_;
    void* tonerAlertHandle_ = nullptr;
    std::unique_ptr<HelpWarnings> helpWarnings_;
    bool tornDown_ = false;
    bool displayStale_ = false; // a display update is due once the message in hand is done
    int displayRefreshes_ = 0;
    QTimer* positionSaver_ = nullptr; // writes the position once a move has come to rest
    int contentWidth_ = 0; // the panes' common width when the button bar needs more than the template
    QMetaObject::Connection focusConnection_;
};

} // namespace tavo::statuswindow
