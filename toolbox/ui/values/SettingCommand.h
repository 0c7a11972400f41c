#pragma once

#include <QString>
#include <QStringView>

namespace tavo::toolbox {

// What a page remembers of one setting: the value last read (or last sent) and whether it has been changed
// since the last successful apply.
struct SettingState {
    QString remembered;
    bool changed = false;
};

// Whether a value may go into a PJL command line: no line break, NUL or other control character, so a value
// can never end its line early or add one.
bool IsSafeCommandValue(QStringView value);

// The command for one setting, or an empty text when it need not be sent. The command is format with its
// "%s" replaced by sendValue; it is built when the state is already marked changed or compareValue differs
// from the remembered value (compared with the given case rule, or forced). Building remembers compareValue
// and marks the state changed. A value that is empty or unsafe for a command line builds nothing and leaves
// the state as it was.
QString BuildSettingCommand(QStringView format, const QString& compareValue, const QString& sendValue,
                            SettingState& state, Qt::CaseSensitivity cs = Qt::CaseInsensitive,
                            bool forceDiffers = false);

// The common case: the value sent is the value compared.
inline QString BuildSettingCommand(QStringView format, const QString& value, SettingState& state,
                                   Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
    return BuildSettingCommand(format, value, value, state, cs);
}

} // namespace tavo::toolbox
