#pragma once

#include "platform/ui/ControlMap.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"

#include <QFont>
#include <QHash>
#include <functional>

class QWidget;

namespace tavo::ui {

// Creates one control of a template on parent. The builder places, names and fills it afterwards.
using ControlFactory = std::function<QWidget*(const ControlTemplate& control, QWidget* parent)>;

struct BuildOptions {
    bool resizeParent = true; // parent gets the template's size (a fixed size for pages and panes)
    bool fitTexts = true;     // grow controls whose translated text does not fit (FitTemplateTexts)
};

// Lays a window out from its template's numbers. The default widget for each kind:
//   Static QLabel (word wrap unless NoWrap; a "&" mnemonic gets the next focusable control as buddy),
//   Edit QLineEdit (MultiLine: QPlainTextEdit), PushButton/DefaultButton QPushButton, CheckBox QCheckBox,
//   RadioButton QRadioButton (exclusive by group number, not by parent), GroupBox QGroupBox, ComboDropList
//   and ComboDropDown QComboBox, ListView QTreeWidget (rows and columns, no tree), Tab QTabBar, Picture and
//   Icon OwnerDrawWidget, Link LinkLabel, Progress QProgressBar, IpAddress IpAddressEdit, DateTime
//   QDateTimeEdit, Separator QFrame (sunken horizontal line), Spin QSpinBox.
// A factory per kind or per control id replaces the default (a window's own banner, a report list class).
class DialogBuilder {
public:
    explicit DialogBuilder(TextSource texts);

    void SetKindFactory(ControlKind kind, ControlFactory factory);
    void SetControlFactory(int controlId, ControlFactory factory);
    // Overrides the font the template names (tests, or a window that must use another font).
    void SetFont(const QFont& font);

    // The font and dialog units the template is laid out with.
    QFont FontFor(const DialogTemplate& dialog) const;
    DialogUnits UnitsFor(const DialogTemplate& dialog) const;

    // Creates every control of the template on parent, in template (= tab) order: geometry from dialog units,
    // texts from the text source, accessible names from the texts (a text-less control takes the text of the
    // static before it, as the original platform's accessibility did), the template id as the widget's
    // "controlId" property, styles applied. Then sets the title and size of parent and grows controls whose
    // text does not fit, as the options say.
    ControlMap Build(const DialogTemplate& dialog, QWidget* parent, const BuildOptions& options = {}) const;

private:
    QWidget* Create(const ControlTemplate& control, QWidget* parent) const;

    TextSource texts_;
    QHash<int, ControlFactory> kindFactories_;
    QHash<int, ControlFactory> idFactories_;
    QFont font_;
    bool fontSet_ = false;
};

// The template id the builder gave a widget, or 0.
int ControlIdOf(const QWidget* widget);

} // namespace tavo::ui
