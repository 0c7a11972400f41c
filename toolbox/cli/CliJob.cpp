/*
 * Runs one command-line action against one printer and turns what happens into a PrinterOutcome.
 * Exchange and send-file go through the comm worker via RunWorkerCommand, with a ReplyPrinter
 * writing each reply item and a CliPasswordPrompt answering a panel lock. Model and status skip
 * the worker and read the connection directly. Every printed line is gathered in a string stream,
 * split into lines, and paired with a state and message. The JobControl's stop state decides
 * whether the outcome counts as interrupted.
 */
#include "toolbox/cli/CliJob.h"

#include "toolbox/cli/CEscapes.h"
#include "toolbox/cli/PrinterStatusReport.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/comm/worker/DeviceStatus.h"
#include "toolbox/comm/worker/PanelPassword.h"
#include "toolbox/comm/worker/PanelPasswordPresenter.h"

#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <termios.h>
#include <unistd.h>

namespace tavo::toolbox::cli {
namespace {

// Both password sources read this variable, and each hands it out at most once per source copy.
constexpr char PasswordVariable[] = "TAVO_PANEL_PASSWORD";

// Prints every delivered reply item; the worker calls it on its own thread while the main thread waits.
class ReplyPrinter final : public NotifyTarget {
public:
    explicit ReplyPrinter(QTextStream& out) : out_(out) {}

    // Writes one line per item as "item<TAB>key<TAB>value", with key and value escaped. The lock
    // serialises writes to out_, because the worker calls this on its own thread.
    int OnReply(const PjlReplyItems& items, quint32) override {
        const std::lock_guard lock(mutex_);
        for (const PjlReplyItem& item : items)
            out_ << "item\t" << Escape(item.key) << '\t' << Escape(item.value) << '\n';
        out_.flush();
        return ReplyAnswer::Done;
    }
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}

private:
    std::mutex mutex_;
    QTextStream& out_;
};

// Three attempts, like the dialog; the typed digits are encoded at once and never kept or printed.
class CliPasswordPrompt final : public PasswordPrompt {
public:
    CliPasswordPrompt(PasswordSource source, QTextStream& err) : source_(std::move(source)), err_(err) {}

    // Each of the three attempts draws one password. A source that returns nullopt ends the loop
    // early. An undecodable password, a rejection, a busy USB device and no answer each use up an
    // attempt. For example, the environment source gives one password, the printer rejects it, and
    // the second call returns nullopt, so "Authentication failed." follows after a single try.
    std::optional<PasswordOutcome> Ask(const PanelLockSession& session) override {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::optional<QString> typed = source_();
            if (!typed)
                break;
            const std::optional<QString> encoded = PanelPassword::Encode(*typed);
            if (!encoded) {
                Say("Invalid Password.");
                continue;
            }
            // Only an accepted password returns early, carrying the encoded form so later requests
            // can reuse it.
            switch (PresentPanelPassword(session, *encoded)) {
            case PresentOutcome::Accepted:
                return PasswordOutcome{true, *encoded};
            case PresentOutcome::Rejected:
                Say("Invalid Password.");
                break;
            case PresentOutcome::UsbBusy:
                Say("Unable to communicate as the USB-connected printer is being used.");
                break;
            case PresentOutcome::NoAnswer:
                Say("Communication to printer failed.");
                break;
            }
        }
        Say("Authentication failed.");
        return PasswordOutcome{};
    }

private:
    void Say(const char* text) {
        err_ << "toolbox-cli: " << text << '\n';
        err_.flush();
    }

    PasswordSource source_;
    QTextStream& err_;
};

// Reads one line from standard input without echo when it is a terminal.
std::optional<QString> ReadHiddenLine() {
    // Echo is turned off and the prompt is printed only when standard input is a terminal whose
    // attributes could be read, so piped input gets no prompt.
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Panel Lock Password: ", stderr);
    }
    // fgets stores at most 63 characters plus the terminator. The buffer is zeroed after
    // conversion so the typed text does not stay on the stack.
    char buffer[64] = {};
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    QString line = got ? QString::fromLocal8Bit(buffer) : QString();
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    if (!got)
        return std::nullopt;
    // Strips every trailing line ending, so "1234\r\n" becomes "1234".
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Model and status are read directly from the connection: a network printer answers them over SNMP without
// the raw port, a USB printer needs its device opened.
bool PrepareConnection(PrinterConnection& connection, const FleetTarget& target) {
    if (target.connectionType == PrinterConnection::TypeUsb)
        return connection.Open(target.target, target.connectionType);
    connection.SetTarget(target.target, target.connectionType);
    return true;
}

// The model line is printed whenever the printer answers. The result is Success only when the
// model equals SupportedModel, ignoring case, so another model prints its name but still fails.
int RunModel(const FleetTarget& target, QTextStream& out) {
    PrinterConnection connection;
    if (!PrepareConnection(connection, target))
        return CommResult::Failure;
    const std::optional<QString> model = connection.GetModel();
    connection.Close();
    if (!model)
        return CommResult::Failure;
    out << "model\t" << Escape(*model) << '\n';
    return model->compare(QLatin1String(SupportedModel), Qt::CaseInsensitive) == 0 ? CommResult::Success
                                                                                   : CommResult::Failure;
}

// The report is stored in the outcome before any check, so the JSON and Prometheus output still
// have it on failure. A device that cannot be opened fails. An opened device that is not up or
// gave no status code counts as NotReady.
int RunStatus(const FleetTarget& target, QTextStream& out, PrinterOutcome& outcome) {
    const PrinterStatusReport report = ReadPrinterStatus(target.target, target.connectionType);
    outcome.status = report;
    if (!report.opened)
        return CommResult::Failure;
    if (!report.up || !report.statusCode)
        return CommResult::NotReady;
    out << "status\t" << Escape(report.statusHex) << '\n';
    // Prints the code in uppercase hex, so 63 is printed as "0x3F".
    out << "code\t" << QLatin1String("0x") << QString::number(*report.statusCode, 16).toUpper() << '\n';
    if (report.paperCode)
        out << "paper\t" << *report.paperCode << '\n';
    return CommResult::Success;
}

// The collected text ends with a newline, so split leaves a trailing empty entry, which is
// dropped. "a\nb\n" gives ["a","b"], and empty text gives [].
QStringList Lines(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

int RunWorkerCommand(const FleetTarget& target, JobControl& control, JobControl::Kind kind,
                     const WorkerCommand& command, NotifyTarget* notify, PasswordPrompt* prompt,
                     bool& started) {
    PrinterConnection connection;
    CommRequest request;
    request.notify = notify;
    request.passwordPrompt = prompt;
    request.SetConnection(&connection, target.target, target.connectionType);
    // Removes the window-only flags and adds KeepAlive for network printers before the command is
    // set.
    quint32 flags = command.flags & ~(CommFlag::ModalProgress | CommFlag::NotifyDone);
    if (target.connectionType == PrinterConnection::TypeNetwork)
        flags |= CommFlag::KeepAlive;
    request.SetCommand(command.command, command.statusOption, flags, command.delayMs, command.second);
    int result = CommResult::Failure;
    // result stays Failure unless the job actually ran and set it.
    started = control.Run(request, kind, result) == JobControl::Outcome::Ran;
    return result;
}

std::unique_ptr<PasswordPrompt> MakePasswordPrompt(PasswordSource source, QTextStream& err) {
    return std::make_unique<CliPasswordPrompt>(std::move(source), err);
}

// started begins true, so an action without a case here (Help, settings) ends as Failed with a
// Failure result.
PrinterOutcome RunPrinterJob(const CliOptions& options, const FleetTarget& target, JobControl& control,
                             QTextStream& err, const PasswordSource& passwords) {
    PrinterOutcome outcome;
    QString text;
    QTextStream out(&text);
    int result = CommResult::Failure;
    bool started = true;
    switch (options.action) {
    case Action::Exchange:
    case Action::SendFile: {
        ReplyPrinter printer(out);
        // passwords is copied into the prompt, so each job's prompt starts with its own
        // unused-variable flag.
        CliPasswordPrompt prompt(passwords, err);
        // A command line may change settings: once sent it is let finish unless the user insists.
        const WorkerCommand command{options.command, options.secondCommand, options.flags,
                                    options.statusOption, options.delayMs};
        result =
            RunWorkerCommand(target, control, JobControl::Kind::Write, command, &printer, &prompt, started);
        break;
    }
    case Action::Model:
        // Model and status check for a stop only before they start. Once running, they finish.
        started = !control.Stopped(JobControl::Kind::Read);
        if (started)
            result = RunModel(target, out);
        break;
    case Action::Status:
        started = !control.Stopped(JobControl::Kind::Read);
        if (started)
            result = RunStatus(target, out, outcome);
        break;
    default:
        break;
    }
    out.flush();
    outcome.lines = Lines(text);
    outcome.result = result;
    // A job that never started reports NotReady. A job cancelled after starting keeps its own
    // result but is still marked Interrupted, and the message for exchange and send-file warns
    // that the command may already have reached the printer.
    if (!started || control.WasCancelled()) {
        outcome.state = PrinterOutcome::State::Interrupted;
        if (!started)
            outcome.result = CommResult::NotReady;
        outcome.message =
            !started ? QStringLiteral("interrupted: not started")
            : options.action == Action::Exchange || options.action == Action::SendFile
                ? QStringLiteral("interrupted while sending: the command may have reached the printer")
                : QStringLiteral("interrupted");
        return outcome;
    }
    // Every result other than Success, NotReady included, ends as Failed.
    outcome.state =
        result == CommResult::Success ? PrinterOutcome::State::Succeeded : PrinterOutcome::State::Failed;
    outcome.message = ResultMessage(result);
    return outcome;
}

// When the variable is set, the first call returns it and later calls return nullopt, so standard
// input is read only when the variable is absent.
PasswordSource StandardPasswordSource() {
    return [usedVariable = false]() mutable -> std::optional<QString> {
        if (qEnvironmentVariableIsSet(PasswordVariable)) {
            if (usedVariable)
                return std::nullopt;
            usedVariable = true;
            return qEnvironmentVariable(PasswordVariable);
        }
        return ReadHiddenLine();
    };
}

// Never reads standard input, so a printer that needs a password gets none unless the variable is
// set.
PasswordSource EnvironmentPasswordSource() {
    return [usedVariable = false]() mutable -> std::optional<QString> {
        if (usedVariable || !qEnvironmentVariableIsSet(PasswordVariable))
            return std::nullopt;
        usedVariable = true;
        return qEnvironmentVariable(PasswordVariable);
    };
}

} // namespace tavo::toolbox::cli
