/*
 * Builds and runs the main status window: the constructor sets up shortcuts, focus tracking and a
 * position saver that waits for moves to stop, then adds the banner and tab host. Posted window
 * messages arrive as events and go to MainWndProc; commands are dispatched by command(). A close
 * request or Escape becomes hideWindow(1), and closeEvent never lets Qt close the widget itself.
 * The context holds the position: moveEvent records it, the timer writes it once a drag has
 * stopped, and minimising or teardown writes it at once. Focus is remembered by control id and
 * restored whenever the window is activated.
 */
#include "statuswindow/window/StatusMainWindow.h"

#include "platform/messages/WindowMessages.h"
#include "platform/ui/DialogBuilder.h"
#include "statuswindow/interpret/PaneUpdates.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/interpret/StatusCode.h"
#include "statuswindow/interpret/StatusText.h"
#include "statuswindow/links/dialogs/HelpWarningDialog.h"
#include "statuswindow/links/dialogs/TonerAlertDialog.h"
#include "statuswindow/picture/PrinterPicture.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"
#include "statuswindow/res/art/picture/PictureArtwork.h"
#include "statuswindow/window/PaneTemplates.h"
#include "statuswindow/window/StatusWindowSettings.h"
#include "statuswindow/window/WindowMessageIds.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <mutex>

namespace tavo::statuswindow {
namespace {

// rememberFocus only records focus on these control ids; focus on any other control leaves
// focusControl as it was. restoreFocus treats 159 as the tab bar.
constexpr std::array<int, 10> rememberedControls{159, 213, 141, 132, 212, 135, 303, 301, 8, 302};
// A drag moves the window many times; its position is written once it has been still this long.
constexpr int PositionRestMs = 400;

// The window was a dialog, and screen readers should say so: a plain top-level widget reads as a filler.
QAccessibleInterface* accessibleStatusWindow(const QString& className, QObject* object) {
    // The factory is installed for the whole process, so it is asked about every object; returning
    // nullptr for any other class leaves those objects to Qt's own interfaces.
    if (className == QLatin1String(StatusMainWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

// Builds message ids in the WmUser range by adding the offset to its base.
std::uint32_t user(std::uint32_t offset) {
    return WmUser + offset;
}

} // namespace

int interpretedStatusCode(const std::array<std::uint32_t, 6>& words, bool userHasJobs) {
    return SelectStatusCode(words, userHasJobs);
}

StatusMainWindow::StatusMainWindow(std::unique_ptr<StatusWindowContext> context)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      context_(std::move(context)), handle_(platform::RegisterWindowHandle(this)) {
    // Closing must never delete the widget: closeEvent turns a close into a hide request, so the
    // window and its context live on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(FillPlaceholders(text(1001), {context_->printerName}));
    setWindowIcon(StatusWindowArtwork().Icon(ArtId::AppIcon));
    // installFactory is process-wide, so call_once keeps a second status window from installing
    // the factory again.
    static std::once_flag accessibleOnce;
    std::call_once(accessibleOnce, [] { QAccessible::installFactory(accessibleStatusWindow); });
    setAccessibleName(windowTitle());
    // F5 and F1 post messages rather than acting directly, so they go through MainWndProc just
    // like button commands.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refresh, &QShortcut::activated, this,
            [this] { PostWindowMessage(handle_, Msg::Command, Cmd::Refresh, 0); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { PostWindowMessage(handle_, Msg::OpenHelp, 0, 0); });
    // The connection is kept so the destructor can drop it before QWidget's destructor runs,
    // because focus changes while the children are torn down would otherwise reach rememberFocus.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { rememberFocus(now); });
    // Each move restarts this single-shot timer, so a drag of many moves produces one write,
    // PositionRestMs after the last move.
    positionSaver_ = new QTimer(this);
    positionSaver_->setObjectName(QStringLiteral("positionSaver"));
    positionSaver_->setSingleShot(true);
    positionSaver_->setInterval(PositionRestMs);
    connect(positionSaver_, &QTimer::timeout, this, [this] { savePosition(); });
    buildBanner();
    buildTabHost();
}

// The disconnect has to come first, as noted at the connect in the constructor. The toner alert's
// handle is unregistered only if one was made.
StatusMainWindow::~StatusMainWindow() {
    disconnect(focusConnection_);
    if (tonerAlertHandle_)
        platform::UnregisterWindowHandle(tonerAlertHandle_);
    platform::UnregisterWindowHandle(handle_);
}

// qobject_cast gives null when the handle's target is not a StatusMainWindow.
StatusMainWindow* StatusMainWindow::of(PswWindow window) {
    return qobject_cast<StatusMainWindow*>(platform::WindowHandleTarget(window));
}

void StatusMainWindow::postToWindow(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    PostWindowMessage(handle_, message, wParam, lParam);
}

void StatusMainWindow::printerRenamed(const QString& oldName, const QString& newName) {
    context_->printerName = newName;
    setWindowTitle(FillPlaceholders(text(1001), {newName}));
    if (tonerAlert_)
        tonerAlert_->setWindowTitle(newName);
    setAccessibleName(windowTitle());
    // The saved settings move from the old name to the new one, so the window's position stays
    // with the renamed printer.
    movePrinterSettings(oldName, newName, context_->position);
}

void StatusMainWindow::keepOnScreen() {
    QList<Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append({screen->geometry(), screen->availableGeometry()});
    // Before the first show the frame may be invalid; then the client geometry is used, which
    // gives a border of 0 and a caption of 1.
    const QRect frame = frameGeometry().isValid() ? frameGeometry() : geometry();
    // The border is half the width difference between frame and client, and the caption is the
    // rest of the height difference, at least 1. For a 420x330 frame around a 400x300 client,
    // border is 10 and caption is 330-300-10=20, passed with 60.
    const int border = std::max(0, (frame.width() - width()) / 2);
    const int caption = std::max(1, frame.height() - height() - border);
    const QRect placed =
        statuswindow::keepOnScreen(frame, captionArea(frame, border, caption, 3 * caption), monitors);
    // Moving only on a real change avoids a moveEvent, which would record the position and
    // schedule a write.
    if (placed.topLeft() != frame.topLeft())
        move(placed.topLeft());
}

void StatusMainWindow::display(int mode) {
    StatusController* status = context_->status.get();
    if (!status)
        return;
    status->client().readItem(Item::UserAuthority);
    // UserAuthority is read fresh at this point. With bit 0 clear nothing is shown; an explicit
    // open (mode != 0) only posts user(9).
    if ((status->items().dword(Item::UserAuthority) & 1) == 0) {
        if (mode != 0)
            PostWindowMessage(handle_, user(9), 1, 0);
        return;
    }
    context_->openedByUser = mode != 0;
    // A window that is already visible is just brought forward, restored from minimised at its
    // saved place. The tab is not reset and no toner check runs.
    if (mode != 0 && isVisible()) {
        if (isMinimized()) {
            move(context_->position.x, context_->position.y);
            showNormal();
        }
        raise();
        activateWindow();
        return;
    }
    if (context_->openedByUser) {
        // When neither polling item has bit 0 set and the CurrentStatus word at offset 12 has bit
        // 3 set, a refresh is posted, so it runs after this call returns.
        if (((status->items().dword(Item::CompulsivePolling) | status->items().dword(Item::LMStatus)) & 1) ==
                0 &&
            (status->items().dword(Item::CurrentStatus, 12) & 0x8) != 0)
            PostWindowMessage(handle_, Msg::Command, Cmd::Refresh, 0);
        // With no connection, a user open gives up and clears openedByUser, so a later hideWindow
        // treats the window as a pop-up again.
        if (status->evaluateConnection() == ConnectionState::NotAvailable) {
            context_->openedByUser = false;
            return;
        }
        move(context_->position.x, context_->position.y);
        showNormal();
    } else if (context_->minimisedPopUp) {
        showMinimized();
        return;
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The position is written into the context directly: moveEvent ignores moves made while
        // the window is hidden.
        const auto placeInCorner = [this, screen] {
            const QRect frame = frameGeometry();
            const QRect corner = bottomRightOf(frame, screen ? screen->availableGeometry() : frame);
            context_->position = {corner.x(), corner.y()};
            move(corner.topLeft());
        };
        placeInCorner();
        showNormal();
        placeInCorner(); // the frame is known only once shown
        keepOnScreen();
    }
    raise();
    activateWindow();
    // Every full show starts on the first tab, restores the remembered focus, then lets the toner
    // alert appear.
    selectTab(0);
    restoreFocus();
    runTonerAlertCheck(TonerAlertMode::MayShow);
}

void StatusMainWindow::hideWindow(int byUser) {
    StatusController* status = context_->status.get();
    // The suppression value is set only for pop-ups, not for windows the user opened: 3 after a
    // user hide, 0 otherwise.
    if (status && !context_->openedByUser)
        status->suppression = byUser == 1 ? 3 : 0;
    // On a hide that does not come from the user, the window stays up if PrinterExtStatus has its
    // low three bits clear and DualLM has bit 0 set, both read fresh.
    if (status && byUser == 0) {
        status->client().readItem(Item::PrinterExtStatus);
        status->client().readItem(Item::DualLM);
        if ((status->items().dword(Item::PrinterExtStatus) & 0x7) == 0 &&
            (status->items().dword(Item::DualLM) & 1))
            return;
    }
    // Close becomes the default button and the remembered focus, so the next show starts on Close.
    if (auto* close = qobject_cast<QPushButton*>(control(158, Cmd::Close)))
        close->setDefault(true);
    context_->focusControl = Cmd::Close;
    hide();
    context_->openedByUser = false;
}

void StatusMainWindow::teardown() {
    if (tornDown_)
        return;
    // tornDown_ makes teardown run only once, and closeEvent checks it so a close after teardown
    // sends no new request.
    tornDown_ = true;
    if (context_->status)
        context_->status->closeSession();
    if (tonerAlert_)
        tonerAlert_->hide();
    if (helpWarnings_)
        helpWarnings_->Close();
    if (context_->beeper)
        context_->beeper->Stop();
    // The position is written right away, because a write still waiting on the timer would
    // otherwise be lost.
    savePosition();
    hide();
}

void StatusMainWindow::savePosition() {
    // Stopping the timer keeps a pending write from repeating this one. Positions that were never
    // placed are not written.
    positionSaver_->stop();
    if (context_->position.isPlaced())
        statuswindow::savePosition(context_->printerName, context_->position);
}

void StatusMainWindow::viewPrintQueue() {
    const QStringList arguments{printQueueUrl(context_->printerName)};
    // The URL is passed as one argument, not through a shell; without a launch function nothing
    // happens.
    if (context_->launch)
        context_->launch(QStringLiteral("xdg-open"), arguments);
}

void StatusMainWindow::command(int id) {
    switch (id) {
    case Cmd::Cancel:
    case Cmd::Close:
        // Cancel and Close both count as a user hide; ids not listed here are ignored.
        hideWindow(1);
        break;
    case Cmd::Refresh:
        if (context_->status)
            context_->status->refresh(2);
        break;
    case Cmd::Help:
        PostWindowMessage(handle_, Msg::OpenHelp, 0, 0);
        break;
    case Cmd::ViewPrintQueue:
        viewPrintQueue();
        break;
    case Cmd::OrderSupplies:
        orderOnline();
        break;
    case Cmd::ShowMeHow:
        showMeHow();
        break;
    case Cmd::UsersGuide:
        openUsersGuide();
        break;
    default:
        break;
    }
}

intptr_t StatusMainWindow::procedure(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message == Msg::Command) {
        // Only the low 16 bits of wParam carry the command id.
        command(static_cast<int>(wParam & 0xFFFF));
        return 0;
    }
    if (message == Msg::Close) {
        hideWindow(1);
        return 0;
    }
    if (message == Msg::PageLaunchDone) {
        context_->pageLaunchInProgress = false;
        return 0;
    }
    if (message == Msg::OpenHelp) {
        openHelp();
        return 0;
    }
    // Any message not handled above is offered to the controller. Every message returns 0, whether
    // or not something handled it.
    if (context_->status && context_->status->handleMessage(message))
        return 0;
    return 0;
}

bool StatusMainWindow::event(QEvent* event) {
    // Posted messages arrive as WindowMessageEvent, go to MainWndProc with this window's handle,
    // and are consumed there.
    if (event->type() == platform::WindowMessageEvent::EventType) {
        const auto* message = static_cast<platform::WindowMessageEvent*>(event);
        MainWndProc(static_cast<PswWindow>(handle_), message->message(), message->wParam(),
                    message->lParam());
        return true;
    }
    if (event->type() == QEvent::WindowActivate)
        restoreFocus();
    return QWidget::event(event);
}

void StatusMainWindow::closeEvent(QCloseEvent* event) {
    // The close is always ignored: the request goes to CloseStatusWindow as a user close, and only
    // while teardown has not run.
    event->ignore();
    if (!tornDown_)
        CloseStatusWindow(static_cast<PswWindow>(handle_), 1);
}

void StatusMainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isMinimized() || !isVisible())
        return;
    // The previous position is kept before the frame's new top-left is recorded, and each move
    // restarts the write timer.
    context_->previousPosition = context_->position;
    context_->position = {frameGeometry().x(), frameGeometry().y()};
    positionSaver_->start();
}

// As the dialog it was: Escape closes the window, Enter presses the default button (Close). Keys a control
// takes for itself never get here.
void StatusMainWindow::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than the keypad one passes the key on, so Shift+Escape does not hide the
    // window.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        hideWindow(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks Close only while Close is visible.
        if (auto* close = qobject_cast<QPushButton*>(control(158, Cmd::Close)); close && close->isVisible())
            close->click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void StatusMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        // Moves while minimised are not recorded (moveEvent), so the place it had is still the current one.
        savePosition();
    } else if (isVisible()) {
        // When the window comes back from minimised, it is pulled back onto a screen and laid out
        // again.
        keepOnScreen();
        layOut();
    }
}

void StatusMainWindow::rememberFocus(QWidget* now) {
    // Focus in other top-level windows, such as dialogs, is ignored. Widgets without a control id
    // supply one through their controlId property.
    if (!now || now->window() != this)
        return;
    const int id = ui::ControlIdOf(now) ? ui::ControlIdOf(now) : now->property("controlId").toInt();
    if (std::find(rememberedControls.begin(), rememberedControls.end(), id) == rememberedControls.end())
        return;
    // While the window is minimised or hidden, Close is stored in place of the focused id.
    context_->focusControl = (isMinimized() || !isVisible()) ? Cmd::Close : id;
}

void StatusMainWindow::restoreFocus() {
    // Nothing is done until the button bar exists.
    if (!buttonBar_)
        return;
    // Id 159 means the tab bar. Any other id is looked up in the visible panes in this order, and
    // the first match wins.
    QWidget* target = context_->focusControl == 159 ? tabBar_ : nullptr;
    for (StatusPane* candidate :
         {buttonBar_, statusPane_, messagePane_, orderingPane_, errorPane_, consumablesPane_}) {
        if (!target && candidate->isVisible())
            target = candidate->controls().Find(context_->focusControl);
    }
    // If no control matches, or the match is hidden or disabled, focus falls back to Close, which
    // also becomes the default button.
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = buttonBar_->controls().Find(Cmd::Close);
        if (auto* close = qobject_cast<QPushButton*>(target))
            close->setDefault(true);
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace tavo::statuswindow
