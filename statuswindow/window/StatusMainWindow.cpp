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

constexpr std::array<int, 10> rememberedControls{159, 213, 141, 132, 212, 135, 303, 301, 8, 302};
constexpr int TabMinimumWidth = 120;
// A drag moves the window many times; its position is written once it has been still this long.
constexpr int PositionRestMs = 400;
constexpr QRgb AdviceRed = 0xFFFF0000;

// The window was a dialog, and screen readers should say so: a plain top-level widget reads as a filler.
QAccessibleInterface* accessibleStatusWindow(const QString& className, QObject* object) {
    if (className == QLatin1String(StatusMainWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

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
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(FillPlaceholders(text(1001), {context_->printerName}));
    setWindowIcon(StatusWindowArtwork().Icon(ArtId::AppIcon));
    static std::once_flag accessibleOnce;
    std::call_once(accessibleOnce, [] { QAccessible::installFactory(accessibleStatusWindow); });
    setAccessibleName(windowTitle());
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refresh, &QShortcut::activated, this,
            [this] { PostWindowMessage(handle_, Msg::Command, Cmd::Refresh, 0); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { PostWindowMessage(handle_, Msg::OpenHelp, 0, 0); });
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { rememberFocus(now); });
    positionSaver_ = new QTimer(this);
    positionSaver_->setObjectName(QStringLiteral("positionSaver"));
    positionSaver_->setSingleShot(true);
    positionSaver_->setInterval(PositionRestMs);
    connect(positionSaver_, &QTimer::timeout, this, [this] { savePosition(); });
    buildBanner();
    buildTabHost();
}

StatusMainWindow::~StatusMainWindow() {
    disconnect(focusConnection_);
    if (tonerAlertHandle_)
        platform::UnregisterWindowHandle(tonerAlertHandle_);
    platform::UnregisterWindowHandle(handle_);
}

StatusMainWindow* StatusMainWindow::of(PswWindow window) {
    return qobject_cast<StatusMainWindow*>(platform::WindowHandleTarget(window));
}

void StatusMainWindow::buildBanner() {
    banner_ = new ui::OwnerDrawWidget(this);
    banner_->setObjectName(QStringLiteral("LogoBmp"));
    banner_->setEnabled(false);
    banner_->SetCaption(text(PaneText::BannerName));
    banner_->SetPainter(PaintBanner);
}

void StatusMainWindow::buildTabHost() {
    tabHost_ = new QWidget(this);
    tabHost_->setObjectName(QStringLiteral("BaseDlg"));
    tabBar_ = new QTabBar(tabHost_);
    tabBar_->setProperty("controlId", 159);
    tabBar_->addTab(text(1002));
    tabBar_->addTab(text(1003));
    tabBar_->setAccessibleName(text(1002) + QStringLiteral(", ") + text(1003));
    tabBar_->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(TabMinimumWidth - 16));
    tabBar_->setDrawBase(true);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int) {
        PostWindowMessage(handle_, Msg::Command, Cmd::Refresh, 0);
        switchPanes();
    });
}

StatusPane* StatusMainWindow::buildPane(int paneId, PswWindowProcedure paneProcedure) {
    auto* pane = new StatusPane(paneId, paneProcedure, handle_, tabHost_);
    ui::DialogBuilder builder(context_->texts);
    // The ordering link wraps its text over its lines, as the original link button did.
    builder.SetControlFactory(141, [](const ui::ControlTemplate&, QWidget* parent) -> QWidget* {
        auto* link = new QLabel(parent);
        link->setWordWrap(true);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setFocusPolicy(Qt::StrongFocus);
        link->setCursor(Qt::PointingHandCursor);
        return link;
    });
    const ui::DialogTemplate& dialog = paneTemplate(paneId);
    pane->controls() = builder.Build(dialog, pane);
    const ui::DialogUnits units = builder.UnitsFor(dialog);
    pane->setTemplateHeight(units.ToPixelsY(dialog.cy));
    if (paneId == 158)
        reflowButtons(pane, units);
    // The advice line is drawn in red on the message and ordering panes.
    if (auto* advice = pane->controls().Get<QLabel>(131)) {
        QPalette red = advice->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgb(AdviceRed));
        advice->setPalette(red);
    }
    if (auto* link = pane->controls().Get<QLabel>(141)) {
        const QString caption = text(1600);
        link->setText(QStringLiteral("<a href=\"order\" style=\"color:#0000ff; font-weight:bold;\">%1</a>")
                          .arg(caption.toHtmlEscaped()));
        link->setAccessibleName(caption);
        connect(link, &QLabel::linkActivated, pane, [pane, paneProcedure] {
            paneProcedure(static_cast<PswWindow>(pane->handle()), Msg::Command, 141, 0);
        });
    }
    for (const int id : pane->controls().Ids()) {
        QWidget* widget = pane->controls().Find(id);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            connect(button, &QAbstractButton::clicked, pane, [pane, paneProcedure, id] {
                paneProcedure(static_cast<PswWindow>(pane->handle()), Msg::Command,
                              static_cast<std::uintptr_t>(id), 0);
            });
        }
        if (auto* link = qobject_cast<ui::LinkLabel*>(widget)) {
            link->setAccessibleName(link->Text());
            connect(link, &ui::LinkLabel::activated, pane, [pane, paneProcedure, id] {
                paneProcedure(static_cast<PswWindow>(pane->handle()), Msg::Command,
                              static_cast<std::uintptr_t>(id), 0);
            });
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (auto* gauge = pane->controls().Get<ui::OwnerDrawWidget>(203 + i))
            gauge->SetPainter([this, i](QPainter& painter, const QRect&) { paintGauge(painter, i); });
    }
    const auto iconPainter = [](int art) {
        return [art](QPainter& painter, const QRect& rect) {
            const QPixmap pixmap =
                StatusWindowArtwork().Render(art, rect.size(), painter.device()->devicePixelRatioF());
            painter.drawPixmap(rect.topLeft(), pixmap);
        };
    };
    if (auto* icon = pane->controls().Get<ui::OwnerDrawWidget>(139))
        icon->SetPainter(iconPainter(ArtId::OrderOnline));
    if (auto* icon = pane->controls().Get<ui::OwnerDrawWidget>(140))
        icon->SetPainter(iconPainter(ArtId::OrderByPhone));
    pane->hide();
    return pane;
}

void StatusMainWindow::buildPanes() {
    if (statusPane_)
        return;
    statusPane_ = buildPane(153, StsDlgProc01);
    messagePane_ = buildPane(154, StsDlgProc02);
    orderingPane_ = buildPane(155, StsDlgProc03);
    errorPane_ = buildPane(156, StsDlgProc04);
    consumablesPane_ = buildPane(157, CsmDlgProc01);
    buttonBar_ = buildPane(158, BtnDlgProc);
    picture_ = new ui::OwnerDrawWidget(this);
    picture_->setObjectName(QStringLiteral("StsBmp"));
    picture_->setEnabled(false);
    picture_->SetCaption(text(PaneText::PictureName));
    picture_->SetPainter([this](QPainter& painter, const QRect&) { paintPicture(painter); });
    picture_->resize(PictureSize);
    picture_->hide();
    buildLinks();
    // The status text and the tray display run when the panes are made, with what they read.
    rereadForStatusText();
    rereadForTrays();
    refreshDisplay();
    layOut();
}

// The buttons side by side after their texts have widened them; the bar grows when they need more room.
void StatusMainWindow::reflowButtons(StatusPane* bar, const ui::DialogUnits& units) {
    const int gap = units.ToPixelsX(4);
    int x = gap;
    for (const int id : {Cmd::ViewPrintQueue, Cmd::Refresh, Cmd::Close, Cmd::Help}) {
        if (QWidget* button = bar->controls().Find(id)) {
            button->move(x, button->y());
            x += button->width() + gap;
        }
    }
    contentWidth_ = std::max(contentWidth_, x);
}

StatusPane* StatusMainWindow::pane(int paneId) const {
    for (StatusPane* candidate :
         {statusPane_, messagePane_, orderingPane_, errorPane_, consumablesPane_, buttonBar_}) {
        if (candidate && candidate->paneId() == paneId)
            return candidate;
    }
    return nullptr;
}

QWidget* StatusMainWindow::control(int paneId, int controlId) const {
    const StatusPane* found = pane(paneId);
    return found ? found->controls().Find(controlId) : nullptr;
}

bool StatusMainWindow::consumablesTabSelected() const {
    return tabBar_->currentIndex() == 1;
}

void StatusMainWindow::selectTab(int index) {
    tabBar_->setCurrentIndex(index);
    switchPanes();
}

void StatusMainWindow::layOut() {
    if (!statusPane_)
        return;
    const AdviceView advice = adviceView(context_->adviceMode);
    const StatusPane* lower = advice.lowerPane == LowerPane::Ordering        ? orderingPane_
                              : advice.lowerPane == LowerPane::ErrorRecovery ? errorPane_
                                                                             : messagePane_;
    const int width = std::max(statusPane_->width(), contentWidth_);
    const int tabRow = tabBar_->sizeHint().height();
    const QMargins frame(2, tabRow + 1, 2, 2);
    const WindowLayout layout = computeLayout(width, statusPane_->templateHeight(), lower->templateHeight(),
                                              buttonBar_->templateHeight(), frame);
    tabBar_->setGeometry(0, 0, layout.tabControl.width(), tabRow);
    statusPane_->setGeometry(layout.statusPane);
    for (StatusPane* lowerPane : {messagePane_, orderingPane_, errorPane_})
        lowerPane->setGeometry(layout.lowerPane.x(), layout.lowerPane.y(), width,
                               lowerPane->templateHeight());
    // A hidden pane gets its resize event only when shown; place its controls for the new width now.
    for (StatusPane* pane : {statusPane_, messagePane_, orderingPane_, errorPane_})
        pane->followWidth();
    buttonBar_->setGeometry(layout.buttonBar);
    consumablesPane_->setGeometry(layout.consumablesPane);
    tabHost_->setGeometry(layout.tabHost);
    banner_->setGeometry(layout.banner);
    if (QWidget* label = statusPane_->controls().Find(122)) {
        const QRect onWindow(label->mapTo(this, QPoint(0, 0)), label->size());
        picture_->setGeometry(pictureRect(onWindow));
    }
    setFixedSize(layout.client);
    if (!context_->position.isPlaced()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect placed = centredIn(QRect(QPoint(0, 0), frameGeometry().size().expandedTo(layout.client)),
                                       screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
        context_->position = {placed.x(), placed.y()};
        context_->previousPosition = context_->position;
    }
    move(context_->position.x, context_->position.y);
    switchPanes();
    tabHost_->show();
    banner_->show();
    if (isVisible())
        update();
}

void StatusMainWindow::switchPanes() {
    if (!statusPane_)
        return;
    const int connection =
        static_cast<int>(context_->status ? context_->status->connection() : ConnectionState::NotAvailable);
    const PaneVisibility v = paneVisibility(consumablesTabSelected(), context_->adviceMode, connection);
    statusPane_->setVisible(v.statusPane);
    messagePane_->setVisible(v.messagePane);
    orderingPane_->setVisible(v.orderingPane);
    if (QWidget* link = orderingPane_->controls().Find(141))
        link->setVisible(v.orderingLink);
    errorPane_->setVisible(v.errorRecoveryPane);
    consumablesPane_->setVisible(v.consumablesPane);
    buttonBar_->setVisible(v.buttonBar);
    for (const int id :
         {120, 122, 203, 204, 205, 206, 207, 208, 209, 210, 430, 431, 432, 433, 440, 441, 442, 443}) {
        if (QWidget* widget = statusPane_->controls().Find(id))
            widget->setVisible(v.tonerGroup);
    }
    picture_->setVisible(v.picture);
    if (v.picture)
        picture_->raise();
    if (QWidget* queue = buttonBar_->controls().Find(Cmd::ViewPrintQueue)) {
        queue->setVisible(v.viewPrintQueue);
        queue->setEnabled(v.viewPrintQueue);
    }
    if (QWidget* order = consumablesPane_->controls().Find(Cmd::OrderSupplies)) {
        order->setVisible(v.orderSuppliesButton);
        order->setEnabled(v.orderSuppliesButton && context_->paths.reorder.has_value());
    }
    if (isVisible())
        update();
}

void StatusMainWindow::setAdviceMode(int mode) {
    if (mode == context_->adviceMode)
        return;
    context_->adviceMode = mode;
    layOut();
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
    movePrinterSettings(oldName, newName, context_->position);
}

void StatusMainWindow::keepOnScreen() {
    QList<Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append({screen->geometry(), screen->availableGeometry()});
    const QRect frame = frameGeometry().isValid() ? frameGeometry() : geometry();
    const int border = std::max(0, (frame.width() - width()) / 2);
    const int caption = std::max(1, frame.height() - height() - border);
    const QRect placed =
        statuswindow::keepOnScreen(frame, captionArea(frame, border, caption, 3 * caption), monitors);
    if (placed.topLeft() != frame.topLeft())
        move(placed.topLeft());
}

void StatusMainWindow::display(int mode) {
    StatusController* status = context_->status.get();
    if (!status)
        return;
    status->client().readItem(Item::UserAuthority);
    if ((status->items().dword(Item::UserAuthority) & 1) == 0) {
        if (mode != 0)
            PostWindowMessage(handle_, user(9), 1, 0);
        return;
    }
    context_->openedByUser = mode != 0;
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
        if (((status->items().dword(Item::CompulsivePolling) | status->items().dword(Item::LMStatus)) & 1) ==
                0 &&
            (status->items().dword(Item::CurrentStatus, 12) & 0x8) != 0)
            PostWindowMessage(handle_, Msg::Command, Cmd::Refresh, 0);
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
    selectTab(0);
    restoreFocus();
    runTonerAlertCheck(TonerAlertMode::MayShow);
}

void StatusMainWindow::hideWindow(int byUser) {
    StatusController* status = context_->status.get();
    if (status && !context_->openedByUser)
        status->suppression = byUser == 1 ? 3 : 0;
    if (status && byUser == 0) {
        status->client().readItem(Item::PrinterExtStatus);
        status->client().readItem(Item::DualLM);
        if ((status->items().dword(Item::PrinterExtStatus) & 0x7) == 0 &&
            (status->items().dword(Item::DualLM) & 1))
            return;
    }
    if (auto* close = qobject_cast<QPushButton*>(control(158, Cmd::Close)))
        close->setDefault(true);
    context_->focusControl = Cmd::Close;
    hide();
    context_->openedByUser = false;
}

void StatusMainWindow::teardown() {
    if (tornDown_)
        return;
    tornDown_ = true;
    if (context_->status)
        context_->status->closeSession();
    if (tonerAlert_)
        tonerAlert_->hide();
    if (helpWarnings_)
        helpWarnings_->Close();
    if (context_->beeper)
        context_->beeper->Stop();
    savePosition();
    hide();
}

void StatusMainWindow::savePosition() {
    positionSaver_->stop();
    if (context_->position.isPlaced())
        statuswindow::savePosition(context_->printerName, context_->position);
}

void StatusMainWindow::viewPrintQueue() {
    const QStringList arguments{printQueueUrl(context_->printerName)};
    if (context_->launch)
        context_->launch(QStringLiteral("xdg-open"), arguments);
}

void StatusMainWindow::command(int id) {
    switch (id) {
    case Cmd::Cancel:
    case Cmd::Close:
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
    if (context_->status && context_->status->handleMessage(message))
        return 0;
    return 0;
}

bool StatusMainWindow::event(QEvent* event) {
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
    event->ignore();
    if (!tornDown_)
        CloseStatusWindow(static_cast<PswWindow>(handle_), 1);
}

void StatusMainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isMinimized() || !isVisible())
        return;
    context_->previousPosition = context_->position;
    context_->position = {frameGeometry().x(), frameGeometry().y()};
    positionSaver_->start();
}

// As the dialog it was: Escape closes the window, Enter presses the default button (Close). Keys a control
// takes for itself never get here.
void StatusMainWindow::keyPressEvent(QKeyEvent* event) {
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
        keepOnScreen();
        layOut();
    }
}

void StatusMainWindow::rememberFocus(QWidget* now) {
    if (!now || now->window() != this)
        return;
    const int id = ui::ControlIdOf(now) ? ui::ControlIdOf(now) : now->property("controlId").toInt();
    if (std::find(rememberedControls.begin(), rememberedControls.end(), id) == rememberedControls.end())
        return;
    context_->focusControl = (isMinimized() || !isVisible()) ? Cmd::Close : id;
}

void StatusMainWindow::restoreFocus() {
    if (!buttonBar_)
        return;
    QWidget* target = context_->focusControl == 159 ? tabBar_ : nullptr;
    for (StatusPane* candidate :
         {buttonBar_, statusPane_, messagePane_, orderingPane_, errorPane_, consumablesPane_}) {
        if (!target && candidate->isVisible())
            target = candidate->controls().Find(context_->focusControl);
    }
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = buttonBar_->controls().Find(Cmd::Close);
        if (auto* close = qobject_cast<QPushButton*>(target))
            close->setDefault(true);
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace tavo::statuswindow
