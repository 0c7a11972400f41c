#pragma once

#include <QString>
#include <QtGlobal>

namespace tavo::toolbox {

// Joins a folder and a relative path with "/". Each leading "../" (or "..\") of the second operand removes
// one folder from the end of the first; the root is never removed.
QString JoinPath(const QString& first, const QString& second);

// The help file of a language: the folder "Help" beside the program.
QString HelpFilePath(const QString& programFolder, quint16 language);

} // namespace tavo::toolbox
