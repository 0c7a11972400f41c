/*
 * Sets underline, pixel size and weight on a copy of a control's font and applies it, optionally
 * fitting the control to its text.
 */
#include "toolbox/ui/utilities/ControlFont.h"

#include "platform/ui/TextFit.h"

#include <QWidget>

namespace tavo::toolbox {

namespace {

// The platform's weights 100..900 on Qt's scale of the same numbers.
QFont::Weight QtWeight(int weight) {
    // Out-of-range weights are clamped: 1000 becomes 900, 0 becomes 100.
    return static_cast<QFont::Weight>(qBound(100, weight, 900));
}

} // namespace

QFont ApplyControlFont(QWidget* control, bool underline, int pixelHeight, int weight, bool fit) {
    if (control == nullptr)
        return {};
    QFont font = control->font();
    font.setUnderline(underline);
    if (pixelHeight > 0)
        font.setPixelSize(pixelHeight);
    font.setWeight(QtWeight(weight));
    control->setFont(font);
    if (fit)
        ui::FitControlToText(control, ui::FitMode::Exact);
    return font;
}

} // namespace tavo::toolbox
