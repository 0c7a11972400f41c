#pragma once

#include "PjlFault.h"
#include "PrinterState.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <functional>

namespace printersim {

// One line of the printer's log: a framed request, a raw job or an event, as the tests read it back.
struct LogEntry {
    qint64 sequence = 0;
    QByteArray channel; // "tcp", "usb", "snmp", "control"
    QByteArray kind;    // "request", "raw", "event"
    QByteArray data;    // the bytes received, or the event's text
};

// The shared printer: its state and its log behind one lock. PJL connections, the USB device, the control
// channel and the SNMP agent's thread all go through here.
class PrinterModel {
public:
    explicit PrinterModel(PrinterState initial);

    template <typename Reader> auto read(Reader&& reader) const {
        const QMutexLocker lock(&mutex_);
        return reader(std::as_const(state_));
    }
    template <typename Writer> auto write(Writer&& writer) {
        const QMutexLocker lock(&mutex_);
        return writer(state_);
    }

    // NVMINIT EEPROM: every setting back to the state the printer started with (the DINQUIRE defaults, the
    // TCP/IP settings with the network address, the tray priority) and no registration offsets.
    void resetDefaultsToFactory();

    // Takes the shape of the reply about to be sent: a one-shot shape wins over the standing one.
    ReplyShape takeReplyShape();

    // The standing misbehaviour of the PJL side (drip, flood, stop reading, reset, never answer).
    PjlFault pjlFault() const;
    void setPjlFault(const PjlFault& fault);

    void appendLog(const QByteArray& channel, const QByteArray& kind, const QByteArray& data);
    QList<LogEntry> log() const;
    void clearLog();
    bool setLogFile(const QString& path);

    // Log lines: "<sequence> <channel> <kind> <data with C-style escapes>".
    static QByteArray formatLogEntry(const LogEntry& entry);
    static QByteArray escape(const QByteArray& bytes);

private:
    static constexpr int MaxLogEntries = 10000;
    static constexpr int MaxLoggedBytes = 16 * 1024 * 1024;

    mutable QMutex mutex_;
    PrinterState state_;
    PjlFault pjlFault_;
    const QMap<QByteArray, QByteArray> factoryDefaults_;
    const QMap<QByteArray, InfoSection> factorySettingSections_;
    QList<LogEntry> log_;
    qint64 nextSequence_ = 1;
    qint64 loggedBytes_ = 0;
    QFile logFile_;
};

} // namespace printersim
