/*
 * Keeps a window's widgets by numeric control id and applies texts, enabled state and visibility
 * to lists of those ids. ControlMap pairs a hash of guarded pointers with a list of ids in
 * insertion order. The list helpers look up each id through Find and return false when any id is
 * missing, but still handle the others. SetControlText and ControlTextOf choose what to do by the
 * widget's Qt type, and every text written also becomes the widget's accessible name with its
 * mnemonic marks removed.
 */
#include "platform/ui/ControlMap.h"

#include "platform/ui/OwnerDrawWidget.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace tavo::ui {

void ControlMap::Add(int id, QWidget* widget) {
    // A repeated id keeps its first place in the order and only replaces the widget.
    if (!controls_.contains(id))
        order_.append(id);
    controls_.insert(id, widget);
}

QWidget* ControlMap::Find(int id) const {
    // A QPointer reads null once its widget is destroyed, so a missing id and a destroyed widget
    // both give nullptr.
    return controls_.value(id).data();
}

QList<int> ControlMap::Ids() const {
    // Ids whose widgets have since been destroyed stay in this list.
    return order_;
}

bool SetControlTexts(const ControlMap& controls, std::initializer_list<ControlText> texts,
                     const TextSource& source) {
    bool all = true;
    for (const ControlText& entry : texts) {
        QWidget* control = controls.Find(entry.controlId);
        if (control == nullptr) {
            all = false;
            continue;
        }
        // The text source is asked only for controls that exist.
        SetControlText(control, source(entry.textId));
    }
    return all;
}

bool EnableControls(const ControlMap& controls, std::initializer_list<int> ids, bool enable) {
    bool all = true;
    for (int id : ids) {
        if (QWidget* control = controls.Find(id))
            control->setEnabled(enable);
        else
            all = false;
    }
    return all;
}

bool ShowControls(const ControlMap& controls, std::initializer_list<int> ids, bool show) {
    bool all = true;
    for (int id : ids) {
        if (QWidget* control = controls.Find(id))
            control->setVisible(show);
        else
            all = false;
    }
    return all;
}

QString ControlTextOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* link = qobject_cast<const LinkLabel*>(control))
        return link->Text();
    if (const auto* drawn = qobject_cast<const OwnerDrawWidget*>(control))
        return drawn->Caption();
    return {};
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        // A label shows "&" as a mnemonic only with a buddy; without one the mark must not show.
        label->setText(label->buddy() != nullptr ? text : WithoutMnemonic(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* link = qobject_cast<LinkLabel*>(control))
        link->SetText(text);
    else if (auto* drawn = qobject_cast<OwnerDrawWidget*>(control))
        drawn->SetCaption(text);
    // Texts that end in a blank for the layout's sake are read without it.
    control->setAccessibleName(WithoutMnemonic(text).trimmed());
}

QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single "&" is skipped and the character after it kept; "&&" becomes one "&"; a
        // trailing "&" vanishes, so "Save&" gives "Save".
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                plain.append(u'&');
                ++i;
            }
            continue;
        }
        plain.append(text[i]);
    }
    return plain;
}

} // namespace tavo::ui
