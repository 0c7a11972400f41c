#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"
#include "toolbox/settings/SettingRow.h"
#include "toolbox/settings/SettingValues.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The pure rules every settings page follows, derived from its rows: where a value is read from, what its
// control shows, and which command lines a write job holds.
namespace tavo::toolbox {

// A page's declaration: the queries of its read (one exchange) and its rows in the order of the write job.
struct SettingsDeclaration {
    QueryTable queries;
    SettingTable rows;
};

// The query line a row is read from: "@PJL DINQUIRE NAME\r\n", or "@PJL INFO SECTION\r\n".
QString SourceQuery(const SettingRow& row);

// The row's value in a complete reply: the DINQUIRE block whole, or the NAME= item of the INFO block.
// Nothing when the reply lacks the block.
std::optional<QString> ReadRowValue(const SettingRow& row, const PjlReplyItems& items);

// Load: stores each row's value from the reply, except rows whose written flag is set (their value is what
// the last write sent).
void ReadSettings(SettingTable rows, const PjlReplyItems& items, SettingValues& values);

// Checking a write against the printer's reply to the inquiry sent after it: the reply is read as a read
// would take it (reported), and each row whose written flag is set is compared, in any case, with what the
// reply says instead of being stored; rows marked NotVerified are not compared. The names of the rows that
// differ, in table order; empty when the printer holds what was written.
QStringList VerifySettings(SettingTable rows, const SettingValues& written, const SettingValues& reported);

// The choices and default of a row for this printer (older firmware or a printer without tray 2 may have
// their own).
ValueTable ChoicesOf(const SettingRow& row, const PrinterFacts& facts);
QString DefaultOf(const SettingRow& row, const PrinterFacts& facts);

// Whether keyword is one of the row's values: a choice's keyword (any case), a number of its range written
// as "%d", "ON"/"OFF" for a switch; any text for the other kinds.
bool IsRowValue(const SettingRow& row, const QString& keyword, const PrinterFacts& facts,
                const ValueTexts& texts);

// The keyword a row's control shows for a stored value: the value itself when it is one of the row's values
// (a choice in the table's spelling), "OFF" for a switch's other non-empty value, else the row's default.
QString ShownKeyword(const SettingRow& row, const QString& stored, const PrinterFacts& facts,
                     const ValueTexts& texts);

// The numbers a numeric row offers, as texts.
QStringList NumberTexts(const NumberRange& range);

// A row's command line with its "%s" filled; empty when the value is empty or could end or add a line.
QString FormatCommand(QStringView format, const QString& value);

// The line of one ordinary row, or an empty text. A row is written when its condition holds and either its
// written flag is set (a write that failed), or the user edited its control and the keyword differs from the
// stored value. A setting the user did not touch is never written, even when the printer's value was unknown
// and the control shows a default. Writing stores the keyword and sets the flag.
QString BuildRowCommand(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                        SettingValues& values, const ValueTexts& texts);

// The page's own rule for its Composite rows: the line(s), or an empty text.
using CompositeRule = std::function<QString(const SettingRow& row, const SettingInputs& inputs,
                                            const PrinterFacts& facts, SettingValues& values)>;

// The write job: the lines of every row in table order. Empty: nothing to send.
QString BuildWriteJob(SettingTable rows, const SettingInputs& inputs, const PrinterFacts& facts,
                      SettingValues& values, const ValueTexts& texts, const CompositeRule& composite = {});

// The job's lines one by one (CR LF removed), for logs and tests.
QStringList CommandLines(const QString& job);

} // namespace tavo::toolbox
