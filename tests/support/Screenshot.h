#pragma once

// Pictures of windows for people to look at: kept only when TAVO_SCREENSHOT_DIR names a folder.
// Header-only; needs Qt6::Widgets.

#include <QDir>
#include <QWidget>

namespace tavo::test {

// Saves a picture of the widget as `file` in $TAVO_SCREENSHOT_DIR (made when missing); nothing without it.
inline void SaveScreenshot(QWidget& widget, const QString& file) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(file));
}

} // namespace tavo::test
