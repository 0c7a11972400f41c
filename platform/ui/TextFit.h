#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QSize>
#include <QString>
#include <vector>

class QWidget;

namespace tavo::ui {

class ControlMap;

// The size a control needs to show its whole text in its current font: for a word-wrapping label the height
// at its current width (width unchanged), otherwise the one-line extent including the control's own frame,
// indicator and margins. An invalid size for controls without text.
QSize TextExtent(const QWidget* control);

enum class FitMode {
    Exact, // the control takes exactly its text's size (the "Help" link, bold titles)
    Grow,  // the control only grows, never shrinks below its template size
};

// Resizes the control, keeping its top-left corner, to the size of its text. Returns whether the size
// changed.
bool FitControlToText(QWidget* control, FitMode mode = FitMode::Exact);

// After a template was built: every control whose text does not fit grows. A one-line control widens, up to
// the next control on its right or the window's edge; a word-wrapping one then takes more lines. When a
// control gets taller, the controls below it move down by as much, group boxes around it stretch and parent
// grows, so nothing overlaps. Controls marked FixedSize keep their size. Returns how many controls grew.
int FitTemplateTexts(const DialogTemplate& dialog, const ControlMap& controls, QWidget* parent);

// A control whose text is cut off.
struct ClippedText {
    int controlId = 0; // template id, 0 when the widget was not built from a template
    QString className; // such as "QLabel"
    QString text;      // the text that does not fit
    QSize available;   // the control's size
    QSize needed;      // what its text needs
};

// Every label, button, check/radio box, group box title and link under root (root included) whose text does
// not fit its control; hidden controls count too, since the window may show them later. Window tests check
// it is empty for each of the nine languages.
std::vector<ClippedText> FindClippedTexts(const QWidget& root);
// One line per clipped text, for a test's failure message.
QString DescribeClippedTexts(const std::vector<ClippedText>& clipped);

} // namespace tavo::ui
