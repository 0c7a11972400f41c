/*
 * Exports a printer's settings into a SettingsDocument and imports a document onto a printer, both
 * through the communication worker. Both paths begin with ReadPrinter: one combined query whose
 * reply ReplyCollector keeps only once every settings page finds its answers complete. That reply
 * yields the printer's facts and one SettingValues per page, in SettingsPages() order, and every
 * later step indexes read.values by that same order. Export turns the read into a document. Import
 * first runs PrinterProblem against the read, then PlanWrite joins the pages' write jobs into one
 * job; its lines are listed, and the job is sent only when it is not a dry run and the job is not
 * empty.
 */
#include "toolbox/cli/SettingsTransfer.h"

#include "toolbox/cli/CEscapes.h"
#include "toolbox/cli/SettingsCatalogue.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/comm/worker/CommRequest.h"
#include "toolbox/pages/settings/TrayRules.h"
#include "toolbox/pages/settings/TraySettings.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/settings/SystemSettings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>

namespace tavo::toolbox::cli {
namespace {

// Keeps the reply of the read once it holds every page's answer; asks the worker to read on until then.
class ReplyCollector final : public NotifyTarget {
public:
    // Called by the worker for each reply; it returns ReadMore while any page still lacks answers.
    // items_ is set only when it answers Done, so Items() returns an empty list if that never
    // happened.
    int OnReply(const PjlReplyItems& items, quint32) override {
        for (const PageSettings& page : SettingsPages())
            if (!page.complete(items))
                return ReplyAnswer::ReadMore;
        // The mutex pairs this write with the read in Items().
        const std::lock_guard lock(mutex_);
        items_ = items;
        return ReplyAnswer::Done;
    }
    // Repeats and failures need no action here: the caller learns the outcome from
    // RunWorkerCommand's result.
    void OnRepeat(CommRequest&) override {}
    void OnFailure(int) override {}

    // Returns a copy taken under the lock.
    PjlReplyItems Items() const {
        const std::lock_guard lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    PjlReplyItems items_;
};

// What one read of the printer gave: its facts and each page's values, in page order.
struct PrinterRead {
    PjlReplyItems items;
    PrinterFacts facts;
    // Entry i holds the values of SettingsPages().at(i); DocumentOf, PrinterProblem and PlanWrite
    // all rely on that.
    QList<SettingValues> values;
};

PrinterOutcome Failed(int result, const QString& message) {
    PrinterOutcome outcome;
    outcome.state = PrinterOutcome::State::Failed;
    outcome.result = result;
    outcome.message = message;
    return outcome;
}

// An interruption always carries CommResult::NotReady as its result, whatever the worker returned.
PrinterOutcome Interrupted(const QString& message) {
    PrinterOutcome outcome;
    outcome.state = PrinterOutcome::State::Interrupted;
    outcome.result = CommResult::NotReady;
    outcome.message = message;
    return outcome;
}

// Reads every setting of every page in one exchange, as the pages read theirs (panel lock skipped).
std::variant<PrinterRead, PrinterOutcome> ReadPrinter(const FleetTarget& target, JobControl& control,
                                                      QTextStream& err, const PasswordSource& passwords) {
    ReplyCollector collector;
    // The prompt lives until this function returns, which covers the whole worker command.
    const std::unique_ptr<PasswordPrompt> prompt = MakePasswordPrompt(passwords, err);
    // Sends the combined query of all pages and reads its reply, skipping the panel lock; status
    // option and delay are both zero.
    const WorkerCommand command{CombinedQueryText(), QString(),
                                CommFlag::SendCommand | CommFlag::ReadReply | CommFlag::SkipPanelLock, 0, 0};
    bool started = false;
    const int result =
        RunWorkerCommand(target, control, JobControl::Kind::Read, command, &collector, prompt.get(), started);
    // Checked before cancellation, so a command that never started is reported as such even when a
    // cancel was also requested.
    if (!started)
        return Interrupted(QStringLiteral("interrupted: not started"));
    // Cancellation is checked before the result, so a cancelled read is Interrupted rather than
    // Failed.
    if (control.WasCancelled())
        return Interrupted(QStringLiteral("interrupted while reading: nothing sent"));
    if (result != CommResult::Success)
        return Failed(result, ResultMessage(result));
    PrinterRead read;
    read.items = collector.Items();
    read.facts = ReadFacts(read.items);
    // Each page extracts its own values from the shared reply, appended in page order.
    for (const PageSettings& page : SettingsPages()) {
        SettingValues values;
        page.read(read.items, values);
        read.values.append(values);
    }
    return read;
}

// The model is always SupportedModel, not taken from the reply. Service tag and firmware come from
// the device items whose keys are "SERVICETAG=" and "FWVER=". The settings are each page's shown
// settings, merged into one map.
SettingsDocument DocumentOf(const PrinterRead& read) {
    SettingsDocument document;
    document.model = QLatin1String(SupportedModel);
    document.serviceTag = DeviceItem(read.items, u"SERVICETAG=");
    document.firmware = DeviceItem(read.items, u"FWVER=");
    document.options = read.facts.options;
    document.country = read.facts.country;
    const QList<PageSettings>& pages = SettingsPages();
    for (qsizetype i = 0; i < pages.size(); ++i)
        document.settings.insert(ShownSettings(pages.at(i), read.values.at(i), read.facts));
    return document;
}

// Whether a keyword is one of the choices a row offers this printer (composite rows too).
bool InChoices(const SettingRow& row, const QString& keyword, const PrinterFacts& facts) {
    // The choices depend on the printer's facts, so the same keyword can be accepted on one
    // printer and refused on another. Keywords are matched without regard to case against each
    // entry's English keyword.
    const ValueTable choices = ChoicesOf(row, facts);
    return std::any_of(choices.begin(), choices.end(), [&](const ValueEntry& entry) {
        return EntryKeyword(entry, EnglishTexts()).compare(keyword, Qt::CaseInsensitive) == 0;
    });
}

// Returns a pointer into the page's declaration, or nullptr when no row has that name.
const SettingRow* FindRow(const PageSettings& page, QStringView name) {
    for (const SettingRow& row : page.declaration->rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The Tray Settings page refuses MPF paper sizes and types the printer cannot feed together.
std::optional<QString> ForbiddenMpfPair(const PageSettings& page, const SettingInputs& inputs) {
    // Checked only when both rows exist and the document touches at least one of them, so a
    // document that changes neither never fails on the pair the printer already has.
    const SettingRow* size = FindRow(page, tray_settings::MpfSizeRow);
    const SettingRow* type = FindRow(page, u"IWAINMPTRAYMEDIA");
    if (size == nullptr || type == nullptr || !(inputs.Touched(size->name) || inputs.Touched(type->name)))
        return std::nullopt;
    // Keywords are turned into their English texts because the forbidden pairs are looked up by
    // text; FindTextPair returns a negative index when the pair is not forbidden.
    const QString sizeText = KeywordToText(size->choices, inputs.Current(size->name), EnglishTexts());
    const QString typeText = KeywordToText(type->choices, inputs.Current(type->name), EnglishTexts());
    if (FindTextPair(sizeText, typeText, ForbiddenMpfPairs(), EnglishTexts()) < 0)
        return std::nullopt;
    return QStringLiteral("settings.%1: %2 cannot be selected with the MPF paper size %3")
        .arg(type->name.toString(), typeText, sizeText);
}

// The checks a page makes before it sends anything, for this printer: each value one of its choices, the
// time zone one of the zones, the power-off minutes in range, the tray priority one of the printer's orders,
// no forbidden MPF size and type.
std::optional<QString> PrinterProblem(const SettingsDocument& document, const PrinterRead& read) {
    // Per-value checks come first; QMap iterates in key order, so the alphabetically first bad
    // setting is the one reported.
    for (auto it = document.settings.begin(); it != document.settings.end(); ++it)
        if (const std::optional<QString> problem = PrinterValueProblem(it.key(), it.value(), read.facts))
            return QStringLiteral("settings.%1: %2").arg(it.key(), *problem);
    const QList<PageSettings>& pages = SettingsPages();
    // Page checks then run with each page's inputs, built from the printer's values and the
    // document's settings; the first problem on any page stops the loop.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const SettingInputs inputs = InputsFor(pages.at(i), read.values.at(i), read.facts, document.settings);
        if (const std::optional<QString> pair = ForbiddenMpfPair(pages.at(i), inputs))
            return pair;
        if (const std::optional<QString> address =
                TcpIpProblem(pages.at(i), read.values.at(i), read.facts, document.settings))
            return address;
        // Each row check applies only when the document touches that row.
        for (const SettingRow& row : pages.at(i).declaration->rows) {
            if (row.name == tray_settings::PriorityRow && inputs.Touched(row.name) &&
                !InChoices(row, inputs.Current(row.name), read.facts))
                return QStringLiteral("settings.PRIORITY1: the order %1 is not one this printer offers")
                    .arg(inputs.Current(row.name));
            if (row.name == system_settings::TimeZoneRow && inputs.Touched(row.name) &&
                !InChoices(row, inputs.Current(row.name), read.facts))
                return QStringLiteral("settings.TZ_MIN: %1 is not a time zone").arg(inputs.Current(row.name));
            // A power-off row without a condition, or whose condition is false for these inputs,
            // is not range-checked.
            if (row.name == u"OFFMODETIME" && inputs.Touched(row.name) && row.condition != nullptr &&
                row.condition(read.facts, inputs) && !PowerOffMinutesValid(inputs.Current(row.name)))
                return QStringLiteral(
                    "settings.OFFMODETIME: the setting of Power Off Timer is wrong (60 to 1440 "
                    "minutes while the timer is on)");
        }
    }
    return std::nullopt;
}

// The pages' write jobs for the document, joined into one job so that a printer gets all of it or nothing.
struct WritePlan {
    // The pages' jobs joined in page order.
    QString job;
    // Names of the pages whose job asks for a restart.
    QStringList restartingPages;
    // The OR of every page's status option.
    quint32 statusOption = 0;
    // The largest delay any page asks for.
    int delayMs = 0;
    QString newAddress; // the printer's address after a restart, when the job changes it
};

// read is taken by non-const reference because BuildWriteJob receives read.values[i] through the
// non-const subscript.
WritePlan PlanWrite(const SettingsDocument& document, PrinterRead& read) {
    WritePlan plan;
    const QList<PageSettings>& pages = SettingsPages();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PageSettings& page = pages.at(i);
        const SettingInputs inputs = InputsFor(page, read.values.at(i), read.facts, document.settings);
        const QString job = BuildWriteJob(page.declaration->rows, inputs, read.facts, read.values[i],
                                          EnglishTexts(), page.composite);
        // Whether a restart is needed is decided from the page's own job text.
        if (page.asksRestart(job))
            plan.restartingPages.append(page.page);
        // Timings combine across pages: delays of 0, 3000 and 1500 ms give 3000, and the status
        // option bits are ORed together.
        const auto [statusOption, delayMs] = page.timing(job, read.values.at(i));
        plan.statusOption |= statusOption;
        plan.delayMs = std::max(plan.delayMs, delayMs);
        plan.job += job;
        // When more than one page reports an address, the last page in order wins.
        if (const QString address = page.movesTo(read.values.at(i), read.facts); !address.isEmpty())
            plan.newAddress = address;
    }
    return plan;
}

// Moves the worker's connection to the printer's new address while the printer restarts, so that it
// reconnects there (as the TCP/IP page moves the Tool Box).
class AddressFollower final : public NotifyTarget {
public:
    explicit AddressFollower(QString address) : address_(std::move(address)) {}
    int OnReply(const PjlReplyItems&, quint32) override { return ReplyAnswer::Done; }
    // When the worker repeats the request, its connection is pointed at the new address, so the
    // retry reaches the printer there. Nothing happens when the request has no connection.
    void OnRepeat(CommRequest& request) override {
        if (request.connection != nullptr)
            request.connection->SetTarget(address_, PrinterConnection::TypeNone);
    }
    void OnFailure(int) override {}

private:
    QString address_;
};

// Whether toolbox-cli can follow the printer to a new address: it reaches it by a numeric IPv4 address (a
// host name or IPv6 address would still lead to the old one).
bool FollowsAddressChange(const FleetTarget& target) {
    // True only for a network target whose text is a numeric IPv4 address.
    return target.connectionType == PrinterConnection::TypeNetwork &&
           NumericAddressFamily(target.target) == 4;
}

} // namespace

// Reads at most MaxDocumentBytes + 1 bytes, so ParseSettingsDocument's size cap catches a larger
// file. Names and values are checked with the catalogue's IsDocumentKey and DocumentValueProblem.
std::variant<SettingsDocument, DocumentError> LoadSettingsDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentError{QStringLiteral("cannot read: %1").arg(file.errorString())};
    if (!QFileInfo(path).isFile())
        return DocumentError{QStringLiteral("not a file")};
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    const SettingRules rules{IsDocumentKey, DocumentValueProblem};
    return ParseSettingsDocument(bytes, rules);
}

PrinterOutcome ExportSettings(const FleetTarget& target, JobControl& control, QTextStream& err,
                              const PasswordSource& passwords) {
    // A failed or interrupted read is returned unchanged.
    auto read = ReadPrinter(target, control, err, passwords);
    if (auto* outcome = std::get_if<PrinterOutcome>(&read))
        return *outcome;
    PrinterOutcome outcome;
    outcome.state = PrinterOutcome::State::Succeeded;
    outcome.result = CommResult::Success;
    // The payload is the serialized JSON text of the read.
    outcome.payload = SerializeSettingsDocument(DocumentOf(std::get<PrinterRead>(read)));
    return outcome;
}

// The printer is read first, so every check and the write job are judged against its current
// values and facts.
PrinterOutcome ImportSettings(const FleetTarget& target, JobControl& control, QTextStream& err,
                              const PasswordSource& passwords, const SettingsDocument& document, bool dryRun,
                              bool restart) {
    auto readOrFailure = ReadPrinter(target, control, err, passwords);
    if (auto* outcome = std::get_if<PrinterOutcome>(&readOrFailure))
        return *outcome;
    PrinterRead& read = std::get<PrinterRead>(readOrFailure);
    // A document that fails a printer check is refused before anything is sent, as a Failure whose
    // message ends in "nothing sent".
    if (const std::optional<QString> problem = PrinterProblem(document, read))
        return Failed(CommResult::Failure, *problem + QStringLiteral("; nothing sent"));

    const WritePlan plan = PlanWrite(document, read);
    PrinterOutcome outcome;
    outcome.result = CommResult::Success;
    outcome.state = PrinterOutcome::State::Succeeded;
    // The lines are built for both dry and real runs, labelled "sent" before sending. When the
    // send then fails, a Failed outcome is returned instead, so these lines reach the caller only
    // on success.
    const QStringList lines = CommandLines(plan.job);
    // A restart happens only when the caller asks for one and at least one page needs it.
    const bool restarts = restart && !plan.restartingPages.isEmpty();
    for (const QString& line : lines)
        outcome.lines.append(QStringLiteral("%1\t%2").arg(
            dryRun ? QLatin1String("would-send") : QLatin1String("sent"), Escape(line)));
    // With pages needing a restart, the outcome lists them either as restarting or as still
    // needing a restart.
    if (!plan.restartingPages.isEmpty())
        outcome.lines.append(restarts
                                 ? QStringLiteral("restart\t%1").arg(plan.restartingPages.join(u','))
                                 : QStringLiteral("restart-needed\t%1").arg(plan.restartingPages.join(u',')));
    // An address change is reported only when the printer actually restarts.
    const bool moves = restarts && !plan.newAddress.isEmpty();
    const bool follows = moves && FollowsAddressChange(target);
    if (moves)
        outcome.lines.append(QStringLiteral("%1\t%2").arg(
            follows ? QLatin1String("follow") : QLatin1String("moved"), Escape(plan.newAddress)));
    // A dry run, or a plan with an empty job, ends here: success, with nothing sent.
    if (dryRun || plan.job.isEmpty())
        return outcome;

    // Checked at Kind::Read because the write has not begun yet, so a stop that halts reads also
    // skips the write.
    if (control.Stopped(JobControl::Kind::Read))
        return Interrupted(QStringLiteral("interrupted before writing: nothing sent"));
    const std::unique_ptr<PasswordPrompt> prompt = MakePasswordPrompt(passwords, err);
    // No ReadReply flag is set; RestartAfter is added only when the printer is to restart.
    const WorkerCommand command{plan.job, QString(),
                                CommFlag::SendCommand | (restarts ? CommFlag::RestartAfter : 0u),
                                plan.statusOption, plan.delayMs};
    // The follower is always built, but it is handed to the worker only when the target can follow
    // the move.
    AddressFollower follower(plan.newAddress);
    bool started = false;
    const int result = RunWorkerCommand(target, control, JobControl::Kind::Write, command,
                                        follows ? &follower : nullptr, prompt.get(), started);
    if (!started)
        return Interrupted(QStringLiteral("interrupted before writing: nothing sent"));
    // The command had started, so cancellation here may leave some settings written.
    if (control.WasCancelled())
        return Interrupted(QStringLiteral("interrupted while writing: the settings may be partly written"));
    if (result != CommResult::Success) {
        QString message =
            ResultMessage(result) + QStringLiteral("; the write may not have reached the printer");
        // Adds the old and new addresses when the printer moves somewhere this run cannot follow.
        if (moves && !follows)
            message +=
                QStringLiteral("; the printer restarts at %1, and toolbox-cli, which reaches it as %2, "
                               "cannot follow it there")
                    .arg(plan.newAddress, target.target);
        return Failed(result, message);
    }
    return outcome;
}

} // namespace tavo::toolbox::cli
