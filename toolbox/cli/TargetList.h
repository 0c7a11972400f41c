#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace tavo::toolbox::cli {

// One printer of a targets file.
struct FleetTarget {
    int line = 0;           // 1-based line of the file (0: given with --target)
    QString target;         // host, address or USBnnn, as written
    int connectionType = 0; // 1 USB, 2 network
    QString problem;        // why the line names no usable printer; empty when it does
};

struct TargetListError {
    QString message;
};

// A file bigger than this is refused before it is read: a list of every printer of a large site stays far
// below it.
inline constexpr qint64 MaxTargetsFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxTargets = 100000;

// The connection type a target implies: USBnnn (any case) is USB, anything else the network.
int ConnectionTypeOf(const QString& target);

// Whether the text can be a host name, an IPv4/IPv6 address (optionally with a zone) or a USB port name;
// returns the reason when it cannot.
std::optional<QString> TargetProblem(const QString& target);

// Reads a targets file: one target per line, "#" starts a comment (whole line or after the target), blank
// lines are skipped, surrounding blanks ignored. A target named again (ignoring case) is kept once, at its
// first line. Lines that name no usable target stay in the list with their problem, so that a run reports
// them as failures without stopping the other printers. An unreadable or oversized file is an error.
std::variant<QList<FleetTarget>, TargetListError> ReadTargetsFile(const QString& path);

// The same rules over the file's bytes.
std::variant<QList<FleetTarget>, TargetListError> ParseTargets(const QByteArray& bytes);

} // namespace tavo::toolbox::cli
