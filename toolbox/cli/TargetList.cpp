/*
 * Validates and parses lists of printer targets. ReadTargetsFile caps the file size and hands the
 * bytes to ParseTargets, which strips "#" comments and blanks from each line and checks each
 * target with TargetProblem. It then upper-cases USB port names, drops repeats ignoring case and
 * sets the connection type. A line naming no usable target stays in the list with its problem;
 * only too many targets, or an unreadable or oversized file, fail the whole list.
 */
#include "toolbox/cli/TargetList.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace tavo::toolbox::cli {
namespace {

constexpr int MaxTargetLength = 255;

// "USB" followed by exactly three digits, in any case: usb001 matches, USB1 and USB0001 do not.
bool IsUsbPort(const QString& target) {
    static const QRegularExpression usbPort(QStringLiteral("^USB[0-9]{3}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return usbPort.match(target).hasMatch();
}

// Letters, digits and the punctuation of host names, IPv4 and IPv6 addresses with zones; no blank, no
// control character, nothing a shell or a PJL line would read.
bool HasTargetCharacters(const QString& target) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._:%\\[\\]-]+$"));
    return allowed.match(target).hasMatch();
}

} // namespace

int ConnectionTypeOf(const QString& target) {
    // Same codes as FleetTarget::connectionType: 1 for USB, 2 for the network.
    return IsUsbPort(target) ? 1 : 2;
}

// Checks run in order: empty, then too long, then characters outside the allowed set.
std::optional<QString> TargetProblem(const QString& target) {
    if (target.isEmpty())
        return QStringLiteral("no target");
    if (target.size() > MaxTargetLength)
        return QStringLiteral("longer than %1 characters").arg(MaxTargetLength);
    if (!HasTargetCharacters(target))
        return QStringLiteral("not a host name, address or USB port: %1").arg(target);
    return std::nullopt;
}

std::variant<QList<FleetTarget>, TargetListError> ParseTargets(const QByteArray& bytes) {
    QList<FleetTarget> targets;
    QSet<QString> seen;
    int lineNumber = 0;
    // Lines are split on '\n' only; a trailing '\r' is removed by trimmed(). Every line, blank or
    // not, advances lineNumber, so entry.line matches the file.
    for (const QByteArray& rawLine : bytes.split('\n')) {
        ++lineNumber;
        QByteArray line = rawLine;
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The cap counts every entry kept, problem lines included.
        if (targets.size() >= MaxTargets)
            return TargetListError{QStringLiteral("more than %1 targets").arg(MaxTargets)};
        FleetTarget entry;
        entry.line = lineNumber;
        entry.target = QString::fromUtf8(line);
        // A problem line is not added to seen, so each repeat of a bad line is reported on its
        // own.
        if (const std::optional<QString> problem = TargetProblem(entry.target)) {
            entry.problem = *problem;
            targets.append(entry);
            continue;
        }
        if (IsUsbPort(entry.target))
            entry.target = entry.target.toUpper();
        if (seen.contains(entry.target.toLower()))
            continue;
        seen.insert(entry.target.toLower());
        entry.connectionType = ConnectionTypeOf(entry.target);
        targets.append(entry);
    }
    return targets;
}

std::variant<QList<FleetTarget>, TargetListError> ReadTargetsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TargetListError{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    if (!QFileInfo(path).isFile())
        return TargetListError{QStringLiteral("%1 is not a file").arg(path)};
    // Read one byte more than allowed, so that a file growing while it is read is caught too.
    const QByteArray bytes = file.read(MaxTargetsFileBytes + 1);
    // The cap shown in MiB: 16 * 1024 * 1024 >> 20 = 16.
    if (bytes.size() > MaxTargetsFileBytes)
        return TargetListError{
            QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(MaxTargetsFileBytes >> 20)};
    return ParseTargets(bytes);
}

} // namespace tavo::toolbox::cli
