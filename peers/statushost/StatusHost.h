#pragma once

#include "platform/abi/WKP8RSZ.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace statushost {

// The exports of libWKP8RSZ.so, bound by name.
struct StatusWindowLibrary {
    decltype(&InitializeStatusWindowEx) initialize = nullptr;
    decltype(&DisplayStatusWindow) display = nullptr;
    decltype(&CloseStatusWindow) close = nullptr;
    decltype(&DestroyStatusWindow) destroy = nullptr;

    // Loads the library from beside the program (or by its name); an error text, empty on success.
    QString load(const QString& programFolder);
};

struct HostedWindow {
    QString printerName;
    PswWindow window = nullptr;
};

// What the host does for each printer: create its window; a window whose creation failed is destroyed again
// and left out. Failures go to errors.
QList<HostedWindow> createWindows(const StatusWindowLibrary& library, const QStringList& printers,
                                  QStringList& errors);
void destroyWindows(const StatusWindowLibrary& library, const QList<HostedWindow>& windows);

} // namespace statushost
