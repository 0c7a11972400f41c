/*
 * The Apply button's enabled state is the page's only record of unapplied changes. WatchForChanges
 * turns the buttons on after user edits, ApplySettings turns them off after a successful exchange,
 * and ConfirmLeave reads the state before the page is left. EnableApplyButtons keeps the keyboard
 * focus off a button it disables.
 */
#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

// The page's changed state: the Apply and Restart buttons, the user's edits that turn them on, and the
// question before a page with unapplied changes is left.
namespace tavo::toolbox {
namespace {

// isVisibleTo checks visibility only relative to the parent, so a control counts even while the
// page itself is hidden. A null result from Find for an absent id is refused.
bool CanTakeFocus(const QWidget* widget) {
    return widget != nullptr && widget->isEnabled() && widget->isVisibleTo(widget->parentWidget()) &&
           widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

// The base ignores the clicks that ConnectApplyButtons wires up; a page overrides this to act on
// them.
void PageBase::OnApply(bool) {}

bool PageBase::ApplySettings(const QString& commands, bool restart) {
    if (commands.isEmpty())
        return false;
    // Only a result of 1 disables the buttons. An empty command, a refused or background request,
    // or a failure leaves them enabled, so the edits stay marked and can be applied again.
    if (RequestExchange(commands, 0, restart ? PageFlags::ApplyRestart : PageFlags::Apply, 0) != 1)
        return false;
    EnableApplyButtons(false);
    return true;
}

void PageBase::ConnectApplyButtons() {
    for (const int id : PageControl::ApplyButtons) {
        if (auto* button = controls_.Get<QAbstractButton>(id)) {
            // Restart and RestartCopy pass true; the other apply buttons pass false.
            const bool restart = id == PageControl::Restart || id == PageControl::RestartCopy;
            connect(button, &QAbstractButton::clicked, this, [this, restart] { OnApply(restart); });
        }
    }
}

void PageBase::EnableApplyButtons(bool enable) {
    QWidget* focused = QApplication::focusWidget();
    int focusedId = 0;
    for (const int id : PageControl::ApplyButtons) {
        QWidget* button = controls_.Find(id);
        if (button == nullptr)
            continue;
        if (!enable) {
            // A disabled push button stops being the default, so it no longer keeps that role
            // while disabled.
            if (auto* push = qobject_cast<QPushButton*>(button)) {
                push->setDefault(false);
                push->setAutoDefault(false);
            }
            if (button == focused)
                focusedId = id;
        }
        button->setEnabled(enable);
    }
    // Enabling never moves the focus, and disabling moves it only when one of these buttons held
    // it.
    if (focusedId == 0)
        return;
    // The focus goes to the next control of the template that can take it, else to the previous one.
    const QList<int> ids = controls_.Ids();
    const qsizetype at = ids.indexOf(focusedId);
    // The other apply buttons, just disabled, fail CanTakeFocus and are skipped.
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
    // Only the Apply button counts, so a page without it never reports unapplied changes.
    const QWidget* apply = controls_.Find(PageControl::Apply);
    return apply != nullptr && apply->isEnabled();
}

bool PageBase::ConfirmLeave() {
    if (!HasUnappliedChanges())
        return true;
    // Any answer but Ok keeps the page, including closing the box or NoButton when there is no
    // context.
    if (ShowMessage(PageTextId::CancelChanges, PageTextId::ToolBox, QMessageBox::Question,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    // Find cannot be null here, because HasUnappliedChanges found the button. Only this button is
    // turned off, and the focus is not moved.
    controls_.Find(PageControl::Apply)->setEnabled(false);
    return true;
}

void PageBase::WatchForChanges(std::span<const int> controlIds) {
    // Only the user's edits count: a refresh from the printer never turns the Apply buttons on.
    const auto changed = [this] {
        // textChanged, dateTimeChanged and valueChanged also fire when the page sets values
        // itself. A live ControlUpdate makes those calls do nothing.
        if (!UpdatingControls())
            EnableApplyButtons(true);
    };
    for (const int id : controlIds) {
        QWidget* control = controls_.Find(id);
        // The first matching type wins. Ids without a control, and controls of other types, get no
        // connection.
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
} // namespace tavo::toolbox
