#pragma once

#include <QString>
#include <QStringList>
#include <variant>

namespace tavo::toolbox::cli {

// Exit code for a command line that cannot be used (BSD EX_USAGE); job result codes are all below it.
inline constexpr int UsageExitCode = 64;

enum class Action { Exchange, SendFile, Model, Status, SettingsExport, SettingsImport, Help };

enum class OutputFormat { Text, Json, Prometheus };

struct CliOptions {
    Action action = Action::Help;
    QString target;
    int connectionType = 0; // 1 USB, 2 network
    QString targetsFile;    // --targets: many printers instead of one target
    int jobs = 0;           // --jobs: printers at a time (0: the default)
    OutputFormat format = OutputFormat::Text;
    QString settingsFile; // settings import: the document
    QString outputPath;   // settings export: file (one printer) or folder (many)
    bool dryRun = false;
    bool restart = false;
    bool sameAddress = false; // settings import: one manual IP address into several printers on purpose
    QString command; // Exchange: the unescaped PJL text; SendFile: the path
    QString secondCommand;
    quint32 flags = 0;
    bool flagsGiven = false;
    quint32 statusOption = 0;
    int delayMs = 0;
};

struct UsageError {
    QString message;
};

// Parses the arguments after the program name.
std::variant<CliOptions, UsageError> ParseArguments(const QStringList& arguments);

QString UsageText();

} // namespace tavo::toolbox::cli
