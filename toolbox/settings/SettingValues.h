#pragma once

#include "toolbox/ui/values/SettingCommand.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace tavo::toolbox {

// The values a page read from the printer (or wrote to it), by PJL name, each with its written flag: set when
// its command goes into a write job, cleared after a successful write and after every refresh, so a failed
// write sends those rows again.
class SettingValues {
public:
    QString Value(QStringView name) const { return states_.value(name.toString()).remembered; }
    void Set(QStringView name, const QString& value) { states_[name.toString()].remembered = value; }
    bool Written(QStringView name) const { return states_.value(name.toString()).changed; }
    void SetWritten(QStringView name, bool written) { states_[name.toString()].changed = written; }
    SettingState& State(QStringView name) { return states_[name.toString()]; }

    bool AnyWritten() const;
    void ClearWritten();
    // Every value empty and every flag clear (a failed read).
    void Clear() { states_.clear(); }

private:
    QHash<QString, SettingState> states_;
};

} // namespace tavo::toolbox
