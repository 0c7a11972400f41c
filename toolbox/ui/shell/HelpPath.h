#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo::toolbox {

// Joins a folder and a relative path with "/". Each leading "../" (or "..\") of the second operand removes
// one folder from the end of the first; the root is never removed.
QString JoinPath(const QString& first, const QString& second);

// The help file of a language: the folder "Help" beside the program.
QString HelpFilePath(const QString& programFolder, quint16 language);

// Dialog id of the printer selection window, whose help topic F1 there opens.
inline constexpr int SelectPrinterHelpTopic = 131;

// The file name (without folder) of the help topic of a window or page, by its dialog id; empty for none.
QString HelpTopicFileName(int dialogId);

// The help files to try for a window or page, best first: the topic in the help file's language (in the
// folder named like the help file without its extension), the English topic, the help file itself, the
// English help file. Without a topic (dialog id 0 or unknown) only the two help files.
QStringList HelpCandidates(const QString& helpFilePath, int dialogId);

// The first of the candidates that is a file; empty when none is.
QString FindHelpFile(const QString& helpFilePath, int dialogId);

} // namespace tavo::toolbox
