/*
 * Parses a "target,type" preset into a printer choice, or nullopt when any part fails.
 */
#include "toolbox/app/select/PrinterChoicePreset.h"

namespace tavo::toolbox {

std::optional<PrinterChoice> ParsePrinterChoice(const QString& text) {
    // Splitting at the last comma lets the target hold commas; index 0 means an empty target.
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma <= 0)
        return std::nullopt;
    bool valid = false;
    const int type = text.mid(comma + 1).trimmed().toInt(&valid);
    if (!valid || (type != TargetTypeUsb && type != TargetTypeNetwork))
        return std::nullopt;
    const QString target = text.left(comma).trimmed();
    if (target.isEmpty())
        return std::nullopt;
    return PrinterChoice{target, type};
}

} // namespace tavo::toolbox
