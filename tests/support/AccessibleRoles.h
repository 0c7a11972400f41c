/*
 * A gtest helper that checks a window's accessibility as screen readers see it. It walks every
 * descendant widget, queries Qt's accessibility interface for it, and compares the reported role
 * and name with what the widget's class calls for. ExpectedRoles maps a class to its allowed
 * roles, where the first matching check decides and an empty list means any role is accepted.
 * Describe labels widgets in messages. RolesAndNamesRight gathers every problem into one
 * AssertionFailure instead of stopping at the first.
 */
#pragma once

#include "platform/ui/OwnerDrawWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tavo::test {

namespace accessible_roles_detail {

// The roles a screen reader may hear for each kind of control; none for containers and plain widgets.
inline std::vector<QAccessible::Role> ExpectedRoles(const QWidget& widget) {
    using R = QAccessible::Role;
    if (qobject_cast<const ui::LinkLabel*>(&widget))
        return {R::Link};
    // An owner-drawn widget that takes Tab focus must report Button; otherwise the role it
    // declares itself is expected.
    if (const auto* drawn = qobject_cast<const ui::OwnerDrawWidget*>(&widget))
        return {drawn->focusPolicy() & Qt::TabFocus ? R::Button : drawn->Role()};
    if (qobject_cast<const QRadioButton*>(&widget))
        return {R::RadioButton};
    if (qobject_cast<const QCheckBox*>(&widget))
        return {R::CheckBox};
    // ButtonMenu is also allowed, so a push button carrying a menu passes.
    if (qobject_cast<const QPushButton*>(&widget))
        return {R::Button, R::ButtonMenu};
    if (qobject_cast<const QComboBox*>(&widget))
        return {R::ComboBox};
    if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget))
        return {R::EditableText};
    if (qobject_cast<const QAbstractSpinBox*>(&widget))
        return {R::SpinBox};
    // A label showing a pixmap must be a Graphic, and a text label must be StaticText.
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return {label->pixmap().isNull() ? R::StaticText : R::Graphic};
    if (qobject_cast<const QTabBar*>(&widget))
        return {R::PageTabList};
    if (qobject_cast<const QGroupBox*>(&widget))
        return {R::Grouping};
    if (qobject_cast<const QProgressBar*>(&widget))
        return {R::ProgressBar};
    if (qobject_cast<const QScrollBar*>(&widget))
        return {R::ScrollBar};
    // Any of table, tree or list is accepted for item views. Header views fall through to the
    // empty list, so any role passes for them and they never count as reachable.
    if (qobject_cast<const QAbstractItemView*>(&widget) && !qobject_cast<const QHeaderView*>(&widget))
        return {R::Table, R::Tree, R::List};
    return {};
}

// Uses the "controlId" property when set and the object name otherwise, after the class name, for
// example "QCheckBox " followed by that id.
inline QString Describe(const QWidget& widget) {
    const QString id = widget.property("controlId").isValid() ? widget.property("controlId").toString()
                                                              : widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) + QStringLiteral(" ") + id;
}

} // namespace accessible_roles_detail

// Passes when every control under window reports the role of its kind (a radio button "radio button", a check
// box "check box", ...), no accessible name has blanks at its ends, every control the keyboard reaches has a
// name, and the window's own name is its title. Otherwise fails naming each control that does not.
//     EXPECT_TRUE(test::RolesAndNamesRight(window));
inline ::testing::AssertionResult RolesAndNamesRight(const QWidget& window) {
    using namespace accessible_roles_detail;
    QStringList problems;
    // Qt's query takes a non-const pointer, hence the const_cast. Without an interface the
    // window's own checks are skipped.
    if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&window))) {
        const QString name = self->text(QAccessible::Name);
        // The name is compared with the title only when the window has a title.
        if (!window.windowTitle().isEmpty() && name != window.windowTitle())
            problems << QStringLiteral("window: name '%1', title '%2'").arg(name, window.windowTitle());
        if (window.isWindow() && self->role() != QAccessible::Dialog && self->role() != QAccessible::Window)
            problems << QStringLiteral("window: role %1, not a dialog or window").arg(self->role());
    }
    // findChildren searches recursively, so widgets nested in group boxes and pages are included.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->isWindow())
            continue; // a window of its own is checked on its own
        const std::vector<QAccessible::Role> expected = ExpectedRoles(*widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget without an accessible interface is skipped for every check, including the name
        // checks.
        if (!accessible)
            continue;
        if (!expected.empty() &&
            std::find(expected.begin(), expected.end(), accessible->role()) == expected.end())
            problems << QStringLiteral("%1: role %2").arg(Describe(*widget)).arg(accessible->role());
        const QString name = accessible->text(QAccessible::Name);
        if (name != name.trimmed())
            problems << QStringLiteral("%1: name '%2' has blanks at its ends").arg(Describe(*widget), name);
        // Only widgets that take Tab focus, are visible within the window, have an expected role
        // and are not scroll bars must carry a name.
        const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window) &&
                               !expected.empty() && !qobject_cast<QScrollBar*>(widget);
        if (reachable && name.isEmpty())
            problems << QStringLiteral("%1: no name").arg(Describe(*widget));
    }
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    // One line per problem, so a single failure lists every faulty control.
    return ::testing::AssertionFailure() << problems.join(u'\n').toStdString();
}

} // namespace tavo::test
