#include "toolbox/ui/page/PageBase.h"

#include "platform/ui/DialogBuilder.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "platform/ui/TextFit.h"
#include "toolbox/comm/dialogs/PasswordDialog.h"
#include "toolbox/comm/dialogs/ProgressDialog.h"
#include "toolbox/ui/page/PageExchange.h"
#include "toolbox/ui/utilities/ReportList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace tavo::toolbox {
namespace {

constexpr std::array<int, 4> applyButtonIds = {PageControl::Apply, PageControl::ApplyCopy,
                                               PageControl::Restart, PageControl::RestartCopy};

bool IsApplyButton(int id) {
    return std::find(applyButtonIds.begin(), applyButtonIds.end(), id) != applyButtonIds.end();
}

constexpr int DeferredReadMs = 20;

bool CanTakeFocus(const QWidget* widget) {
    return widget != nullptr && widget->isEnabled() && widget->isVisibleTo(widget->parentWidget()) &&
           widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

PageBase::PageBase(QWidget* parent)
    : QWidget(parent), viewport_(new QWidget(this)), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    scrollBar_->setEnabled(false);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        // The page moves its content itself; the bar only reports what was asked.
        const int thumb = scrollBar_->sliderPosition();
        scrollBar_->setSliderPosition(scrollPos_);
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            VScroll(ScrollCode::LineUp);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            VScroll(ScrollCode::LineDown);
            break;
        case QAbstractSlider::SliderPageStepSub:
            VScroll(ScrollCode::PageUp);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            VScroll(ScrollCode::PageDown);
            break;
        case QAbstractSlider::SliderToMinimum:
            VScroll(ScrollCode::Top);
            break;
        case QAbstractSlider::SliderToMaximum:
            VScroll(ScrollCode::Bottom);
            break;
        case QAbstractSlider::SliderMove:
            VScroll(ScrollCode::ThumbTrack, thumb);
            break;
        default:
            break;
        }
    });
    hide();
}

PageBase::~PageBase() {
    // A job still running ends by itself; its replies are refused from now on. The status line goes back
    // to its idle period, which the job's end would have asked for.
    if (exchange_) {
        exchange_->Orphan();
        PostPageMessage(parentWidget(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
    }
}

QString PageBase::Text(int textId) const {
    return context_ != nullptr ? context_->resources.Text(textId) : QString();
}

ValueTexts PageBase::Values() const {
    return context_ != nullptr ? context_->resources.Values() : ValueTexts{};
}

bool PageBase::Create(int templateId, QWidget* parent, PrinterContext* context) {
    DestroyWindow();
    const ui::DialogTemplate* dialog = FindTemplate(templateId);
    if (context == nullptr || dialog == nullptr || !context->resources.HasTemplate(templateId))
        return false;
    context_ = context;
    templateId_ = templateId;
    if (parent != nullptr && parentWidget() != parent)
        setParent(parent);

    auto* content = new QWidget(viewport_);
    ui::DialogBuilder builder(context->resources.texts);
    builder.SetKindFactory(ui::ControlKind::ListView,
                           [](const ui::ControlTemplate&, QWidget* owner) { return new ReportList(owner); });
    PrepareBuilder(builder);
    controls_ = builder.Build(*dialog, content);
    content_ = content;
    content->installEventFilter(this);
    content->move(0, 0);
    content->show();
    ConnectApplyButtons();
    GuardWheel();
    if (dialog->titleTextId != 0)
        setAccessibleName(ui::WithoutMnemonic(Text(dialog->titleTextId)));
    scrollBar_->setAccessibleName(Text(PageTextId::ScrollBarName));
    InitPage();
    return true;
}

void PageBase::DestroyWindow() {
    // A job still running may finish, but its replies no longer reach any control (ReplyFromWorker).
    delete content_.data();
    content_ = nullptr;
    controls_ = ui::ControlMap();
    scrollPos_ = 0;
    contentHeight_ = 0;
    UpdateScrollBar();
}

void PageBase::InitPage() {
    contentHeight_ = content_ != nullptr ? content_->height() : 0;
    scrollPos_ = 0;
    if (content_ != nullptr)
        content_->move(0, 0);
    OnSize(viewport_->height());
    EnableApplyButtons(false);
}

void PageBase::SetScrollable(bool scrollable) {
    scrollable_ = scrollable;
    scrollBar_->setVisible(scrollable);
    resizeEvent(nullptr);
}

// ---- exchanges ----

int PageBase::RequestExchange(const QString& command, quint32 statusOption, quint32 flags,
                              int delayAfterSendMs, const QString& secondCommand) {
    if (exchange_ || context_ == nullptr || context_->ExchangeUnfinished())
        return 0;
    command_ = command;
    statusOption_ = statusOption;
    flags_ = flags;
    delayAfterSendMs_ = delayAfterSendMs;
    secondCommand_ = secondCommand;
    const bool modal = (flags & CommFlag::ModalProgress) != 0;
    const PageResources& resources = context_->resources;
    const MessageSink sink = [resources](QWidget* owner, int textId) {
        resources.ShowMessage(owner, textId, PageTextId::ToolBox, QMessageBox::Warning, QMessageBox::Ok);
    };

    quint32 effective = flags;
    if (context_->connectionType == PrinterConnection::TypeNetwork)
        effective |= CommFlag::KeepAlive;
    if (context_->startDelay) {
        effective |= CommFlag::DelayStart;
        context_->startDelay = false;
    }
    // The password dialog belongs to no window of the page: the job may outlive the page.
    auto exchange = std::make_shared<PageExchange>(
        *this, std::make_unique<DialogPasswordPrompt>(nullptr, resources.texts, sink));
    CommRequest& request = exchange->request;
    request.SetConnection(&context_->connection, context_->target, context_->connectionType);
    request.SetCommand(command, statusOption, effective, delayAfterSendMs, secondCommand);
    request.panelPassword = context_->panelPassword;

    QPointer<ProgressDialog> progress;
    if (modal) {
        if (!resources.HasTemplate(ProgressDialog::DialogId)) {
            ShowMessage(PageTextId::CommunicationFailed, PageTextId::ToolBox, QMessageBox::Warning);
            return 0;
        }
        progress = new ProgressDialog(resources.texts, sink, this);
        progress->SetOwnerFailure([this](int code) { OnFailure(code); });
        exchange->SetProgress(progress);
    }

    PostPageMessage(parentWidget(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodDuringExchangeMs);
    exchange_ = exchange;
    context_->RegisterExchange(exchange);
    if (progress) {
        exchange->MarkEnded(); // a modal run ends here, not in the posted join
        // Up before the worker starts, which waits only a short while for it. exec() below cannot make an
        // already visible window modal, so it blocks its owner from the start.
        progress->setWindowModality(Qt::WindowModal);
        progress->show();
        exchange->ProgressShown();
    }
    if (!exchange->Start()) {
        exchange_.reset();
        delete progress.data();
        ShowMessage(PageTextId::CommunicationFailed, PageTextId::ToolBox, QMessageBox::Warning);
        exchange->MarkEnded();
        ExchangeEnded(*exchange, 0, false);
        return 0;
    }
    if (!modal)
        return 0;

    QPointer<PageBase> self(this);
    const QPointer<QWidget> pane(parentWidget());
    const int verdict = progress->exec();
    if (!self) {
        exchange->Orphan(); // the page went while its window ran; the job ends by itself
        PostPageMessage(pane.data(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
        return 0;
    }
    delete progress.data();
    exchange->Join(); // the worker posted its end: it is leaving
    const int result = verdict == QDialog::Accepted ? 1 : 0;
    ExchangeEnded(*exchange, result);
    return result;
}

void PageBase::ExchangeEnded(PageExchange& exchange, int result, bool workerRan) {
    Q_UNUSED(result);
    if (exchange_.get() == &exchange)
        exchange_.reset();
    // The worker may have asked the user for the panel password: the next job presents it without asking.
    if (context_ != nullptr && workerRan)
        context_->panelPassword = exchange.request.panelPassword;
    if ((flags_ & CommFlag::NotifyDone) != 0)
        PostPageMessage(this, PageMessage::Done);
    PostPageMessage(parentWidget(), PageMessage::StatusRefresh);
    PostPageMessage(parentWidget(), PageMessage::StatusTimer, StatusTimerId, StatusPeriodIdleMs);
}

int PageBase::ReplyFromWorker(const PjlReplyItems& items, quint32 lParam) {
    // A page without its window has nothing to show the reply in: the job ends, the page stays as it is.
    if (!HasWindow())
        return CommResult::Failure;
    return OnReply(items, lParam);
}

void PageBase::FailureFromWorker(int code) {
    OnFailure(code);
}

void PageBase::RepeatFromWorker(CommRequest& request) {
    OnRepeat(request);
}

int PageBase::OnReply(const PjlReplyItems&, quint32) {
    return CommResult::Failure;
}

void PageBase::OnRepeat(CommRequest&) {}

void PageBase::OnFailure(int) {}

void PageBase::OnApply(bool) {}

bool PageBase::ApplySettings(const QString& commands, bool restart) {
    if (commands.isEmpty())
        return false;
    if (RequestExchange(commands, 0, restart ? PageFlags::ApplyRestart : PageFlags::Apply, 0) != 1)
        return false;
    EnableApplyButtons(false);
    return true;
}

// ---- Apply buttons and the changed state ----

void PageBase::ConnectApplyButtons() {
    for (const int id : applyButtonIds) {
        if (auto* button = controls_.Get<QAbstractButton>(id)) {
            const bool restart = id == PageControl::Restart || id == PageControl::RestartCopy;
            connect(button, &QAbstractButton::clicked, this, [this, restart] { OnApply(restart); });
        }
    }
}

void PageBase::EnableApplyButtons(bool enable) {
    QWidget* focused = QApplication::focusWidget();
    int focusedId = 0;
    for (const int id : applyButtonIds) {
        QWidget* button = controls_.Find(id);
        if (button == nullptr)
            continue;
        if (!enable) {
            if (auto* push = qobject_cast<QPushButton*>(button)) {
                push->setDefault(false);
                push->setAutoDefault(false);
            }
            if (button == focused)
                focusedId = id;
        }
        button->setEnabled(enable);
    }
    if (focusedId == 0)
        return;
    // The focus goes to the next control of the template that can take it, else to the previous one.
    const QList<int> ids = controls_.Ids();
    const qsizetype at = ids.indexOf(focusedId);
    for (qsizetype i = at + 1; i < ids.size(); ++i) {
        if (QWidget* next = controls_.Find(ids[i]); CanTakeFocus(next)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (QWidget* previous = controls_.Find(ids[i]); CanTakeFocus(previous)) {
            previous->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool PageBase::HasUnappliedChanges() const {
    const QWidget* apply = controls_.Find(PageControl::Apply);
    return apply != nullptr && apply->isEnabled();
}

bool PageBase::ConfirmLeave() {
    if (!HasUnappliedChanges())
        return true;
    if (ShowMessage(PageTextId::CancelChanges, PageTextId::ToolBox, QMessageBox::Question,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    controls_.Find(PageControl::Apply)->setEnabled(false);
    return true;
}

void PageBase::WatchForChanges(std::span<const int> controlIds) {
    // Only the user's edits count: a refresh from the printer never turns the Apply buttons on.
    const auto changed = [this] {
        if (!UpdatingControls())
            EnableApplyButtons(true);
    };
    for (const int id : controlIds) {
        QWidget* control = controls_.Find(id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textEdited, this, changed);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            connect(text, &QPlainTextEdit::textChanged, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            connect(combo, &QComboBox::activated, this, changed);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::clicked, this, changed);
        else if (auto* address = qobject_cast<ui::IpAddressEdit*>(control))
            connect(address, &ui::IpAddressEdit::edited, this, changed);
        else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control))
            connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, changed);
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            connect(spin, &QSpinBox::valueChanged, this, changed);
    }
}

// ---- table-driven helpers ----

bool PageBase::SetControlTexts(std::span<const ControlTextRow> rows) {
    bool all = true;
    for (const ControlTextRow& row : rows) {
        QWidget* control = controls_.Find(row.controlId);
        if (control == nullptr) {
            all = false;
            continue;
        }
        ui::SetControlText(control, row.textId == -1 ? QString() : Text(row.textId));
        if (row.fit) {
            // The text's extent plus the margins the original platform adds around it.
            const QSize needed =
                control->fontMetrics().size(Qt::TextShowMnemonic, ui::ControlTextOf(control));
            control->resize(needed.width() + 15, needed.height() + 4);
        }
    }
    return all;
}

bool PageBase::EnableControls(std::span<const int> controlIds, bool enable) {
    bool all = true;
    for (const int id : controlIds) {
        QWidget* control = controls_.Find(id);
        if (control == nullptr) {
            all = false;
            continue;
        }
        if (!enable || !IsApplyButton(id))
            control->setEnabled(enable);
    }
    return all;
}

bool PageBase::ShowControls(std::span<const int> controlIds, bool show) {
    bool all = true;
    for (const int id : controlIds) {
        QWidget* control = controls_.Find(id);
        if (control == nullptr) {
            all = false;
            continue;
        }
        control->setVisible(show);
    }
    return all;
}

QMessageBox::StandardButton PageBase::ShowMessage(int textId, int captionId, QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons,
                                                  const QStringList& args) {
    if (context_ == nullptr)
        return QMessageBox::NoButton;
    return context_->resources.ShowMessage(this, textId, captionId, icon, buttons, args);
}

bool PageBase::AskRestart() {
    return ShowMessage(PageTextId::RestartQuestion, PageTextId::ToolBox, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void PageBase::GuardWheel() {
    // A turn of the wheel over a choice or number field that the user has not entered scrolls the page;
    // Qt would change the value under the pointer and so edit a setting unseen.
    for (const int id : controls_.Ids()) {
        QWidget* control = controls_.Find(id);
        if (qobject_cast<QComboBox*>(control) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(control) != nullptr) {
            control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(this);
        }
    }
}

// ---- scrolling ----

void PageBase::resizeEvent(QResizeEvent*) {
    const int barWidth = scrollable_ ? scrollBar_->sizeHint().width() : 0;
    viewport_->setGeometry(0, 0, std::max(0, width() - barWidth), height());
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    if (content_ != nullptr)
        content_->resize(std::max(content_->width(), viewport_->width()), content_->height());
    OnSize(viewport_->height());
}

void PageBase::OnSize(int viewHeight) {
    const int maxPos = viewHeight < contentHeight_ ? contentHeight_ - viewHeight : 0;
    if (scrollPos_ > maxPos) {
        ScrollContentBy(scrollPos_ - maxPos);
        scrollPos_ = maxPos;
    }
    viewHeight_ = viewHeight;
    UpdateScrollBar();
}

void PageBase::UpdateScrollBar() {
    const int maxPos = std::max(0, contentHeight_ - viewHeight_);
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, maxPos);
    scrollBar_->setPageStep(std::max(1, viewHeight_));
    scrollBar_->setSingleStep(LineStep);
    scrollBar_->setSliderPosition(scrollPos_);
    scrollBar_->setEnabled(maxPos > 0);
}

void PageBase::ScrollContentBy(int delta) {
    if (content_ != nullptr && delta != 0)
        content_->move(content_->x(), content_->y() + delta);
}

void PageBase::VScroll(int code, int thumbPosition) {
    const int max = contentHeight_ - viewHeight_;
    const int pos = scrollPos_;
    int delta = 0;
    switch (code) {
    case ScrollCode::LineUp:
        if (pos <= 0)
            return;
        delta = -std::min(pos, LineStep);
        break;
    case ScrollCode::LineDown:
        if (pos >= max)
            return;
        delta = std::min(max - pos, LineStep);
        break;
    case ScrollCode::PageUp:
        if (pos <= 0)
            return;
        delta = -std::min(pos, PageStep);
        break;
    case ScrollCode::PageDown:
        if (pos >= max)
            return;
        delta = std::min(max - pos, PageStep);
        break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        delta = thumbPosition - pos;
        break;
    case ScrollCode::Top:
        if (pos <= 0)
            return;
        delta = -std::min(pos, max);
        break;
    case ScrollCode::Bottom:
        if (pos >= max)
            return;
        delta = max - pos;
        break;
    default:
        return;
    }
    scrollPos_ = pos + delta;
    {
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setSliderPosition(scrollPos_);
    }
    ScrollContentBy(-delta);
}

void PageBase::wheelEvent(QWheelEvent* event) {
    const int notch = event->angleDelta().y();
    if (notch != 0) {
        const int code = notch > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
        QMetaObject::invokeMethod(
            this, [this, code] { VScroll(code); }, Qt::QueuedConnection);
    }
    event->accept();
}

void PageBase::ScrollFocusIntoView() {
    QWidget* focused = QApplication::focusWidget();
    // Inside a composite control (the fields of an address) the control itself is what must be seen.
    while (focused != nullptr && content_ != nullptr && focused->parentWidget() != content_ &&
           content_->isAncestorOf(focused))
        focused = focused->parentWidget();
    if (focused == nullptr || content_ == nullptr || focused->parentWidget() != content_)
        return;
    const QRect page(viewport_->mapToGlobal(QPoint(0, 0)), viewport_->size());
    const QRect control(focused->mapToGlobal(QPoint(0, 0)), focused->size());
    int delta = 0;
    if (control.bottom() > page.bottom())
        delta = control.bottom() - page.bottom();
    else if (control.top() < page.top())
        delta = control.top() - page.top();
    if (delta == 0)
        return;
    ScrollContentBy(-delta);
    scrollPos_ += delta;
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setSliderPosition(scrollPos_);
}

bool PageBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        if (auto* control = qobject_cast<QWidget*>(watched);
            control != nullptr && control != content_ && !control->hasFocus()) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    // A click on the page's background moves the focus to the focus sink.
    if (watched == content_ && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* sink = controls_.Find(PageControl::FocusSink))
            sink->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void PageBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape anywhere asks the main window's exit question: the window above the pane closes.
        QWidget* pane = parentWidget();
        QWidget* mainWindow = pane != nullptr ? pane->parentWidget() : nullptr;
        if (mainWindow == nullptr)
            mainWindow = window() != this ? window() : nullptr;
        if (mainWindow != nullptr)
            QMetaObject::invokeMethod(mainWindow, &QWidget::close, Qt::QueuedConnection);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- private messages ----

bool PageBase::event(QEvent* event) {
    if (event->type() == WindowMessageEvent::EventType()) {
        const auto* message = static_cast<WindowMessageEvent*>(event);
        HandleMessage(message->Message(), message->WParam(), message->LParam());
        return true;
    }
    return QWidget::event(event);
}

void PageBase::HandleMessage(int message, quintptr, qintptr lParam) {
    switch (message) {
    case PageMessage::ScrollToFocus:
        ScrollFocusIntoView();
        break;
    case PageMessage::KeyScroll: {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || content_ == nullptr || !content_->isAncestorOf(focused))
            break;
        int code = -1;
        if (lParam == ScrollKey::PageUp)
            code = ScrollCode::PageUp;
        else if (lParam == ScrollKey::PageDown)
            code = ScrollCode::PageDown;
        else if (lParam == ScrollKey::End)
            code = ScrollCode::Bottom;
        else if (lParam == ScrollKey::Home)
            code = ScrollCode::Top;
        if (code >= 0)
            QMetaObject::invokeMethod(
                this, [this, code] { VScroll(code); }, Qt::QueuedConnection);
        break;
    }
    case PageMessage::Read:
        // Another job still holds the connection (a page left during its read): read once it is free.
        if (context_ != nullptr && context_->ExchangeUnfinished()) {
            QTimer::singleShot(DeferredReadMs, this, [this] {
                if (HasWindow())
                    PostPageMessage(this, PageMessage::Read);
            });
            break;
        }
        OnRead();
        break;
    case PageMessage::Done:
        OnExchangeDone();
        break;
    default:
        break;
    }
}

} // namespace tavo::toolbox
