#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavo::toolbox {

// When a reply is complete by its structure, so that a read can end without waiting for the printer's
// silence.
//
// The printer answers each query line with one block: the line echoed, a body, CR LF and a form feed. A
// reply is complete when its text begins with exactly one block per expected query line, in order, each
// echo equal to its query line and no body "?". Anything else (a block missing or not yet whole, an
// unsolicited block first, a "?" body) is not complete, and the read ends by the silence rule as before.
namespace ReplyCompletion {

// The PJL command words that the printer answers with exactly one block.
bool AnswersWithOneBlock(QStringView commandWord);

// The echo lines (each with CR LF) that a command text's queries will be answered with, in order; lines
// that ask nothing contribute none.
QStringList ExpectedEchoLines(QStringView command);

// The length of the complete reply at the start of text, or -1 when it is not complete. An empty expected
// list is never complete: a command that asks nothing ends by silence.
qsizetype CompleteLength(QStringView text, const QStringList& expectedEchoLines);

} // namespace ReplyCompletion
} // namespace tavo::toolbox
