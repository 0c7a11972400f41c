#pragma once

#include <QByteArray>
#include <QString>

namespace tavo::statuswindow {

// The nine languages the texts come in; anything else is English (1033).
bool isSupportedLanguage(int languageId);
// The language of every text and template of a window: the driver key's LangID, else the machine key's,
// else (value missing) the user's language; unsupported ones and an unreadable machine key give 1033.
int chooseLanguage(const QByteArray& driverName);
// The user's interface language as a Windows language id (1033 when it is none of the nine).
int userInterfaceLanguage();

// The current user's name: at most 32 bytes in the system code page, empty when it cannot be read.
QString currentUserName();

// The queue's page on the print server, opened for "View Print Queue".
QString printQueueUrl(const QString& printerName);

} // namespace tavo::statuswindow
