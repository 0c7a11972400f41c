/*
 * Appends lines to a file named by an environment variable, opening the file anew for each line.
 */
#include "toolbox/ui/shell/StartupLog.h"

#include <QFile>

namespace tavo::toolbox {

void AppendLogLine(const char* environmentVariable, const QString& line) {
    const QString path = qEnvironmentVariable(environmentVariable);
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QString oneLine = line;
        // Line breaks become spaces, so each call adds one line; an unopenable file drops the line
        // silently.
        oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
        file.write(oneLine.toUtf8() + '\n');
    }
}

} // namespace tavo::toolbox
