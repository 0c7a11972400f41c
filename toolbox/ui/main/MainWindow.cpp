/*
 * Builds and runs the main dialog. BuildControls makes the header, band, help link and tab bar
 * from kMainTemplate, then creates the NavigationPane, which holds the pages and the status line.
 * resizeEvent drives LayoutClient, which stacks header, band, tab strip and panel and fits the
 * pane inside the panel; the first showEvent applies the dpi-based size once. A tab change meets
 * the pane's leave question in the event filter before the tab bar moves, and leaveAsked_ stops
 * TabChanged from asking it a second time. Closing goes through the exit question in closeEvent,
 * and the destructor stops the status thread before it deletes the pane.
 */
#include "toolbox/ui/main/MainWindow.h"

#include "platform/ui/DialogBuilder.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "platform/ui/TextFit.h"
#include "toolbox/res/art/ToolboxArtwork.h"
#include "toolbox/ui/main/MainWindowSize.h"
#include "toolbox/ui/main/PageFactory.h"
#include "toolbox/ui/shell/AppConstants.h"
#include "toolbox/ui/shell/HelpPath.h"
#include "toolbox/ui/shell/StartupLog.h"
#include "toolbox/ui/shell/WindowMessage.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <utility>

namespace tavo::toolbox {

namespace {

using namespace ui;

// The template's positions are only a start: LayoutClient and PlaceHelpLink move the header, band,
// tabs and link once the window has a size.
const DialogTemplate kMainTemplate{
    DialogId::MainWindow,
    318,
    233,
    0,
    {},
    9,
    {
        {MainControl::Header, ControlKind::Picture, 0, 0, 0, 318, 14, Style::FixedSize | Style::NoTabStop},
        {MainControl::Band, ControlKind::Picture, 0, 0, 35, 2, 10, Style::FixedSize | Style::NoTabStop},
        {MainControl::HelpLink, ControlKind::Link, MainTextId::Help, 280, 30, 31, 14},
        {MainControl::Tabs, ControlKind::Tab, 0, 0, 21, 318, 230, Style::FixedSize},
    }};

constexpr int HelpIconSize = 16;
constexpr int HelpIconGap = 21; // the region left of the link that holds its icon

// Both helpers read the size from the artwork set on each call, so the layout follows whatever art
// is loaded.
int ArtHeight(int id) {
    return ToolboxArtwork().Size(id).height();
}
int ArtWidth(int id) {
    return ToolboxArtwork().Size(id).width();
}

// Default help opener: hands the file to the desktop as a local-file URL and returns whether the
// desktop accepted it.
bool OpenWithDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// context_ is built from setup_.resources, so setup_ must stay declared, and therefore
// initialised, before context_. The keyboard target is registered only when every control was
// made.
MainWindow::MainWindow(MainWindowSetup setup, const QString& target, int connectionType, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), context_(setup_.resources) {
    setObjectName(MainWindowClass);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ToolboxArtwork().Icon(ArtId::AppIcon));
    context_.target = target;
    context_.connectionType = connectionType;
    context_.ownerWindow = this;
    context_.startDelay = setup_.queuesSwitched;
    setWindowTitle(JoinTitle(PrinterTitle, target));
    BuildControls();
    if (valid_ && setup_.setKeyboardTarget)
        setup_.setKeyboardTarget(this);
}

MainWindow::~MainWindow() {
    // Gone from the screen before the status line's thread is joined.
    hide();
    if (pane_ != nullptr)
        pane_->StopStatus();
    // The pane and its pages go before the printer context they point to: a job orphaned here never reaches
    // a half-destroyed window.
    delete pane_;
    pane_ = nullptr;
    // Unregisters the keyboard filter's target so that it no longer points at this window.
    if (setup_.setKeyboardTarget)
        setup_.setKeyboardTarget(nullptr);
}

// A missing control, a failed tab or a failed pane marks the window invalid and stops building at
// that point; pane_ can then stay null, which LayoutClient, TabChanged and eventFilter check.
void MainWindow::BuildControls() {
    DialogBuilder builder(setup_.resources.texts);
    BuildOptions options;
    // Texts are not fitted in bulk here; only the help link is fitted further down, with
    // FitControlToText.
    options.fitTexts = false;
    controls_ = builder.Build(kMainTemplate, this, options);

    auto* header = controls_.Get<OwnerDrawWidget>(MainControl::Header);
    auto* band = controls_.Get<OwnerDrawWidget>(MainControl::Band);
    auto* link = controls_.Get<LinkLabel>(MainControl::HelpLink);
    auto* tabs = controls_.Get<QTabBar>(MainControl::Tabs);
    if (header == nullptr || band == nullptr || link == nullptr || tabs == nullptr) {
        valid_ = false;
        return;
    }
    header->SetCaption(ToolboxArtwork().Description(ArtId::HeaderLeft));
    header->SetPainter([this](QPainter& painter, const QRect& rect) { PaintHeader(painter, rect); });
    band->SetCaption(ToolboxArtwork().Description(ArtId::BandLeft));
    band->SetPainter([this](QPainter& painter, const QRect& rect) { PaintBand(painter, rect); });
    // The band's mouse releases go to eventFilter, which opens help for clicks on the icon left of
    // the link.
    band->installEventFilter(this);

    // The tab control's panel: a frame under the tab strip that holds the pane.
    tabPanel_ = new QFrame(this);
    tabPanel_->setFrameShape(QFrame::StyledPanel);
    // Kept below its siblings so the frame is drawn behind the tab bar and the pane.
    tabPanel_->lower();
    tabs->setDrawBase(true);
    tabs->setExpanding(false);
    tabs->setAccessibleName(setup_.resources.Text(MainTextId::ToolBox));
    // One tab per text id; a negative index from addTab counts as a failure.
    for (const int textId : TabTextIds()) {
        if (tabs->addTab(setup_.resources.Text(textId)) < 0) {
            valid_ = false;
            return;
        }
    }
    link->SetText(setup_.resources.Text(MainTextId::Help));
    // The accessible name drops the mnemonic marker of the displayed text.
    link->setAccessibleName(ui::WithoutMnemonic(link->Text()));
    FitControlToText(link, FitMode::Exact);
    link->raise();
    connect(link, &LinkLabel::activated, this, &MainWindow::OpenHelp);

    // The pages and the status probe fall back to empty pages and the real printer when the setup
    // leaves them unset.
    pane_ = new NavigationPane(setup_.pages ? setup_.pages : EmptyPages(),
                               setup_.statusProbe ? setup_.statusProbe : PrinterStatusProbe(), this);
    // The pane learns the starting tab before Create builds it.
    pane_->SetInitialTab(tabs->currentIndex());
    if (!pane_->Create(NavigationPaneTemplateId, this, &context_)) {
        valid_ = false;
        return;
    }
    pane_->show();
    // Connected only once the pane exists.
    connect(tabs, &QTabBar::currentChanged, this, &MainWindow::TabChanged);
    // Installed so that RefuseTabChange sees clicks, keys and wheel turns before the tab bar acts
    // on them.
    tabs->installEventFilter(this);
    setFocusProxy(nullptr);
}

QTabBar* MainWindow::Tabs() const {
    return controls_.Get<QTabBar>(MainControl::Tabs);
}

int MainWindow::ScreenDpi() const {
    const QScreen* screen = this->screen();
    // 96 dpi when the window has no screen yet.
    return screen != nullptr ? qRound(screen->logicalDotsPerInchX()) : 96;
}

int MainWindow::WorkAreaHeight() const {
    const QScreen* screen = this->screen();
    // 600 pixels when there is no screen.
    return screen != nullptr ? screen->availableGeometry().height() : 600;
}

// MainWindowSizeFor gives sizes with the frame included, so the frame margins are subtracted to
// get client sizes, and the margins are zero without a native window. Example: a width of 770 with
// an 8-pixel frame on each side gives a fixed client width of 754.
void MainWindow::ApplyInitialSize() {
    const MainWindowSize size = MainWindowSizeFor(ScreenDpi(), WorkAreaHeight());
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The width is fixed; the height moves between its limits.
    setMinimumSize(size.width - frameWidth, size.minHeight - frameHeight);
    setMaximumSize(size.width - frameWidth, size.maxHeight - frameHeight);
    resize(size.width - frameWidth, size.initialHeight - frameHeight);
    if (const QScreen* screen = this->screen()) {
        // The outer rectangle, frame included, is centred on the screen's full geometry, not on
        // its work area.
        QRect placed(QPoint(), QSize(size.width, size.initialHeight));
        placed.moveCenter(screen->geometry().center());
        move(placed.topLeft());
    }
    LayoutClient(width(), height());
    PlaceHelpLink();
}

// Stacks from the top: header at its artwork height, band below it, then the tab strip at its size
// hint, and a panel that overlaps the strip by one pixel; the pane fills the panel minus its
// border. Example: a 50-pixel header, a 30-pixel band and cy 600 give a tab rectangle from y 80
// with height 600-30-50-3-3 = 514.
void MainWindow::LayoutClient(int cx, int cy) {
    if (pane_ == nullptr || !valid_)
        return;
    const int headerHeight = ArtHeight(ArtId::HeaderLeft);
    const int bandHeight = ArtHeight(ArtId::BandLeft);
    const int frame = 3;
    if (QWidget* header = controls_.Find(MainControl::Header))
        header->setGeometry(0, 0, cx, headerHeight);
    if (QWidget* band = controls_.Find(MainControl::Band))
        band->setGeometry(0, headerHeight, cx, bandHeight);
    QTabBar* tabs = Tabs();
    const QRect tabRect(0, bandHeight + headerHeight, cx,
                        std::max(0, cy - bandHeight - headerHeight - frame - 3));
    const int barHeight = tabs->sizeHint().height();
    tabs->setGeometry(tabRect.x(), tabRect.y(), tabRect.width(), barHeight);
    // Moved up one pixel so the panel's top edge meets the strip's base line.
    const QRect panel = tabRect.adjusted(0, barHeight - 1, 0, 0);
    tabPanel_->setGeometry(panel);
    // The display area inside the panel's frame.
    const int top = panel.top() + 3;
    const int bottom = panel.bottom() - 2;
    // An x of 1 and a width of cx-4 keep the pane off the panel's side borders; a tiny window
    // clamps negative sizes to 0.
    pane_->setGeometry(1, top, std::max(0, cx - 4), std::max(0, bottom - top));
    pane_->show();
    PlaceHelpLink();
}

// Places the link so its bottom sits 8 pixels above the band's lower edge, 16 pixels from the
// right. The band is repainted because PaintBand positions the help icon from the link's width.
void MainWindow::PlaceHelpLink() {
    QWidget* link = controls_.Find(MainControl::HelpLink);
    if (link == nullptr)
        return;
    const int y = ArtHeight(ArtId::HeaderLeft) + ArtHeight(ArtId::BandLeft) - link->height() - 8;
    link->move(width() - link->width() - 16, y);
    link->raise();
    if (QWidget* band = controls_.Find(MainControl::Band))
        band->update();
}

// Extends the link's rectangle HelpIconGap pixels to the left, so that clicks on the icon drawn
// there count as clicks on the link.
QRect MainWindow::HelpRegion() const {
    const QWidget* link = controls_.Find(MainControl::HelpLink);
    return link != nullptr ? link->geometry().adjusted(-HelpIconGap, 0, 0, 0) : QRect();
}

// Draws the fill first, then the right piece at the right edge, then the left piece over both, so
// the left art wins where they overlap. The fill is skipped when the right piece alone covers the
// width.
void MainWindow::PaintHeader(QPainter& painter, const QRect& rect) {
    const ArtworkSet& art = ToolboxArtwork();
    if (ArtWidth(ArtId::HeaderRight) < rect.width())
        DrawBitmapResource(painter, art, ArtId::HeaderFill, 0, 0);
    DrawBitmapResource(painter, art, ArtId::HeaderRight, rect.width() - ArtWidth(ArtId::HeaderRight), 0);
    DrawBitmapResource(painter, art, ArtId::HeaderLeft, 0, 0);
}

void MainWindow::PaintBand(QPainter& painter, const QRect& rect) {
    const ArtworkSet& art = ToolboxArtwork();
    DrawBitmapResource(painter, art, ArtId::BandLeft, 0, 0);
    DrawBitmapResource(painter, art, ArtId::BandRight, rect.width() - ArtWidth(ArtId::BandLeft), 0);
    if (const QWidget* link = controls_.Find(MainControl::HelpLink)) {
        // The icon lines up with HelpRegion: the link sits at width-w-16, and the 21-pixel gap
        // puts the region's start, and the icon's left edge, at width-w-37, vertically centred in
        // the band.
        const QRect icon(rect.width() - link->width() - 37, rect.height() / 2 - HelpIconSize / 2,
                         HelpIconSize, HelpIconSize);
        art.Icon(ArtId::HelpIcon).paint(&painter, icon);
    }
}

void MainWindow::OpenHelp() {
    // Topic 0 is the help's start page.
    OpenHelpTopic(0);
}

int MainWindow::CurrentHelpTopic() const {
    const PageBase* page = pane_ != nullptr ? pane_->CurrentPage() : nullptr;
    return page != nullptr ? page->TemplateId() : 0;
}

// An empty path means no help file was found for the topic; the user gets the FileMissing warning
// and nothing is opened.
void MainWindow::OpenHelpTopic(int dialogId) {
    const QString path = FindHelpFile(setup_.helpFilePath, dialogId);
    if (path.isEmpty()) {
        setup_.resources.ShowMessage(nullptr, MainTextId::FileMissing, MainTextId::ToolBox,
                                     QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The setup's opener is used when set; the value it returns is ignored.
    const auto open = setup_.openHelp ? setup_.openHelp : OpenWithDesktop;
    open(path);
}

// Runs after the tab bar has already switched. If RefuseTabChange asked already, leaveAsked_ is
// consumed and the change goes through. Otherwise the question is asked here, and Stay puts the
// old index back.
void MainWindow::TabChanged(int tab) {
    QTabBar* tabs = Tabs();
    if (tab == currentTab_ || pane_ == nullptr)
        return;
    const bool asked = std::exchange(leaveAsked_, false);
    if (!asked && pane_->ConfirmLeavePage() == LeaveAnswer::Stay) {
        // Signals are blocked so that restoring the old index does not re-enter TabChanged.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(currentTab_);
        return;
    }
    currentTab_ = tab;
    pane_->ShowTab(tab);
}

// Overridden empty, because QDialog's accept would hide the window and end it with Accepted.
void MainWindow::accept() {}

void MainWindow::reject() {
    // Escape goes through close(), so it meets the same exit question as the close button.
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once the user has answered OK, closing_ lets any later close pass without the question.
    if (closing_) {
        event->accept();
        return;
    }
    const QString question = setup_.resources.Text(MainTextId::ExitQuestion);
    // The question names the program; its text has a "%s" for it.
    const QString text =
        QString(question).replace(QStringLiteral("%s"), setup_.resources.Text(MainTextId::ToolBox));
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // The resources' messageBox hook, when set, answers in place of a real box; the text built
    // above is used only by the real box.
    if (setup_.resources.messageBox) {
        answer = setup_.resources.messageBox(this, MainTextId::ExitQuestion, MainTextId::ToolBox,
                                             QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    } else {
        QMessageBox box(QMessageBox::Question, setup_.resources.Text(MainTextId::ToolBox), text,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    // Any answer but OK keeps the window open.
    if (answer != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    // The window is hidden and the status refresher stopped before done() ends the modal loop.
    closing_ = true;
    event->accept();
    hide();
    if (pane_ != nullptr)
        pane_->StopStatus();
    QDialog::done(QDialog::Accepted);
}

void MainWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The size rules and the start-up trace run on the first show only, so later shows keep the
    // user's height.
    if (!sized_) {
        sized_ = true;
        ApplyInitialSize();
        TraceShown();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Every resize re-runs the layout; the width limits pin the width, so only the height varies.
    LayoutClient(width(), height());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1:
        // F1 opens the help for the shown page's dialog id, or the start page (0) when no page is
        // shown.
        OpenHelpTopic(CurrentHelpTopic());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter never closes the window; a focused button still takes it.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The leave question comes before the tab bar shows another tab: a click on another tab or a key that moves
// to one asks first, and Cancel leaves the bar as it was. True when the event is refused.
bool MainWindow::RefuseTabChange(QEvent* event) {
    QTabBar* tabs = Tabs();
    const int current = tabs->currentIndex();
    // A target of -1 means the event would not change the tab.
    int target = -1;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            target = tabs->tabAt(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Arrow keys move one tab either way. A target past either end fails the range check
        // below, so there is no wrap-around: on tab 0, Left gives -1 and the event passes
        // untouched.
        if (key == Qt::Key_Left || key == Qt::Key_Up)
            target = current - 1;
        else if (key == Qt::Key_Right || key == Qt::Key_Down)
            target = current + 1;
        else if (key == Qt::Key_Home)
            target = 0;
        else if (key == Qt::Key_End)
            target = tabs->count() - 1;
    } else if (event->type() == QEvent::Wheel) {
        return true; // a wheel turn over the tabs never changes the page
    }
    // For an out-of-range or unchanged target, the tab bar handles the event itself and no
    // question is asked.
    if (target < 0 || target >= tabs->count() || target == current)
        return false;
    // Stay swallows the event, so the tab bar never moves.
    if (pane_->ConfirmLeavePage() == LeaveAnswer::Stay)
        return true;
    // The answer is remembered for TabChanged, which the tab bar calls while it handles this
    // event. The zero-delay timer clears the flag if no tab change followed, so a later change
    // still asks.
    leaveAsked_ = true;
    QTimer::singleShot(0, this, [this] { leaveAsked_ = false; });
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Tab bar events reach RefuseTabChange only once the pane exists, because it asks the pane.
    if (watched == Tabs() && pane_ != nullptr && RefuseTabChange(event))
        return true;
    if (watched == controls_.Find(MainControl::Band) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // HelpRegion is in window coordinates, so the release position is mapped from the band
        // into the window.
        const QPoint inWindow = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && HelpRegion().contains(inWindow)) {
            OpenHelp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Start-up trace for the start-time measurement: when the window, its first page and the first printer status
// appeared (milliseconds since the epoch, so a script can compare them with the process start).
void MainWindow::TraceShown() {
    // Each trace stamps its own moment: now runs when a line is written, not when the lambda is
    // set up.
    const auto now = [] { return QString::number(QDateTime::currentMSecsSinceEpoch()); };
    TraceStartup(QStringLiteral("main-window-shown %1").arg(now()));
    // The zero-delay timer logs the first page once the event loop has run after the show, and
    // only if a page with a window exists by then.
    QTimer::singleShot(0, this, [this, now] {
        if (pane_ != nullptr && pane_->CurrentPage() != nullptr && pane_->CurrentPage()->HasWindow())
            TraceStartup(QStringLiteral("first-page-shown %1").arg(now()));
    });
    // The single-shot connection logs only the first status text.
    if (pane_ != nullptr && pane_->Status() != nullptr) {
        connect(
            pane_->Status(), &StatusRefresher::textReady, this,
            [now] { TraceStartup(QStringLiteral("status-line %1").arg(now())); }, Qt::SingleShotConnection);
    }
}

// Handles messages from outside. An instance probe gets 1 when its text equals instanceTitle,
// ignoring case, and 0 otherwise. Keyboard activity is forwarded to the shown page, with wParam as
// the message. Every window message counts as handled.
bool MainWindow::event(QEvent* event) {
    if (event->type() == WindowMessageEvent::EventType()) {
        auto* message = static_cast<WindowMessageEvent*>(event);
        if (message->Message() == PageMessage::InstanceProbe) {
            message->SetResult(message->Text().compare(setup_.instanceTitle, Qt::CaseInsensitive) == 0 ? 1
                                                                                                       : 0);
        } else if (message->Message() == PageMessage::KeyboardActivity && pane_ != nullptr &&
                   pane_->CurrentPage() != nullptr) {
            PostPageMessage(pane_->CurrentPage(), static_cast<int>(message->WParam()), 0, message->LParam());
        }
        return true;
    }
    // What's This events are swallowed, so the help-pointer mode never starts.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode)
        return true;
    return QDialog::event(event);
}

} // namespace tavo::toolbox
