#pragma once

#include <QFont>

class QWidget;

namespace tavo::toolbox {

// Gives control a copy of its font with the underline flag, pixel height (0 = unchanged) and weight
// (100..900, as the platform's 400 normal and 700 bold) set; with fit, the control then takes its text's
// size, keeping its position (FitControlToText). Returns the font set.
QFont ApplyControlFont(QWidget* control, bool underline, int pixelHeight, int weight, bool fit);

} // namespace tavo::toolbox
