/*
 * Provides three custom widgets for templates: an owner-drawn area whose painting comes from a
 * callback, a clickable text link, and a four-field IPv4 editor. The first two install an
 * accessibility factory once per process, so screen readers get the role the owner-drawn widget
 * reports and the Link role for links. Both draw a focus rectangle when focused and emit their
 * signal on a left-button release inside them. They also emit it on Return, Enter or Space: the
 * link always, the owner-drawn widget only in the Button role. IpAddressEdit validates each
 * QLineEdit part and moves the focus forward as parts are completed.
 */
#include "platform/ui/OwnerDrawWidget.h"

#include "platform/ui/ControlMap.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <mutex>

namespace tavo::ui {

namespace {

// An owner-drawn control's role as the window set it last (the interface outlives role changes).
class OwnerDrawAccessible : public QAccessibleWidget {
public:
    explicit OwnerDrawAccessible(OwnerDrawWidget* widget) : QAccessibleWidget(widget) {}
    // The role is read on every query, so a SetRole made after the interface was created is still
    // reported.
    QAccessible::Role role() const override { return static_cast<const OwnerDrawWidget*>(widget())->Role(); }
};

// Accessible interfaces (owned by Qt's accessibility cache) for the owner-drawn controls and links; the name
// is the widget's accessible name.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
    // Qt passes the class name of the object; returning nullptr leaves other classes to Qt's other
    // factories.
    if (className == QLatin1String("tavo::ui::OwnerDrawWidget"))
        return new OwnerDrawAccessible(static_cast<OwnerDrawWidget*>(object));
    if (className == QLatin1String("tavo::ui::LinkLabel"))
        return new QAccessibleWidget(static_cast<LinkLabel*>(object), QAccessible::Link);
    return nullptr;
}

void InstallAccessibleFactory() {
    static std::once_flag once;
    // call_once keeps each new widget from installing the factory again.
    std::call_once(once, [] { QAccessible::installFactory(AccessibleFactory); });
}

bool IsActivationKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

OwnerDrawWidget::OwnerDrawWidget(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
}

void OwnerDrawWidget::SetPainter(Painter painter) {
    painter_ = std::move(painter);
    update();
}

void OwnerDrawWidget::SetCaption(const QString& caption) {
    caption_ = caption;
    // When the caption comes through SetControlText, that function then sets its own trimmed name
    // over this one.
    setAccessibleName(WithoutMnemonic(caption));
}

void OwnerDrawWidget::SetRole(QAccessible::Role role) {
    role_ = role;
    // Only the Button role takes the keyboard focus, by Tab or by click; every other role stays
    // out of the focus chain.
    setFocusPolicy(role == QAccessible::Button ? Qt::StrongFocus : Qt::NoFocus);
}

void OwnerDrawWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (painter_)
        painter_(painter, rect());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus rectangle is inset one pixel inside the widget, over whatever the painter
        // callback drew.
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void OwnerDrawWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Pressing inside and releasing outside emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void OwnerDrawWidget::keyPressEvent(QKeyEvent* event) {
    // Keys in other roles go on to QWidget, which leaves them to the parent.
    if (role_ == QAccessible::Button && IsActivationKey(event)) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(WithoutMnemonic(text));
    // The old shortcut is released first, so the link holds at most one grabbed shortcut:
    // "&Refresh" grabs Alt+R, while a text without a mnemonic grabs none and leaves the id at 0.
    if (shortcutId_ != 0)
        releaseShortcut(shortcutId_);
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    shortcutId_ = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    updateGeometry();
    update();
}

QSize LinkLabel::sizeHint() const {
    QFont underlined = font();
    underlined.setUnderline(true);
    const QFontMetrics metrics(underlined);
    // Measured with the same underlined font and mnemonic handling as paintEvent, plus one pixel
    // of margin on each side.
    return metrics.size(Qt::TextShowMnemonic, text_) + QSize(2, 2);
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    // An enabled link is drawn in pure blue whatever the palette says.
    painter.setPen(isEnabled() ? QColor(0, 0, 255)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                     text_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    QWidget::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(event)) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LinkLabel::event(QEvent* event) {
    // Only the shortcut this link grabbed activates it, and the link takes the focus first.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
        setFocus(Qt::ShortcutFocusReason);
        emit activated();
        return true;
    }
    return QWidget::event(event);
}

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
        auto* field = new QLineEdit(this);
        field->setMaxLength(4); // three digits and the "." that moves on
        field->setAlignment(Qt::AlignCenter);
        // The parts are named "1" to "4" for screen readers.
        field->setAccessibleName(QString::number(part + 1));
        layout->addWidget(field, 1);
        fields_.append(field);
        connect(field, &QLineEdit::textEdited, this, [this, part](const QString& text) {
            // A typed "." is cut off and the focus moves on, or in the last field is just cut off;
            // after three digits, the focus moves to the next field with its text selected so that
            // typing replaces it.
            if (text.endsWith(u'.')) {
                fields_[part]->setText(text.chopped(1));
                if (part < 3)
                    fields_[part + 1]->setFocus(Qt::TabFocusReason);
            } else if (text.size() == 3 && part < 3) {
                fields_[part + 1]->setFocus(Qt::TabFocusReason);
                fields_[part + 1]->selectAll();
            }
            emit changed();
            emit edited();
        });
    }
    // 0..255, and a trailing "." that moves on to the next field.
    const QRegularExpression part(QStringLiteral("^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?\\.?$"));
    // The pattern accepts 0 to 255 without leading zeros, an empty part, and an optional trailing
    // dot: "25." passes, while "256" and "07" fail.
    for (QLineEdit* field : fields_)
        field->setValidator(new QRegularExpressionValidator(part, field));
    // Focus given to the editor goes to its first field.
    setFocusProxy(fields_.front());
}

void IpAddressEdit::SetAddress(const QString& dotted) {
    const QStringList parts = dotted.split(u'.');
    bool valid = parts.size() == 4;
    for (const QString& part : parts) {
        bool ok = part.isEmpty();
        if (!ok) {
            const int value = part.toInt(&ok);
            ok = ok && value >= 0 && value <= 255 && part.size() <= 3;
        }
        valid = valid && ok;
    }
    for (int i = 0; i < 4; ++i)
        fields_[i]->setText(valid ? parts[i] : QString());
    emit changed();
}

QString IpAddressEdit::Address() const {
    QStringList parts;
    for (const QLineEdit* field : fields_)
        parts.append(field->text());
    // Empty fields still produce their dots, so four empty fields return "...".
    return parts.join(u'.');
}

int IpAddressEdit::FilledFields() const {
    int filled = 0;
    for (const QLineEdit* field : fields_)
        filled += field->text().isEmpty() ? 0 : 1;
    return filled;
}

void IpAddressEdit::Clear() {
    for (QLineEdit* field : fields_)
        field->clear();
    emit changed();
}

} // namespace tavo::ui
