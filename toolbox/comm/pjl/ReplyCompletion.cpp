/*
 * Works out from a PJL command text which reply blocks to expect, and whether a received text
 * already holds all of them. ExpectedEchoLines turns each query line into its expected echo, and
 * CompleteLength walks the reply block by block against that list.
 */
#include "toolbox/comm/pjl/ReplyCompletion.h"

#include <array>

namespace tavo::toolbox::ReplyCompletion {
namespace {

constexpr QChar FormFeed{0x0C};
const QLatin1StringView LineEnd{"\r\n"};
const QLatin1StringView PjlPrefix{"@PJL"};

// The command word of a PJL line ("@PJL INFO IWADEVICE" -> "INFO"); empty for anything else.
QStringView CommandWord(QStringView line) {
    if (!line.startsWith(PjlPrefix, Qt::CaseInsensitive))
        return {};
    // Trimming drops the spaces after the prefix, so "@PJL   ECHO hi" gives "ECHO"; a line holding
    // only the prefix gives an empty word.
    const QStringView rest = line.sliced(PjlPrefix.size()).trimmed();
    const qsizetype space = rest.indexOf(u' ');
    return space < 0 ? rest : rest.first(space);
}

} // namespace

bool AnswersWithOneBlock(QStringView commandWord) {
    static constexpr std::array<QLatin1StringView, 5> Words{
        QLatin1StringView("INFO"), QLatin1StringView("INQUIRE"), QLatin1StringView("DINQUIRE"),
        QLatin1StringView("ECHO"), QLatin1StringView("IWAPWD")};
    for (const QLatin1StringView word : Words) {
        if (commandWord.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList ExpectedEchoLines(QStringView command) {
    QStringList echoes;
    for (QStringView line : command.split(u'\n')) {
        // Lines are split on LF and lose a trailing CR, so each echo gets exactly one CR LF added.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (AnswersWithOneBlock(CommandWord(line)))
            echoes.append(line.toString() + LineEnd);
    }
    return echoes;
}

qsizetype CompleteLength(QStringView text, const QStringList& expectedEchoLines) {
    if (expectedEchoLines.isEmpty())
        return -1;
    qsizetype pos = 0;
    for (const QString& echo : expectedEchoLines) {
        // Each echo must start exactly where the previous block's form feed ended; an unsolicited
        // block first fails here.
        if (!text.sliced(pos).startsWith(echo))
            return -1;
        const qsizetype bodyStart = pos + echo.size();
        const qsizetype formFeed = text.indexOf(FormFeed, bodyStart);
        if (formFeed < 0)
            return -1;
        // The body leaves out the CR LF before the form feed; with nothing in between, bodyLength
        // is zero or less and the body is empty.
        const qsizetype bodyLength = formFeed - 2 - bodyStart;
        const QStringView body = bodyLength > 0 ? text.sliced(bodyStart, bodyLength) : QStringView();
        if (body.compare(u"?", Qt::CaseInsensitive) == 0)
            return -1; // not understood: the reply ends as it always did
        pos = formFeed + 1;
    }
    return pos;
}

} // namespace tavo::toolbox::ReplyCompletion
