#pragma once

#include <QByteArray>

namespace printersim {

// What the printer takes for a setting, as its firmware checks it: a value outside (an unknown keyword, a
// number out of range) is ignored, as a real printer ignores it. Settings without a rule here take any value.
bool acceptsDefault(const QByteArray& keyword, const QByteArray& value);
// The same for one KEY=VALUE of "@PJL IWACLOCKSETTING".
bool acceptsClockSetting(const QByteArray& key, const QByteArray& value);

} // namespace printersim
