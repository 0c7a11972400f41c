/*
 * Turns a dialog template into child widgets of a parent, converting dialog units to pixels with
 * the template's font. Build walks the controls in template order. Each control is created by a
 * per-id factory, a per-kind factory or the default for its kind, then tagged with its id,
 * registered in the ControlMap, styled, given its text and placed. Labels with a mnemonic wait for
 * the next focusable control to become their buddy, and radio buttons are collected into button
 * groups keyed by group number. After the loop, label texts are set again so their mnemonics show,
 * and the parent is resized and its texts fitted when the options ask for it.
 */
#include "platform/ui/DialogBuilder.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "platform/ui/TextFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>

namespace tavo::ui {

namespace {

// Name of the dynamic property under which Build stores the template id and from which ControlIdOf
// reads it back.
const char* const ControlIdProperty = "controlId";

bool Has(const ControlTemplate& control, std::uint32_t style) {
    return (control.style & style) != 0;
}

QWidget* CreateStatic(const ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Statics show texts from outside (a job's name, a printer's reply): never read as markup, which could
    // make the label load files while it paints.
    label->setTextFormat(Has(control, Style::RichText) ? Qt::RichText : Qt::PlainText);
    label->setWordWrap(!Has(control, Style::NoWrap));
    Qt::Alignment alignment = Qt::AlignTop;
    // AlignRight wins when both alignment bits are set; with neither, the text is left aligned,
    // and every static is top aligned.
    if (Has(control, Style::AlignRight))
        alignment |= Qt::AlignRight;
    else if (Has(control, Style::AlignCenter))
        alignment |= Qt::AlignHCenter;
    else
        alignment |= Qt::AlignLeft;
    label->setAlignment(alignment);
    if (Has(control, Style::SunkenFrame))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QWidget* CreateEdit(const ControlTemplate& control, QWidget* parent) {
    if (Has(control, Style::MultiLine)) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(Has(control, Style::ReadOnly));
        // Tab moves to the next control instead of typing a tab character, which keeps keyboard
        // navigation in template order.
        edit->setTabChangesFocus(true);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(Has(control, Style::ReadOnly));
    if (Has(control, Style::Password))
        edit->setEchoMode(QLineEdit::Password);
    // The pattern accepts any run of digits, including an empty field, with no upper limit on the
    // value.
    if (Has(control, Style::Number))
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* CreateButton(const ControlTemplate& control, QWidget* parent) {
    auto* button = new QPushButton(parent);
    // Only the DefaultButton kind is auto-default, so in a QDialog Enter goes to it rather than to
    // whichever push button has the focus.
    button->setAutoDefault(false);
    if (control.kind == ControlKind::DefaultButton) {
        button->setAutoDefault(true);
        button->setDefault(true);
    }
    return button;
}

QWidget* CreateList(const ControlTemplate& control, QWidget* parent) {
    // A flat QTreeWidget serves as the report list: no root decoration, whole rows selected, one
    // row at a time.
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (Has(control, Style::NoHeader))
        list->header()->hide();
    return list;
}

QWidget* CreateDateTime(const ControlTemplate& control, QWidget* parent) {
    if (Has(control, Style::Time))
        return new QTimeEdit(parent);
    auto* date = new QDateEdit(parent);
    date->setCalendarPopup(true);
    return date;
}

QWidget* CreateSeparator(const ControlTemplate& control, QWidget* parent) {
    auto* line = new QFrame(parent);
    // A template rectangle at least as wide as it is tall gives a horizontal line, so a square one
    // is horizontal too.
    line->setFrameShape(control.cx >= control.cy ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* CreateDefault(const ControlTemplate& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::Static:
        return CreateStatic(control, parent);
    case ControlKind::Edit:
        return CreateEdit(control, parent);
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
        return CreateButton(control, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(parent);
    case ControlKind::RadioButton:
        return new QRadioButton(parent);
    case ControlKind::GroupBox:
        return new QGroupBox(parent);
    case ControlKind::ComboDropList:
        return new QComboBox(parent);
    case ControlKind::ComboDropDown: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    case ControlKind::ListView:
        return CreateList(control, parent);
    case ControlKind::Tab:
        return new QTabBar(parent);
    case ControlKind::Picture:
    case ControlKind::Icon:
        return new OwnerDrawWidget(parent);
    case ControlKind::Link:
        return new LinkLabel(parent);
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::IpAddress:
        return new IpAddressEdit(parent);
    case ControlKind::DateTime:
        return CreateDateTime(control, parent);
    case ControlKind::Separator:
        return CreateSeparator(control, parent);
    case ControlKind::Spin:
        return new QSpinBox(parent);
    }
    // Reached only for a kind value outside the enumerators, which then gets a bare QWidget.
    return new QWidget(parent);
}

// Kinds that never take the keyboard focus.
bool IsPassive(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::GroupBox || kind == ControlKind::Picture ||
           kind == ControlKind::Icon || kind == ControlKind::Separator || kind == ControlKind::Progress;
}

// Whether a text holds a real mnemonic ("&x", not "&&").
bool HasMnemonic(const QString& text) {
    // The loop stops one short of the end, so a trailing "&" is not a mnemonic, and "&&" skips
    // both characters: "A && B" gives false while "&&x&y" gives true.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return true;
        ++i;
    }
    return false;
}

// Combo boxes are given with their drop-down height; the closed box is one line high.
QRect PlacedRect(const ControlTemplate& control, QWidget* widget, const DialogUnits& units) {
    QRect rect = units.ToPixels(QRect(control.x, control.y, control.cx, control.cy));
    // Only combo boxes are clipped: a template height of 100 pixels drops to the box's size-hint
    // height, while a template height below the hint is kept.
    if (qobject_cast<QComboBox*>(widget) != nullptr)
        rect.setHeight(qMin(rect.height(), widget->sizeHint().height()));
    return rect;
}

void ApplyStyles(const ControlTemplate& control, QWidget* widget) {
    if (Has(control, Style::Bold)) {
        QFont bold = widget->font();
        bold.setBold(true);
        widget->setFont(bold);
    }
    if (Has(control, Style::Disabled))
        widget->setEnabled(false);
    if (Has(control, Style::Hidden))
        widget->hide();
    // Passive kinds get no focus even without NoTabStop; other kinds with NoTabStop can still be
    // focused by clicking.
    if (IsPassive(control.kind))
        widget->setFocusPolicy(Qt::NoFocus);
    else if (Has(control, Style::NoTabStop))
        widget->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

DialogBuilder::DialogBuilder(TextSource texts) : texts_(std::move(texts)) {}

void DialogBuilder::SetKindFactory(ControlKind kind, ControlFactory factory) {
    // Factories are stored by the enum's integer value; a later call for the same kind or id
    // replaces the earlier factory.
    kindFactories_.insert(static_cast<int>(kind), std::move(factory));
}

void DialogBuilder::SetControlFactory(int controlId, ControlFactory factory) {
    idFactories_.insert(controlId, std::move(factory));
}

void DialogBuilder::SetFont(const QFont& font) {
    font_ = font;
    fontSet_ = true;
}

QFont DialogBuilder::FontFor(const DialogTemplate& dialog) const {
    // Without SetFont, the template's own family and point size apply through DialogFont.
    return fontSet_ ? font_ : DialogFont(dialog.fontFamily, dialog.pointSize);
}

DialogUnits DialogBuilder::UnitsFor(const DialogTemplate& dialog) const {
    return DialogUnits(FontFor(dialog));
}

QWidget* DialogBuilder::Create(const ControlTemplate& control, QWidget* parent) const {
    // A factory for the exact control id wins over one for its kind, which wins over the built-in
    // default.
    if (const auto byId = idFactories_.constFind(control.id); byId != idFactories_.constEnd())
        return (*byId)(control, parent);
    if (const auto byKind = kindFactories_.constFind(static_cast<int>(control.kind));
        byKind != kindFactories_.constEnd())
        return (*byKind)(control, parent);
    return CreateDefault(control, parent);
}

ControlMap DialogBuilder::Build(const DialogTemplate& dialog, QWidget* parent,
                                const BuildOptions& options) const {
    const QFont font = FontFor(dialog);
    // The font is set on parent before any child exists, so the children inherit it, and the units
    // are computed from the same font the controls will draw with.
    parent->setFont(font);
    const DialogUnits units(font);
    if (dialog.titleTextId != 0)
        parent->setWindowTitle(texts_(dialog.titleTextId));

    ControlMap controls;
    QHash<int, QButtonGroup*> radioGroups;
    QString previousStaticText;
    QList<QLabel*> waitingForBuddy;
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = Create(control, parent);
        // The property and the object name both carry the id: id 1042 gives the object name
        // "control1042".
        widget->setProperty(ControlIdProperty, control.id);
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        controls.Add(control.id, widget);
        ApplyStyles(control, widget);

        // Any focusable control becomes the buddy of every label still waiting, so two mnemonic
        // labels in a row share the next edit; passive controls such as statics and group boxes
        // are passed over.
        if (!IsPassive(control.kind)) {
            for (QLabel* label : waitingForBuddy)
                label->setBuddy(widget);
            waitingForBuddy.clear();
        }
        const QString text = control.textId != 0 ? texts_(control.textId) : QString();
        // This label joins the queue only after the buddy step above, so it waits for a later
        // control and never becomes its own buddy.
        auto* label = qobject_cast<QLabel*>(widget);
        if (label != nullptr && HasMnemonic(text))
            waitingForBuddy.append(label);
        if (!text.isEmpty())
            SetControlText(widget, text);
        else if (!previousStaticText.isEmpty() && !IsPassive(control.kind))
            widget->setAccessibleName(WithoutMnemonic(previousStaticText).trimmed());
        // Any non-static control clears the remembered text, so only the control immediately
        // before lends its name.
        previousStaticText = control.kind == ControlKind::Static ? text : QString();

        // Exclusive by group number, not by parent: a button group does that. Auto-exclusivity stays on, so
        // screen readers hear radio buttons (Qt reports a radio without it as a check box); inside a group
        // it follows the group, and a radio of no group gets a non-exclusive group of its own.
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // An ungrouped radio uses minus its control id as its key, so each one with a distinct
            // positive id gets a group of its own, created non-exclusive.
            QButtonGroup*& group = radioGroups[control.group != 0 ? control.group : -control.id];
            if (group == nullptr) {
                group = new QButtonGroup(parent);
                group->setExclusive(control.group != 0);
            }
            group->addButton(radio, control.id);
        }
        widget->setGeometry(PlacedRect(control, widget, units));
    }
    // A label whose mnemonic found no control after it keeps its text without the mark.
    for (QLabel* label : waitingForBuddy)
        label->setText(WithoutMnemonic(label->text()));
    // Buddies were set after the texts: re-set them so the mnemonic shows.
    for (const ControlTemplate& control : dialog.controls) {
        // Get returns null for widgets that are not labels, including widgets a factory made of
        // another type.
        auto* label = controls.Get<QLabel>(control.id);
        if (label != nullptr && label->buddy() != nullptr && control.textId != 0)
            label->setText(texts_(control.textId));
    }

    // The parent already has the template's size when FitTemplateTexts runs.
    if (options.resizeParent)
        parent->resize(units.ToPixels(QSize(dialog.cx, dialog.cy)));
    if (options.fitTexts)
        FitTemplateTexts(dialog, controls, parent);
    return controls;
}

int ControlIdOf(const QWidget* widget) {
    // A widget not built here has no such property, and the invalid QVariant reads as 0.
    return widget != nullptr ? widget->property(ControlIdProperty).toInt() : 0;
}

} // namespace tavo::ui
