#pragma once

#include <QString>

namespace tavo::toolbox {

// Appends one line to a file named by an environment variable (nothing when it is unset), so that tests of
// the real program can follow what it did without a screen.
void AppendLogLine(const char* environmentVariable, const QString& line);

// The start-up trace: TAVO_STARTUP_LOG.
inline void TraceStartup(const QString& line) {
    AppendLogLine("TAVO_STARTUP_LOG", line);
}

} // namespace tavo::toolbox
