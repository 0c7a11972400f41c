#pragma once

#include "toolbox/ui/shell/AppConstants.h"

#include <optional>

namespace tavo::toolbox {

// "target,type" (type 1 USB, 2 network), as TAVO_SELECT_TARGET gives a printer for runs without a person;
// nullopt when malformed.
std::optional<PrinterChoice> ParsePrinterChoice(const QString& text);

} // namespace tavo::toolbox
