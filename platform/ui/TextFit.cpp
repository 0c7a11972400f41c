#include "platform/ui/TextFit.h"

#include "platform/ui/ControlMap.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/OwnerDrawWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>
#include <climits>

namespace tavo::ui {

namespace {

// Room the label's frame, margin and indent take around its text.
QSize LabelOverhead(const QLabel* label) {
    const QRect contents = label->contentsRect();
    const int margin = 2 * label->margin();
    // A framed label indents its text by half an "x" unless told otherwise, as QLabel draws it.
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(u'x') / 2 : 0;
    const bool horizontalIndent = (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0;
    return {label->width() - contents.width() + margin + (horizontalIndent ? indent : 0),
            label->height() - contents.height() + margin};
}

int TextFlags(const QLabel* label) {
    return label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
}

bool IsRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// A rich-text label's text laid out as the label lays it out.
QSize RichLabelExtent(const QLabel* label) {
    const QSize overhead = LabelOverhead(label);
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    if (!label->wordWrap())
        return document.size().toSize() + overhead;
    const int width = label->width();
    document.setTextWidth(qMax(1, width - overhead.width()));
    const int needed = qMax(width, qCeil(document.idealWidth()) + overhead.width());
    return {needed, qCeil(document.size().height()) + overhead.height()};
}

QSize LabelExtent(const QLabel* label) {
    if (IsRichText(label))
        return RichLabelExtent(label);
    const QString text = label->text();
    const QFontMetrics metrics(label->font());
    const QSize overhead = LabelOverhead(label);
    const int flags = TextFlags(label);
    if (!label->wordWrap()) {
        const QSize size = metrics.size(flags, text);
        return size + overhead;
    }
    // A word longer than the line cannot wrap: the label must be at least that wide.
    int widestWord = 0;
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        widestWord = qMax(widestWord, metrics.size(flags, word).width());
    const int width = qMax(label->width(), widestWord + overhead.width());
    const int textWidth = qMax(1, width - overhead.width());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, textWidth, INT_MAX / 2), Qt::TextWordWrap | flags, text);
    return {width, bounds.height() + overhead.height()};
}

QSize PushButtonExtent(const QPushButton* button) {
    const QFontMetrics metrics(button->font());
    const QStyle* style = button->style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
    int width = text.width() + margin + 2 * frame;
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    return {width, text.height() + 2 * frame};
}

QSize GroupBoxExtent(const QGroupBox* group) {
    const QFontMetrics metrics(group->font());
    // The title sits indented inside the frame on both sides.
    const int indent = group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, group);
    return {metrics.size(Qt::TextShowMnemonic, group->title()).width() + 2 * indent, metrics.height()};
}

// The width a label's text takes on one line.
int OneLineWidth(const QLabel* label) {
    return QFontMetrics(label->font()).size(TextFlags(label), label->text()).width() +
           LabelOverhead(label).width();
}

bool Fits(QSize needed, QSize available) {
    return needed.width() <= available.width() && needed.height() <= available.height();
}

bool IsTextKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
    case ControlKind::Link:
        return true;
    default:
        return false;
    }
}

bool Overlaps(int top1, int bottom1, int top2, int bottom2) {
    return top1 < bottom2 && top2 < bottom1;
}

// The furthest right edge the control may grow to: the nearest control on its right on the same lines, the
// right side of a group box around it, or the window's edge.
int RightLimit(const QWidget* control, const DialogTemplate& dialog, const ControlMap& controls,
               const QWidget* parent) {
    const QRect own = control->geometry();
    const int gap = 2;
    int limit = parent->width() - gap;
    for (const ControlTemplate& other : dialog.controls) {
        const QWidget* widget = controls.Find(other.id);
        if (widget == nullptr || widget == control)
            continue;
        const QRect rect = widget->geometry();
        if (other.kind == ControlKind::GroupBox) {
            if (rect.contains(own))
                limit = qMin(limit, rect.right() - 2 * gap);
            continue;
        }
        if (Overlaps(own.top(), own.bottom() + 1, rect.top(), rect.bottom() + 1) && rect.left() > own.left())
            limit = qMin(limit, rect.left() - gap);
    }
    return qMax(limit, own.right());
}

// Moves every control that starts below `below` down by delta; group boxes around the grown control stretch.
void PushDown(const QWidget* grown, int below, int delta, const DialogTemplate& dialog,
              const ControlMap& controls, QWidget* parent) {
    const QRect grownRect = grown->geometry();
    for (const ControlTemplate& other : dialog.controls) {
        QWidget* widget = controls.Find(other.id);
        if (widget == nullptr || widget == grown)
            continue;
        const QRect rect = widget->geometry();
        if (rect.top() >= below)
            widget->move(rect.x(), rect.y() + delta);
        else if (other.kind == ControlKind::GroupBox && rect.bottom() >= below &&
                 rect.left() <= grownRect.left() && rect.right() >= grownRect.left())
            widget->resize(rect.width(), rect.height() + delta);
    }
    parent->resize(parent->width(), parent->height() + delta);
}

// Moves the controls on the grown control's lines that start right of `after` right by delta, so a widened
// one-line control overlaps nothing; group boxes around it widen.
void PushRight(const QWidget* grown, int after, int delta, const DialogTemplate& dialog,
               const ControlMap& controls) {
    const QRect grownRect = grown->geometry();
    for (const ControlTemplate& other : dialog.controls) {
        QWidget* widget = controls.Find(other.id);
        if (widget == nullptr || widget == grown)
            continue;
        const QRect rect = widget->geometry();
        if (other.kind == ControlKind::GroupBox) {
            if (rect.contains(
                    QRect(grownRect.topLeft(), QSize(after - grownRect.left() + 1, grownRect.height()))))
                widget->resize(rect.width() + delta, rect.height());
            continue;
        }
        if (rect.left() > after &&
            Overlaps(grownRect.top(), grownRect.bottom() + 1, rect.top(), rect.bottom() + 1))
            widget->move(rect.x() + delta, rect.y());
    }
}

} // namespace

QSize TextExtent(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() ? QSize() : LabelExtent(label);
    if (const auto* push = qobject_cast<const QPushButton*>(control))
        return push->text().isEmpty() ? QSize() : PushButtonExtent(push);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title().isEmpty() ? QSize() : GroupBoxExtent(group);
    if (const auto* link = qobject_cast<const LinkLabel*>(control))
        return link->Text().isEmpty() ? QSize() : link->sizeHint();
    return {};
}

bool FitControlToText(QWidget* control, FitMode mode) {
    const QSize needed = TextExtent(control);
    if (!needed.isValid())
        return false;
    const QSize size = mode == FitMode::Exact ? needed : needed.expandedTo(control->size());
    if (size == control->size())
        return false;
    control->resize(size);
    // A word-wrapping label that got wider needs fewer lines: measure again at the new width.
    if (const auto* label = qobject_cast<const QLabel*>(control); label != nullptr && label->wordWrap()) {
        const QSize again = TextExtent(control);
        control->resize(control->width(),
                        mode == FitMode::Exact ? again.height() : qMax(again.height(), size.height()));
    }
    return true;
}

int FitTemplateTexts(const DialogTemplate& dialog, const ControlMap& controls, QWidget* parent) {
    int grown = 0;
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = controls.Find(control.id);
        if (widget == nullptr || !IsTextKind(control.kind) || (control.style & Style::FixedSize) != 0)
            continue;
        const QRect before = widget->geometry();
        QSize needed = TextExtent(widget);
        if (!needed.isValid() || Fits(needed, before.size()))
            continue;

        const auto* label = qobject_cast<const QLabel*>(widget);
        const bool wraps = label != nullptr && label->wordWrap();
        // A wrapping label would rather take more room on its line than more lines.
        if (wraps)
            needed.setWidth(qMax(needed.width(), OneLineWidth(label)));
        // A button that must grow gets some air around its text, as the template's own buttons have.
        if (qobject_cast<const QPushButton*>(widget) != nullptr && needed.width() > before.width())
            needed.setWidth(needed.width() + QFontMetrics(widget->font()).averageCharWidth());
        if (needed.width() > before.width()) {
            const int room = RightLimit(widget, dialog, controls, parent) - before.left() + 1;
            // A wrapping label takes what room there is and then more lines; a one-line control needs it all
            // and pushes its neighbours on the right aside.
            const int width = wraps ? qMax(before.width(), qMin(needed.width(), room)) : needed.width();
            if (width > room)
                PushRight(widget, before.right(), width - room, dialog, controls);
            widget->resize(width, before.height());
            needed = TextExtent(widget);
        }
        const int height = qMax(before.height(), needed.height());
        widget->resize(widget->width(), height);
        if (height > before.height())
            PushDown(widget, before.bottom() + 1, height - before.height(), dialog, controls, parent);
        ++grown;
    }
    // Whatever moved past the right edge widens the window.
    for (const ControlTemplate& control : dialog.controls) {
        const QWidget* widget = controls.Find(control.id);
        if (widget != nullptr && widget->geometry().right() >= parent->width())
            parent->resize(widget->geometry().right() + 3, parent->height());
    }
    return grown;
}

std::vector<ClippedText> FindClippedTexts(const QWidget& root) {
    std::vector<ClippedText> clipped;
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : widgets) {
        // Owner-drawn captions are names, not drawn text; pop-ups (a date picker's calendar) are other
        // windows.
        if (qobject_cast<const OwnerDrawWidget*>(widget) != nullptr || widget->window() != root.window())
            continue;
        const QSize needed = TextExtent(widget);
        if (!needed.isValid() || Fits(needed, widget->size()))
            continue;
        clipped.push_back({ControlIdOf(widget), QString::fromLatin1(widget->metaObject()->className()),
                           ControlTextOf(widget), widget->size(), needed});
    }
    return clipped;
}

QString DescribeClippedTexts(const std::vector<ClippedText>& clipped) {
    QStringList lines;
    for (const ClippedText& entry : clipped)
        lines.append(QStringLiteral("control %1 (%2) \"%3\": has %4x%5, needs %6x%7")
                         .arg(entry.controlId)
                         .arg(entry.className, entry.text)
                         .arg(entry.available.width())
                         .arg(entry.available.height())
                         .arg(entry.needed.width())
                         .arg(entry.needed.height()));
    return lines.join(u'\n');
}

} // namespace tavo::ui
