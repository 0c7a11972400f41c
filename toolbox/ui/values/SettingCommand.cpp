/*
 * Builds one PJL setting command from a format holding "%s". A command is built only when the
 * value differs from the one remembered in state, or when state is already marked as changed.
 * After a build, state keeps the compare value and stays marked as changed.
 */
#include "toolbox/ui/values/SettingCommand.h"

#include <algorithm>

namespace tavo::toolbox {

bool IsSafeCommandValue(QStringView value) {
    // Rejects characters below 0x20 and DEL, so a value cannot add CR, LF or other control
    // characters to the command.
    return std::none_of(value.begin(), value.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c == u'\x7f'; });
}

QString BuildSettingCommand(QStringView format, const QString& compareValue, const QString& sendValue,
                            SettingState& state, Qt::CaseSensitivity cs, bool forceDiffers) {
    if (sendValue.isEmpty() || !IsSafeCommandValue(sendValue) || !IsSafeCommandValue(compareValue))
        return {};
    const bool differs = forceDiffers || compareValue.compare(state.remembered, cs) != 0;
    if (!state.changed && !differs)
        return {};
    QString command = format.toString();
    const qsizetype slot = command.indexOf(u"%s");
    if (slot < 0)
        return {};
    command.replace(slot, 2, sendValue);
    state.remembered = compareValue;
    state.changed = true;
    return command;
}

} // namespace tavo::toolbox
