// The status window's parts: the banner, the two tabs with their panes built from the templates, and which
// panes show for the advice mode and the selected tab.
#include "platform/messages/WindowMessages.h"
#include "platform/ui/DialogBuilder.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"
#include "statuswindow/window/PaneTemplates.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "statuswindow/window/WindowMessageIds.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

namespace tavo::statuswindow {
namespace {

// The tab style sheet receives this minus 16, so min-width is set to 104px.
constexpr int TabMinimumWidth = 120;
constexpr QRgb AdviceRed = 0xFFFF0000;

} // namespace

// The banner is disabled and given a caption; PaintBanner draws its content.
void StatusMainWindow::buildBanner() {
    banner_ = new ui::OwnerDrawWidget(this);
    banner_->setObjectName(QStringLiteral("LogoBmp"));
    banner_->setEnabled(false);
    banner_->SetCaption(text(PaneText::BannerName));
    banner_->SetPainter(PaintBanner);
}

// The window has two tabs, from texts 1002 and 1003; index 1 is the consumables tab. A tab change
// switches the panes at once and also posts a Refresh command to the window's own handle, which
// runs later through the message queue.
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

// Control 141 is created as a rich-text label instead of the template's control. The built
// controls go into the pane's map, and the template height is converted to pixels with the
// builder's units for that template.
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
    // Only the button bar, pane 158, has its buttons laid out again side by side.
    if (paneId == 158)
        reflowButtons(pane, units);
    // The advice line is drawn in red on the message and ordering panes.
    if (auto* advice = pane->controls().Get<QLabel>(131)) {
        QPalette red = advice->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgb(AdviceRed));
        advice->setPalette(red);
    }
    // The caption is HTML-escaped, so a text containing & or < still shows as plain text.
    // Activating the link sends command 141 to the pane procedure, the same way a button click
    // does.
    if (auto* link = pane->controls().Get<QLabel>(141)) {
        const QString caption = text(1600);
        link->setText(QStringLiteral("<a href=\"order\" style=\"color:#0000ff; font-weight:bold;\">%1</a>")
                          .arg(caption.toHtmlEscaped()));
        link->setAccessibleName(caption);
        connect(link, &QLabel::linkActivated, pane, [pane, paneProcedure] {
            paneProcedure(static_cast<PswWindow>(pane->handle()), Msg::Command, 141, 0);
        });
    }
    // Each button's click and each LinkLabel's activation reach the pane procedure as
    // Msg::Command, with the control id as the word parameter.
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
    // Controls 203 to 206 get gauge painters: gauge i is drawn by paintGauge(i), so control 205
    // draws index 2.
    for (int i = 0; i < 4; ++i) {
        if (auto* gauge = pane->controls().Get<ui::OwnerDrawWidget>(203 + i))
            gauge->SetPainter([this, i](QPainter& painter, const QRect&) { paintGauge(painter, i); });
    }
    // Each paint renders the artwork at the widget's current size and at the device's pixel ratio.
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
    // Panes start hidden; switchPanes decides which ones show.
    pane->hide();
    return pane;
}

void StatusMainWindow::buildPanes() {
    // Runs only once: an existing status pane ends it. The panes must exist before buildLinks,
    // which reaches controls on panes 155 and 157. The picture must exist before layOut places it.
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

// A linear search over the six panes; it returns null before buildPanes has run or for an unknown
// id.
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

// The lower pane follows the advice mode and defaults to the message pane. The width is the larger
// of the status pane's width and the widest content seen so far. All three lower panes share one
// spot and that width, each at its own template height.
void StatusMainWindow::layOut() {
    if (!statusPane_)
        return;
    const AdviceView advice = adviceView(context_->adviceMode);
    const StatusPane* lower = advice.lowerPane == LowerPane::Ordering        ? orderingPane_
                              : advice.lowerPane == LowerPane::ErrorRecovery ? errorPane_
                                                                             : messagePane_;
    const int width = std::max(statusPane_->width(), contentWidth_);
    const int tabRow = tabBar_->sizeHint().height();
    // The top margin clears the tab row plus one pixel.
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
    // The picture sits relative to label 122. The label's position is mapped into the window's
    // coordinates because the picture is a child of the window, not of the pane.
    if (QWidget* label = statusPane_->controls().Find(122)) {
        const QRect onWindow(label->mapTo(this, QPoint(0, 0)), label->size());
        picture_->setGeometry(pictureRect(onWindow));
    }
    setFixedSize(layout.client);
    // With no stored position, the frame (at least the client size) is centred on the primary
    // screen's work area. That spot is recorded as both the current and the previous position.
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

// paneVisibility decides from the selected tab, the advice mode and the connection, which is
// NotAvailable when there is no status controller; this method only applies the result.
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
    // These status pane controls, including the gauges 203 to 206, all follow v.tonerGroup.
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
        // Being shown is not enough: without a reorder registration the button is also disabled.
        order->setEnabled(v.orderSuppliesButton && context_->paths.reorder.has_value());
    }
    if (isVisible())
        update();
}

// An unchanged mode returns early, so a repeated advice result does not lay the window out again.
void StatusMainWindow::setAdviceMode(int mode) {
    if (mode == context_->adviceMode)
        return;
    context_->adviceMode = mode;
    layOut();
}

} // namespace tavo::statuswindow
