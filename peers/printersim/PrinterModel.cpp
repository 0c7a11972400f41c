/*
 * Holds the one printer state, the PJL fault setting and the log behind a single mutex, which
 * every member function here takes before touching them. The constructor keeps copies of the
 * starting defaults and setting sections so that a later reset can put them back without the
 * caller supplying them again. The log is capped by entry count and by total data size, and each
 * entry is also written and flushed to an optional log file.
 */
#include "PrinterModel.h"

#include <utility>

namespace printersim {

namespace {

// The INFO sections that hold settings the printer's memory initialisation takes back.
const QList<QByteArray>& settingSections() {
    static const QList<QByteArray> sections{"IWATCPIP", "IWATRAYPRIORITY"};
    return sections;
}

// Copies only the setting sections present at that moment; a section absent here stays absent in
// the factory copy.
QMap<QByteArray, InfoSection> settingSectionsOf(const PrinterState& state) {
    QMap<QByteArray, InfoSection> sections;
    for (const QByteArray& name : settingSections()) {
        if (state.info.contains(name))
            sections.insert(name, state.info.value(name));
    }
    return sections;
}

} // namespace

// The factory copies read state_ after the move, which works because state_ is declared before
// both of them.
PrinterModel::PrinterModel(PrinterState initial)
    : state_(std::move(initial)), factoryDefaults_(state_.defaults),
      factorySettingSections_(settingSectionsOf(state_)) {}

void PrinterModel::resetDefaultsToFactory() {
    const QMutexLocker lock(&mutex_);
    state_.defaults = factoryDefaults_;
    // A setting section the printer did not start with is removed rather than kept, so one added
    // later does not survive a reset.
    for (const QByteArray& name : settingSections()) {
        if (factorySettingSections_.contains(name))
            state_.info.insert(name, factorySettingSections_.value(name));
        else
            state_.info.remove(name);
    }
    state_.registration.clear();
}

ReplyShape PrinterModel::takeReplyShape() {
    const QMutexLocker lock(&mutex_);
    // std::exchange also puts a default shape back into nextReply, so a one-shot shape is used
    // once only; the standing shape is returned as a copy and stays.
    if (state_.nextReplySet) {
        state_.nextReplySet = false;
        return std::exchange(state_.nextReply, ReplyShape{});
    }
    return state_.everyReply;
}

PjlFault PrinterModel::pjlFault() const {
    const QMutexLocker lock(&mutex_);
    return pjlFault_;
}

void PrinterModel::setPjlFault(const PjlFault& fault) {
    const QMutexLocker lock(&mutex_);
    pjlFault_ = fault;
}

void PrinterModel::appendLog(const QByteArray& channel, const QByteArray& kind, const QByteArray& data) {
    const QMutexLocker lock(&mutex_);
    LogEntry entry{nextSequence_++, channel, kind, data};
    // Old entries give way to new ones, by count and by size, so a flood cannot exhaust memory.
    loggedBytes_ += entry.data.size();
    log_.append(entry);
    // Trimming also drops the new entry itself when its data alone exceeds MaxLoggedBytes, leaving
    // the log empty.
    while (!log_.isEmpty() && (log_.size() > MaxLogEntries || loggedBytes_ > MaxLoggedBytes)) {
        loggedBytes_ -= log_.first().data.size();
        log_.removeFirst();
    }
    // The file still gets every entry, including ones just trimmed from memory.
    if (logFile_.isOpen()) {
        logFile_.write(formatLogEntry(entry) + '\n');
        logFile_.flush();
    }
}

QList<LogEntry> PrinterModel::log() const {
    const QMutexLocker lock(&mutex_);
    return log_;
}

// nextSequence_ is not reset, so numbering carries on across a clear.
void PrinterModel::clearLog() {
    const QMutexLocker lock(&mutex_);
    log_.clear();
    loggedBytes_ = 0;
}

bool PrinterModel::setLogFile(const QString& path) {
    const QMutexLocker lock(&mutex_);
    logFile_.setFileName(path);
    // Append mode keeps an existing file's content; false means the file could not be opened.
    return logFile_.open(QIODevice::WriteOnly | QIODevice::Append);
}

QByteArray PrinterModel::formatLogEntry(const LogEntry& entry) {
    return QByteArray::number(entry.sequence) + ' ' + entry.channel + ' ' + entry.kind + ' ' +
           escape(entry.data);
}

QByteArray PrinterModel::escape(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    // For example, the bytes A, newline, 0x01 become "A\n\x01", since the hex digit gets a leading
    // zero.
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    return out;
}

} // namespace printersim
