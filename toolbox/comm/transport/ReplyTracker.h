#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <mutex>

namespace tavo::toolbox {

// What a transport knows about the reply it is reading, shared by the TCP and USB ports:
// - the echo lines the reply must hold to be complete (the queries of every command sent since the last
//   read that got data), so that a read can end at once when they have all arrived;
// - the reply deadline, which starts with the first read after a command and bounds every read of that
//   command's reply, retries and "read more" included;
// - whether the reply was given up (deadline passed, size cap reached): further reads fail at once until
//   the next command;
// - text that arrived after a complete reply, kept for the next read on this connection.
// Sends may come from the keep-alive thread while the worker reads, hence the lock.
class ReplyTracker {
public:
    using Clock = std::chrono::steady_clock;

    struct Read {
        bool givenUp = false;
        QStringList expected; // empty: the read ends by the silence rule
        Clock::time_point deadline;
        QString leftover; // the start of this read's text
    };

    // A command went out. Its queries join what the reply must hold and a new deadline will start. The
    // empty command (the keep-alive frame) asks nothing and changes nothing.
    void CommandSent(const QString& command);
    // Raw data (a file) went out: nothing is asked; a new deadline will start.
    void RawSent();
    // The start of a read.
    Read BeginRead();
    // The end of a read. With data, the expectation is used up (a later read of the same reply ends by
    // silence); rest is what followed a complete reply.
    void EndRead(bool gotData, const QString& rest);
    // The reply cannot be read any more: past its deadline or over the size cap.
    void GiveUp();
    bool GivenUp() const;
    // A new or closed connection: nothing is expected, nothing kept.
    void Reset();

private:
    mutable std::mutex mutex_;
    QStringList expected_;
    bool deadlineRunning_ = false;
    Clock::time_point deadline_;
    bool givenUp_ = false;
    QString leftover_;
};

} // namespace tavo::toolbox
