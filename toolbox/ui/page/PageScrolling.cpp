/*
 * Scrolls a page's content widget inside its viewport by moving the content, with scrollPos_ as
 * the single record of how far it is scrolled. Scroll bar actions, wheel turns and scroll keys all
 * end in VScroll. VScroll clamps the step, updates scrollPos_ and the bar's thumb with signals
 * blocked, and shifts the content by the opposite amount. Resizes go through resizeEvent and
 * OnSize, which pull scrollPos_ back when the view grows past the content's end and reset the
 * bar's range. Wheel events over unfocused combo and spin boxes are filtered back to the page, and
 * the focused control can be scrolled into view.
 */
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// Scrolling the page's content by pixels: scroll bar, wheel, keys, and the focused control kept in view.
namespace tavo::toolbox {

void PageBase::ConnectScrollBar() {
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
            // Dragging is the only action that passes a position; the other actions give VScroll
            // just the kind of step.
            VScroll(ScrollCode::ThumbTrack, thumb);
            break;
        default:
            break;
        }
    });
}

void PageBase::SetScrollable(bool scrollable) {
    scrollable_ = scrollable;
    scrollBar_->setVisible(scrollable);
    // The event argument is unused, so a null event lays out the viewport and the bar again for
    // the new bar width.
    resizeEvent(nullptr);
}

void PageBase::GuardWheel() {
    // A turn of the wheel over a choice or number field that the user has not entered scrolls the page;
    // Qt would change the value under the pointer and so edit a setting unseen.
    for (const int id : controls_.Ids()) {
        QWidget* control = controls_.Find(id);
        if (qobject_cast<QComboBox*>(control) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(control) != nullptr) {
            // StrongFocus keeps a wheel turn from giving these controls focus, so they stay
            // unfocused until clicked or tabbed into, and eventFilter keeps redirecting their
            // wheel events.
            control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(this);
        }
    }
}

void PageBase::resizeEvent(QResizeEvent*) {
    // A hidden bar takes no width, so the viewport then fills the whole page.
    const int barWidth = scrollable_ ? scrollBar_->sizeHint().width() : 0;
    viewport_->setGeometry(0, 0, std::max(0, width() - barWidth), height());
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    if (content_ != nullptr)
        content_->resize(std::max(content_->width(), viewport_->width()), content_->height());
    OnSize(viewport_->height());
}

void PageBase::OnSize(int viewHeight) {
    // Example: content 500 high in a view 300 high allows scrolling to 200. If scrollPos_ is 250,
    // the content moves down by 50 and scrollPos_ becomes 200. A view taller than the content
    // allows only 0.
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
    // Blocked so that setting the range and position here does not fire actionTriggered back into
    // VScroll.
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, maxPos);
    scrollBar_->setPageStep(std::max(1, viewHeight_));
    scrollBar_->setSingleStep(LineStep);
    scrollBar_->setSliderPosition(scrollPos_);
    // With everything visible the bar stays shown but greyed.
    scrollBar_->setEnabled(maxPos > 0);
}

void PageBase::ScrollContentBy(int delta) {
    // A positive delta moves the content down, showing earlier parts; callers pass the negated
    // scroll change.
    if (content_ != nullptr && delta != 0)
        content_->move(content_->x(), content_->y() + delta);
}

void PageBase::VScroll(int code, int thumbPosition) {
    // Negative when the content is shorter than the view; the downward cases then return at their
    // first test.
    const int max = contentHeight_ - viewHeight_;
    const int pos = scrollPos_;
    int delta = 0;
    switch (code) {
    case ScrollCode::LineUp:
        if (pos <= 0)
            return;
        // Each step is cut at the end of its range: at pos 15 with a larger LineStep, LineUp moves
        // 15 and lands exactly on 0.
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
        // The thumb codes jump to the given position rather than stepping.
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
    // Scrolling down by delta moves the content up by the same number of pixels.
    ScrollContentBy(-delta);
}

void PageBase::wheelEvent(QWheelEvent* event) {
    const int notch = event->angleDelta().y();
    if (notch != 0) {
        // Each wheel event scrolls one line whatever its angle; positive y means away from the
        // user and scrolls up.
        const int code = notch > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
        // Queued, so VScroll runs from the event loop after this event has been handled.
        QMetaObject::invokeMethod(
            this, [this, code] { VScroll(code); }, Qt::QueuedConnection);
    }
    // Accepted so the wheel event does not go on to the parent widget.
    event->accept();
}

void PageBase::ScrollFocusIntoView() {
    QWidget* focused = QApplication::focusWidget();
    // Inside a composite control (the fields of an address) the control itself is what must be seen.
    while (focused != nullptr && content_ != nullptr && focused->parentWidget() != content_ &&
           content_->isAncestorOf(focused))
        focused = focused->parentWidget();
    // Only a direct child of content_ (or the composite holding the focus) is scrolled to; focus
    // outside the content is ignored.
    if (focused == nullptr || content_ == nullptr || focused->parentWidget() != content_)
        return;
    // Both rectangles are in global coordinates, so the comparison does not depend on how far the
    // content has moved.
    const QRect page(viewport_->mapToGlobal(QPoint(0, 0)), viewport_->size());
    const QRect control(focused->mapToGlobal(QPoint(0, 0)), focused->size());
    int delta = 0;
    // Example: a page bottom at 400 and a control bottom at 430 give delta 30, so the content
    // moves up 30 and scrollPos_ grows by 30. A control taller than the page is aligned by its
    // bottom.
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
            // Returning true keeps the control from seeing the event at all.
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

void PageBase::ScrollByKey(qintptr key) {
    QWidget* focused = QApplication::focusWidget();
    // Scroll keys act only while the focus is inside the page's content.
    if (focused == nullptr || content_ == nullptr || !content_->isAncestorOf(focused))
        return;
    // -1 marks a key that is not a scroll key; such keys do nothing.
    int code = -1;
    if (key == ScrollKey::PageUp)
        code = ScrollCode::PageUp;
    else if (key == ScrollKey::PageDown)
        code = ScrollCode::PageDown;
    else if (key == ScrollKey::End)
        code = ScrollCode::Bottom;
    else if (key == ScrollKey::Home)
        code = ScrollCode::Top;
    if (code >= 0)
        QMetaObject::invokeMethod(
            this, [this, code] { VScroll(code); }, Qt::QueuedConnection);
}

} // namespace tavo::toolbox
