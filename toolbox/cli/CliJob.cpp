#include "toolbox/cli/CliJob.h"

#include "toolbox/cli/CEscapes.h"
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

constexpr char PasswordVariable[] = "TAVO_PANEL_PASSWORD";

// Prints every delivered reply item; the worker calls it on its own thread while the main thread waits.
class ReplyPrinter final : public NotifyTarget {
public:
    explicit ReplyPrinter(QTextStream& out) : out_(out) {}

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
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Panel Lock Password: ", stderr);
    }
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
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

int RunWorkerJob(const CliOptions& options, QTextStream& out, QTextStream& err, PasswordSource passwords) {
    PrinterConnection connection;
    ReplyPrinter printer(out);
    CliPasswordPrompt prompt(std::move(passwords), err);
    CommRequest request;
    request.notify = &printer;
    request.passwordPrompt = &prompt;
    request.SetConnection(&connection, options.target, options.connectionType);
    quint32 flags = options.flags & ~(CommFlag::ModalProgress | CommFlag::NotifyDone);
    if (options.connectionType == PrinterConnection::TypeNetwork)
        flags |= CommFlag::KeepAlive;
    request.SetCommand(options.command, options.statusOption, flags, options.delayMs, options.secondCommand);
    if (!request.Start()) {
        err << "toolbox-cli: the worker thread did not start\n";
        return CommResult::Failure;
    }
    return request.Wait();
}

// Model and status are read directly from the connection: a network printer answers them over SNMP without
// the raw port, a USB printer needs its device opened.
bool PrepareConnection(PrinterConnection& connection, const CliOptions& options) {
    if (options.connectionType == PrinterConnection::TypeUsb)
        return connection.Open(options.target, options.connectionType);
    connection.SetTarget(options.target, options.connectionType);
    return true;
}

int RunModel(const CliOptions& options, QTextStream& out) {
    PrinterConnection connection;
    if (!PrepareConnection(connection, options))
        return CommResult::Failure;
    const std::optional<QString> model = connection.GetModel();
    connection.Close();
    if (!model)
        return CommResult::Failure;
    out << "model\t" << Escape(*model) << '\n';
    return model->compare(QLatin1String(SupportedModel), Qt::CaseInsensitive) == 0 ? CommResult::Success
                                                                                   : CommResult::Failure;
}

int RunStatus(const CliOptions& options, QTextStream& out) {
    PrinterConnection connection;
    if (!PrepareConnection(connection, options))
        return CommResult::Failure;
    const std::optional<QString> status = connection.GetStatus();
    connection.Close();
    const std::optional<quint32> code = status ? DeviceStatus::StatusCode(*status) : std::nullopt;
    if (!code)
        return CommResult::NotReady;
    out << "status\t" << Escape(*status) << '\n';
    out << "code\t" << QLatin1String("0x") << QString::number(*code, 16).toUpper() << '\n';
    if (const std::optional<int> paper = DeviceStatus::PaperCode(*status))
        out << "paper\t" << *paper << '\n';
    return CommResult::Success;
}

} // namespace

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

int RunJob(const CliOptions& options, QTextStream& out, QTextStream& err, PasswordSource passwords) {
    int result = CommResult::Failure;
    switch (options.action) {
    case Action::Exchange:
    case Action::SendFile:
        result = RunWorkerJob(options, out, err, std::move(passwords));
        break;
    case Action::Model:
        result = RunModel(options, out);
        break;
    case Action::Status:
        result = RunStatus(options, out);
        break;
    case Action::Help:
        return 0;
    }
    out << "result\t" << result << '\n';
    out.flush();
    return result;
}

} // namespace tavo::toolbox::cli
