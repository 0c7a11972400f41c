/*
 * Turns the command-line words into CliOptions or a UsageError in one pass. The first plain word
 * picks the action (settings waits for export or import), later plain words are positional, and
 * options are checked against the action seen so far, so action-specific options must follow the
 * command word. After the pass, the target rules, the default connection type and each action's
 * requirements and defaults are applied. UsageText is the help text for the same syntax.
 */
#include "toolbox/cli/CliArguments.h"

#include "toolbox/cli/CEscapes.h"
#include "toolbox/comm/worker/CommFlags.h"

#include <QRegularExpression>
#include <optional>

namespace tavo::toolbox::cli {
namespace {

// Upper limits: --delay in milliseconds, --jobs in printers at a time.
constexpr int MaxDelayMs = 600000;
constexpr quint32 MaxJobs = 256;

// USB followed by exactly three digits, any case: usb001 matches, USB1 does not.
bool LooksLikeUsbPort(const QString& target) {
    static const QRegularExpression usbPort(QStringLiteral("^USB[0-9]{3}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return usbPort.match(target).hasMatch();
}

std::optional<quint32> ParseNumber(const QString& text) {
    bool ok = false;
    // Base 0 follows the C rules: 0x... is hex, a leading 0 means octal (010 is 8), otherwise
    // decimal; text that is not a number or does not fit an unsigned int fails.
    const uint value = text.toUInt(&ok, 0);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

std::optional<Action> ParseAction(const QString& word) {
    if (word == QLatin1String("exchange"))
        return Action::Exchange;
    if (word == QLatin1String("send-file"))
        return Action::SendFile;
    if (word == QLatin1String("model"))
        return Action::Model;
    if (word == QLatin1String("status"))
        return Action::Status;
    return std::nullopt;
}

// Which options each action takes besides --target, --targets, --type and --jobs.
bool Accepts(Action action, const QString& option) {
    if (option == QLatin1String("--status-option") || option == QLatin1String("--delay"))
        return action == Action::Exchange || action == Action::SendFile;
    if (option == QLatin1String("--flags"))
        return action == Action::Exchange || action == Action::SendFile;
    if (option == QLatin1String("--command") || option == QLatin1String("--second"))
        return action == Action::Exchange;
    if (option == QLatin1String("--format"))
        return action == Action::Status || action == Action::SettingsExport;
    if (option == QLatin1String("--output"))
        return action == Action::SettingsExport;
    return false;
}

// Options that are switches and take no value.
bool IsSwitch(const QString& option) {
    return option == QLatin1String("--dry-run") || option == QLatin1String("--restart") ||
           option == QLatin1String("--same-address");
}

std::optional<OutputFormat> ParseFormat(const QString& text) {
    if (text == QLatin1String("text"))
        return OutputFormat::Text;
    if (text == QLatin1String("json"))
        return OutputFormat::Json;
    if (text == QLatin1String("prometheus"))
        return OutputFormat::Prometheus;
    return std::nullopt;
}

} // namespace

std::variant<CliOptions, UsageError> ParseArguments(const QStringList& arguments) {
    CliOptions options;
    std::optional<Action> action;
    bool settingsWord = false;
    std::optional<QString> rawCommand;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Help wins at once, so errors that later arguments would raise are never reported.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.action = Action::Help;
            return options;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            // The first plain word is the command; settings only marks that export or import must
            // follow.
            if (!action && !settingsWord) {
                if (argument == QLatin1String("settings")) {
                    settingsWord = true;
                    continue;
                }
                action = ParseAction(argument);
                if (!action)
                    return UsageError{QStringLiteral("unknown command: %1").arg(argument)};
            } else if (!action) {
                if (argument == QLatin1String("export"))
                    action = Action::SettingsExport;
                else if (argument == QLatin1String("import"))
                    action = Action::SettingsImport;
                else
                    return UsageError{
                        QStringLiteral("settings export or settings import, not %1").arg(argument)};
            } else {
                // Words after the command are kept as positional arguments and checked per action
                // after the loop.
                positional.append(argument);
            }
            continue;
        }
        if (IsSwitch(argument)) {
            // Switches are only taken once settings import has been read.
            if (!action || (*action != Action::SettingsImport && *action != Action::Help))
                return UsageError{QStringLiteral("%1 belongs to settings import").arg(argument)};
            if (argument == QLatin1String("--dry-run"))
                options.dryRun = true;
            else if (argument == QLatin1String("--restart"))
                options.restart = true;
            else
                options.sameAddress = true;
            continue;
        }
        // Every other option takes the next argument as its value, even when it starts with --:
        // --target --jobs sets the target to --jobs.
        if (i + 1 >= arguments.size())
            return UsageError{QStringLiteral("%1 needs a value").arg(argument)};
        const QString value = arguments.at(++i);
        if (argument == QLatin1String("--target")) {
            options.target = value;
        } else if (argument == QLatin1String("--targets")) {
            options.targetsFile = value;
        } else if (argument == QLatin1String("--jobs")) {
            const std::optional<quint32> number = ParseNumber(value);
            // Range 1 to 256: 0 and 257 are refused, and 0x10 gives 16.
            if (!number || *number < 1 || *number > MaxJobs)
                return UsageError{QStringLiteral("--jobs must be 1 to %1").arg(MaxJobs)};
            options.jobs = static_cast<int>(*number);
        } else if (action && Accepts(*action, argument) && argument == QLatin1String("--format")) {
            const std::optional<OutputFormat> format = ParseFormat(value);
            // Settings export takes only json; the message naming all three formats is given only
            // for status.
            if (!format || (*action == Action::SettingsExport && *format != OutputFormat::Json))
                return UsageError{*action == Action::Status
                                      ? QStringLiteral("--format must be text, json or prometheus")
                                      : QStringLiteral("settings export writes --format json only")};
            options.format = *format;
        } else if (action && Accepts(*action, argument) && argument == QLatin1String("--output")) {
            options.outputPath = value;
        } else if (argument == QLatin1String("--type")) {
            // Only the exact words 1 and 2 are taken, so 01 or 0x1 are refused.
            if (value != QLatin1String("1") && value != QLatin1String("2"))
                return UsageError{QStringLiteral("--type must be 1 (USB) or 2 (network)")};
            options.connectionType = value.toInt();
        } else if (action && Accepts(*action, argument)) {
            // --command and --second are unescaped; a bad escape such as \q is refused.
            if (argument == QLatin1String("--command") || argument == QLatin1String("--second")) {
                const std::optional<QString> text = Unescape(value);
                if (!text)
                    return UsageError{
                        QStringLiteral("%1: bad escape (use \\r \\n \\t \\\\ \\xHH)").arg(argument)};
                if (argument == QLatin1String("--command"))
                    rawCommand = *text;
                else
                    options.secondCommand = *text;
                // Skips the number parsing below, which the remaining options share.
                continue;
            }
            const std::optional<quint32> number = ParseNumber(value);
            if (!number)
                return UsageError{QStringLiteral("%1: not a number: %2").arg(argument, value)};
            if (argument == QLatin1String("--flags")) {
                options.flags = *number;
                options.flagsGiven = true;
            } else if (argument == QLatin1String("--status-option")) {
                // --status-option takes any number that fits, without a range check.
                options.statusOption = *number;
            } else {
                if (*number > MaxDelayMs)
                    return UsageError{QStringLiteral("--delay: at most %1 ms").arg(MaxDelayMs)};
                options.delayMs = static_cast<int>(*number);
            }
        } else {
            // Options that belong to no branch, or to another action, end here, as do action
            // options given before any command.
            return UsageError{QStringLiteral("unknown option here: %1").arg(argument)};
        }
    }

    // A lone settings word gets its own message.
    if (!action)
        return UsageError{settingsWord ? QStringLiteral("settings needs export or import")
                                       : QStringLiteral("no command given")};
    options.action = *action;
    // Exactly one must be given: both empty or both set are refused, and an empty value counts as
    // not given.
    if (options.target.isEmpty() == options.targetsFile.isEmpty())
        return UsageError{QStringLiteral("give either --target or --targets")};
    // A targets file carries its own port names, so --type is refused with it.
    if (!options.targetsFile.isEmpty() && options.connectionType != 0)
        return UsageError{
            QStringLiteral("--type goes with --target; a targets file names USBnnn ports itself")};
    // Without --type a single target is guessed: USB001 is type 1, a host name type 2.
    if (options.connectionType == 0 && !options.target.isEmpty())
        options.connectionType = LooksLikeUsbPort(options.target) ? 1 : 2;

    switch (options.action) {
    case Action::Exchange:
        if (!rawCommand)
            return UsageError{QStringLiteral("exchange needs --command")};
        // Exchange takes its text only from --command; any positional word is refused.
        if (!positional.isEmpty())
            return UsageError{QStringLiteral("unexpected argument: %1").arg(positional.first())};
        options.command = *rawCommand;
        // flagsGiven, not a zero value, tells whether --flags came, so --flags 0 is kept.
        if (!options.flagsGiven)
            options.flags = CommFlag::SendCommand | CommFlag::ReadReply;
        break;
    case Action::SendFile:
        if (positional.size() != 1)
            return UsageError{QStringLiteral("send-file needs exactly one PATH")};
        // For send-file the path travels in the command field.
        options.command = positional.first();
        if (!options.flagsGiven)
            options.flags = CommFlag::SendFile;
        break;
    case Action::Model:
    case Action::Status:
    case Action::Help:
        if (!positional.isEmpty())
            return UsageError{QStringLiteral("unexpected argument: %1").arg(positional.first())};
        break;
    case Action::SettingsExport:
        if (!positional.isEmpty())
            return UsageError{QStringLiteral("unexpected argument: %1").arg(positional.first())};
        // With a targets file the export needs --output; for one target it may be left out.
        if (!options.targetsFile.isEmpty() && options.outputPath.isEmpty())
            return UsageError{QStringLiteral("settings export with --targets needs --output FOLDER")};
        // Export always writes JSON, with or without --format.
        options.format = OutputFormat::Json;
        break;
    case Action::SettingsImport:
        if (positional.size() != 1)
            return UsageError{QStringLiteral("settings import needs exactly one FILE")};
        // Import takes the settings file as its one positional argument; the switches read earlier
        // stay in options.
        options.settingsFile = positional.first();
        break;
    }
    return options;
}

QString UsageText() {
    return QStringLiteral(
        "usage: toolbox-cli (--target HOST|USBnnn [--type 1|2] | --targets FILE [--jobs N]) COMMAND\n"
        "commands:\n"
        "  exchange --command TEXT [--flags N] [--status-option N] [--second TEXT] [--delay MS]\n"
        "  send-file PATH [--flags N] [--status-option N] [--delay MS]\n"
        "  model\n"
        "  status [--format text|json|prometheus]\n"
        "  settings export [--output FILE|FOLDER]\n"
        "  settings import FILE [--dry-run] [--restart] [--same-address]\n"
        "TEXT understands \\r \\n \\t \\\\ and \\xHH. N is decimal or 0x-hex.\n"
        "--targets FILE: one printer per line, # comments; --jobs N printers at a time (default 16).\n"
        "The panel-lock password is read from TAVO_PANEL_PASSWORD or, for one --target, from standard "
        "input.\n"
        "Output: item<TAB>KEY<TAB>VALUE per reply item, then result<TAB>N; the exit code is the result.\n");
}

} // namespace tavo::toolbox::cli
