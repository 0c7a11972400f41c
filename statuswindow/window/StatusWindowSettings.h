#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace tavo::statuswindow {

// The nine languages the texts come in; anything else is English (1033).
bool isSupportedLanguage(int languageId);
// The language of every text and template of a window: the driver key's LangID, else the machine key's,
// else (value missing) the user's language; unsupported ones and an unreadable machine key give 1033.
int chooseLanguage(const QByteArray& driverName);
// The user's interface language as a Windows language id (1033 when it is none of the nine).
int userInterfaceLanguage();

// The Windows locale id of a locale (0x0C07 for German in Austria); 0 for one the table does not know. The
// telephone list picks its default entry by the user's.
int windowsLocaleId(const QLocale& locale);
int userLocaleId();

// The current user's name: at most 32 bytes in the system code page, empty when it cannot be read.
QString currentUserName();

// The queue's page on the print server, opened for "View Print Queue".
QString printQueueUrl(const QString& printerName);

} // namespace tavo::statuswindow
