#pragma once

#include "toolbox/app/ResourceLanguage.h"

class QWidget;

namespace tavo::toolbox {

// A Tool Box message: caption 7824 "Tool Box", warning icon, OK. With TAVO_MESSAGE_LOG set the text id is
// appended to that file instead and the message counts as dismissed, so tests run without a person.
void ShowToolBoxMessage(const ResourceLanguage& language, int textId, QWidget* owner = nullptr);

} // namespace tavo::toolbox
