#include "toolbox/comm/worker/CommWorker.h"

#include "platform/Timing.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/DeviceStatus.h"
#include "toolbox/comm/worker/PaperSubstitution.h"
#include "toolbox/comm/worker/ReadyStatusTable.h"

#include <QFile>
#include <chrono>

namespace tavo::toolbox {

using namespace std::chrono_literals;

namespace {

constexpr int ProgressSteps = 8;
constexpr int ProgressChecks = 50;
constexpr int ReadinessAttempts = 15;
constexpr int ReadAttempts = 30;
constexpr int ReconnectAttempts = 31;
// Chart files are a few hundred kilobytes; anything far larger is not a file for the printer.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
constexpr char RebootCommand[] = "@PJL REBOOT\r\n";

} // namespace

CommWorker::CommWorker(CommRequest& request)
    : request_(request), connection_(*request.connection),
      keepAlive_([this](const StopSignal& stop) { SendWhenReady(QString(), StatusOption::None, stop); }) {}

void CommWorker::Run() {
    request_.finished_.store(false);
    if (request_.onStarting)
        request_.onStarting();
    const int result = Job();

    request_.finished_.store(true);
    keepAlive_.Stop();
    if (OwnsConnection())
        connection_.Close();
    request_.result_.store(result);

    if (request_.progress != nullptr)
        request_.progress->End(result, 0);
    else if (result != CommResult::Success && request_.notify != nullptr)
        request_.notify->OnFailure(result);
    if (request_.onFinished)
        request_.onFinished(result);
}

int CommWorker::Job() {
    if (request_.progress != nullptr && !WaitForProgressWindow())
        return CommResult::Failure;
    if (Flag(CommFlag::DelayStart))
        Timing::sleep(3000ms);
    if (OwnsConnection()) {
        ResolveWebServicesTarget();
        if (!connection_.Open(request_.target, request_.connectionType))
            return CommResult::Failure;
    }
    if (!CheckModel())
        return CommResult::Failure;
    if (request_.progress != nullptr)
        request_.progress->Start(ProgressSteps, 0);
    if (Flag(CommFlag::KeepAlive) && !keepAlive_.Start())
        return CommResult::Failure;
    Advance();

    switch (PanelLockCheck()) {
    case PanelLockUnanswered:
        return CommResult::Failure;
    case PanelLockNoPassword:
        return CommResult::NoPassword;
    case CommResult::UsbBusy:
        return CommResult::UsbBusy;
    default:
        break;
    }

    Advance();
    int result = CommResult::Success;
    if (Flag(CommFlag::SendCommand))
        result = RunExchange();
    else if (Flag(CommFlag::SendFile))
        result = SendFileJob();
    Advance();
    return result;
}

bool CommWorker::WaitForProgressWindow() {
    for (int check = 0; check < ProgressChecks; ++check) {
        if (request_.progress->IsReady())
            return true;
        Timing::sleep(100ms);
    }
    return request_.progress->IsReady();
}

// A web-services spooler port stands for its printer's host. A USB port name or a numeric address never
// does, so the spooler is not asked about one (it would be asked for its whole port list on every job).
void CommWorker::ResolveWebServicesTarget() {
    if (request_.connectionType == PrinterConnection::TypeUsb || NumericAddressFamily(request_.target) != 0 ||
        !IsWsdPort(request_.target))
        return;
    if (const std::optional<QString> host = ResolveWsdPortHost(request_.target))
        request_.target = *host;
}

bool CommWorker::CheckModel() {
    std::optional<QString> model = connection_.GetModel();
    if ((!model || model->isEmpty()) && IsUsb() && connection_.Reopen())
        model = connection_.GetModel();
    return model && model->compare(QLatin1String(SupportedModel), Qt::CaseInsensitive) == 0;
}

int CommWorker::RunExchange() {
    bool clear = true;
    for (;;) {
        const QString command = request_.command;
        if (const int answer = SendWhenReady(command, request_.statusOption); answer != 0)
            return answer;
        Timing::sleep(std::chrono::milliseconds(request_.delayAfterSendMs));
        if (Flag(CommFlag::RestartAfter)) {
            if (const int answer = Restart(); answer != 0)
                return answer;
        }
        Advance();

        quint32 replyParam = 0;
        if (Flag(CommFlag::SendSecond)) {
            if (const int answer = SendWhenReady(request_.secondCommand, request_.statusOption); answer != 0)
                return answer;
            replyParam = SecondCommandReply;
        }
        if (!Flag(CommFlag::ReadReply)) {
            WaitReady(StatusOption::AfterJob);
            return CommResult::Success;
        }

        int result = CommResult::Success;
        bool sendAgain = false;
        for (;;) {
            switch (ReadReplies(clear)) {
            case ReplyRead::Parsed:
                break;
            case ReplyRead::Lost:
                return CommResult::Failure; // the connection broke off in the middle of the reply
            default:
                return CommResult::NoReply;
            }
            Advance();
            if (request_.notify == nullptr)
                break;
            const int answer = request_.notify->OnReply(ReplyItems(), replyParam);
            if (answer == ReplyAnswer::ReadMore) {
                clear = false;
                continue;
            }
            if (answer == ReplyAnswer::SendAgain) {
                request_.notify->OnRepeat(request_);
                sendAgain = true;
            } else {
                result = answer;
            }
            break;
        }
        if (sendAgain)
            continue;
        WaitReady(StatusOption::AfterJob);
        return result;
    }
}

int CommWorker::Restart() {
    // The companion must not send while the printer goes down; it is joined, not just told to stop, so a
    // new one never runs beside it and none uses the connection while it is closed. A beat still waiting for
    // the printer gives up at the stop, so the join is short.
    if (Flag(CommFlag::KeepAlive))
        keepAlive_.Stop();
    SendWhenReady(QLatin1String(RebootCommand), StatusOption::None);
    Timing::sleep(10000ms);

    connection_.Close();
    if (request_.notify != nullptr)
        request_.notify->OnRepeat(request_);
    bool reopened = connection_.Reopen();
    for (int attempt = 1; attempt < ReconnectAttempts && !reopened; ++attempt) {
        Timing::sleep(1000ms);
        reopened = connection_.Reopen();
    }
    if (!reopened)
        return CommResult::Failure;
    if (Flag(CommFlag::KeepAlive))
        keepAlive_.Start();
    WaitReady(StatusOption::AfterJob);
    return CommResult::Success;
}

int CommWorker::SendFileJob() {
    if (const int answer = WaitReady(request_.statusOption); answer != 0)
        return answer;
    if (IsUsb()) {
        if (const int answer = WaitReady(StatusOption::UsbIdle); answer != 0)
            return answer;
    }
    Advance();

    const std::optional<QString> path = PaperSubstitution::ResolveFile(request_.command);
    if (!path)
        return CommResult::Failure;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > MaxFileBytes)
        return CommResult::Failure;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return CommResult::Failure;
    bool sent = false;
    {
        const std::lock_guard lock(SendLock());
        sent = connection_.SendRaw(bytes);
    }
    if (!sent)
        return CommResult::Failure;

    Timing::sleep(std::chrono::milliseconds(request_.delayAfterSendMs));
    Advance();
    WaitReady(StatusOption::AfterJob);
    return CommResult::Success;
}

int CommWorker::SendWhenReady(const QString& command, quint32 statusOption, const StopSignal& stop) {
    if (const int answer = WaitReady(statusOption, stop); answer != 0)
        return answer;
    if (IsUsb()) {
        if (const int answer = WaitReady(StatusOption::UsbIdle, stop); answer != 0)
            return answer;
    }
    if (stop.IsSet())
        return CommResult::NotReady;
    return SendUnderLock(command) ? CommResult::Success : CommResult::Failure;
}

bool CommWorker::SendUnderLock(const QString& command) {
    const std::lock_guard lock(SendLock());
    return connection_.SendCommand(command);
}

bool CommWorker::Pause(std::chrono::milliseconds duration, const StopSignal& stop) {
    Timing::observeWait(duration);
    return !stop.WaitFor(duration);
}

std::optional<QString> CommWorker::ReadStatus() {
    if (!IsUsb())
        return connection_.GetStatus();
    // The worker and its keep-alive share one USB device: a status read must never meet the other's reopen.
    const std::lock_guard lock(SendLock());
    return connection_.GetStatus();
}

int CommWorker::WaitReady(quint32 statusOption, const StopSignal& stop) {
    int answer = CommResult::NotReady;
    // A failed status read on USB reopens the device before the next attempt.
    const auto unreadable = [&] {
        if (IsUsb()) {
            const std::lock_guard lock(SendLock());
            connection_.Reopen();
        }
        answer = CommResult::NotReady;
        return Pause(1000ms, stop);
    };
    for (int attempt = 0; attempt < ReadinessAttempts; ++attempt) {
        if (request_.finished_.load() || stop.IsSet())
            return CommResult::NotReady;
        const std::optional<QString> status = ReadStatus();
        if (!status) {
            if (!unreadable())
                return CommResult::NotReady;
            continue;
        }
        if (statusOption == StatusOption::None)
            return CommResult::Success;
        if ((statusOption & StatusOption::RowMask) != 0) {
            // A word too short to hold a status code is as unreadable as no word at all.
            const std::optional<quint32> code = DeviceStatus::StatusCode(*status);
            if (!code) {
                if (!unreadable())
                    return CommResult::NotReady;
                continue;
            }
            if (!ReadyStatusTable::IsReady(statusOption, *code)) {
                if (IsUsb())
                    answer = CommResult::UsbBusy;
                if (!Pause(3000ms, stop))
                    return answer;
                continue;
            }
            answer = CommResult::Success;
        }
        if ((statusOption & StatusOption::NeedPaperSize) != 0) {
            const std::optional<int> paper = DeviceStatus::PaperCode(*status);
            if (paper == DeviceStatus::PaperA4)
                request_.command = PaperSubstitution::Apply(request_.command, QStringLiteral("A4"));
            else if (paper == DeviceStatus::PaperLetter)
                request_.command = PaperSubstitution::Apply(request_.command, QStringLiteral("LT"));
            else
                return CommResult::WrongPaper;
            answer = CommResult::Success;
        }
        if (answer == CommResult::Success)
            return CommResult::Success;
    }
    return answer;
}

CommWorker::ReplyRead CommWorker::ReadReplies(bool clear) {
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        const ReplyRead read = ReadReplyOnce(clear && attempt == 0);
        if (read != ReplyRead::Again)
            return read;
        Timing::sleep(500ms);
    }
    return ReplyRead::GivenUp;
}

CommWorker::ReplyRead CommWorker::ReadReplyOnce(bool clear) {
    // On USB the keep-alive's beat reopens the shared device after a failed status read, so a reply read
    // holds the send lock like every other use of the device; the pauses between attempts do not.
    std::unique_lock<std::mutex> lock;
    if (IsUsb())
        lock = std::unique_lock(SendLock());
    if (clear)
        connection_.ClearItems();
    if (connection_.Receive() && connection_.Parse())
        return ReplyRead::Parsed;
    // A broken connection, past the reply deadline or over the size cap: another attempt cannot bring the
    // reply.
    if (connection_.ConnectionLost())
        return ReplyRead::Lost;
    return connection_.ReplyGivenUp() ? ReplyRead::GivenUp : ReplyRead::Again;
}

const PjlReplyItems& CommWorker::ReplyItems() {
    // The items stay where they are through a reopen, but whether the connection is open does not.
    if (!IsUsb())
        return connection_.Items();
    const std::lock_guard lock(SendLock());
    return connection_.Items();
}

bool CommWorker::IsUsb() const {
    return connection_.Type() == PrinterConnection::TypeUsb;
}

bool CommWorker::OwnsConnection() const {
    return !request_.target.isEmpty() && request_.connectionType != PrinterConnection::TypeNone;
}

void CommWorker::Advance() {
    if (request_.progress != nullptr)
        request_.progress->Advance(1, 0);
}

} // namespace tavo::toolbox
