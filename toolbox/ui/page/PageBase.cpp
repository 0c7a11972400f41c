#include "toolbox/ui/page/PageBase.h"

#include "platform/ui/DialogBuilder.h"
#include "platform/ui/TextFit.h"
#include "toolbox/ui/page/PageExchange.h"
#include "toolbox/ui/utilities/ReportList.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace tavo::toolbox {
namespace {

constexpr int DeferredReadMs = 20;

} // namespace

PageBase::PageBase(QWidget* parent)
    : QWidget(parent), viewport_(new QWidget(this)), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    scrollBar_->setEnabled(false);
    ConnectScrollBar();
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
        SetPageName(ui::WithoutMnemonic(Text(dialog->titleTextId)));
    else if (!accessibleName().isEmpty())
        SetPageName(accessibleName());
    scrollBar_->setAccessibleName(Text(PageTextId::ScrollBarName));
    InitPage();
    return true;
}

void PageBase::SetPageName(const QString& name) {
    setAccessibleName(name);
    // A click on the page's background puts the focus on the sink: a screen reader then names the page.
    if (QWidget* sink = controls_.Find(PageControl::FocusSink))
        sink->setAccessibleName(name);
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
            QSize fitted(needed.width() + 15, needed.height() + 4);
            // A check box or radio button also needs room for its mark, which this style draws wider.
            if (qobject_cast<QCheckBox*>(control) != nullptr ||
                qobject_cast<QRadioButton*>(control) != nullptr)
                fitted = fitted.expandedTo(control->sizeHint());
            control->resize(fitted);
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
        if (!enable || !PageControl::IsApplyButton(id))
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

// ---- keys and private messages ----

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
    case PageMessage::KeyScroll:
        ScrollByKey(lParam);
        break;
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
