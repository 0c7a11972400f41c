/*
 * Applies the rules every page shares to its row table. ReadSettings copies values out of the
 * parsed reply items into SettingValues. ShownKeyword turns a stored value into the keyword a
 * control can show. BuildWriteJob asks BuildRowCommand, or the page's CompositeRule, for each row
 * in table order. Each line that goes into the job stores the keyword it sent and sets the row's
 * written flag in the same SettingState. VerifySettings then compares those written values with a
 * second SettingValues filled from the next reply.
 */
#include "toolbox/settings/SettingsModel.h"

#include "toolbox/ui/values/SettingCommand.h"

#include <algorithm>

namespace tavo::toolbox {
namespace {

// Returns the first item whose key matches the query line, ignoring case. The pointer points into
// items, so it is only good while items lives.
const PjlReplyItem* FindBlock(const PjlReplyItems& items, const QString& query) {
    const auto found = std::find_if(items.begin(), items.end(), [&query](const PjlReplyItem& item) {
        return item.key.compare(query, Qt::CaseInsensitive) == 0;
    });
    return found == items.end() ? nullptr : &*found;
}

// Number and Text rows compare exactly, so "10" and "010" differ. Every other kind ignores case,
// so "auto" and "AUTO" count as the same value.
Qt::CaseSensitivity CaseRule(SettingKind kind) {
    return kind == SettingKind::Number || kind == SettingKind::Text ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

std::optional<int> StrictNumber(const QString& text) {
    // Nine digits at most (999999999) always fit in an int, so toInt cannot overflow on accepted
    // lengths.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // Only the text "%d" writes: no sign, no leading zeros, no blanks.
    if (!ok || QString::number(number) != text)
        return std::nullopt;
    return number;
}

bool InRange(const NumberRange& range, int number) {
    // For the range {3, 300, true}, 0 is accepted, 1 and 2 are refused, and 3 through 300 are
    // accepted. The default range {0, -1} accepts nothing unless zeroFirst admits 0.
    return (range.zeroFirst && number == 0) || (number >= range.min && number <= range.max);
}

} // namespace

// The name "TIMEOUT" with no section gives "@PJL DINQUIRE TIMEOUT\r\n". A CLOCKSETTING section
// gives "@PJL INFO CLOCKSETTING\r\n" for each row of that section.
QString SourceQuery(const SettingRow& row) {
    if (row.section.isEmpty())
        return QStringLiteral("@PJL DINQUIRE %1\r\n").arg(row.name);
    return QStringLiteral("@PJL INFO %1\r\n").arg(row.section);
}

std::optional<QString> ReadRowValue(const SettingRow& row, const PjlReplyItems& items) {
    // A Composite row has no value of its own; the values its line is built from are read through
    // separate Read rows.
    if (row.kind == SettingKind::Composite)
        return std::nullopt;
    const PjlReplyItem* block = FindBlock(items, SourceQuery(row));
    if (block == nullptr)
        return std::nullopt;
    if (row.section.isEmpty())
        return block->value;
    // The whole INFO block is searched for the text after NAME=, up to the next CR LF.
    return ExtractValue(block->value, row.name.toString() + u'=', u"\r\n");
}

void ReadSettings(SettingTable rows, const PjlReplyItems& items, SettingValues& values) {
    for (const SettingRow& row : rows) {
        // A row still marked written keeps the value it sent, so a reply cannot overwrite a write
        // that is pending or was sent again.
        if (values.Written(row.name))
            continue;
        // When the reply lacks the row's block, the previous value stays as it was.
        if (const std::optional<QString> value = ReadRowValue(row, items))
            values.Set(row.name, *value);
    }
}

QStringList VerifySettings(SettingTable rows, const SettingValues& written, const SettingValues& reported) {
    QStringList differences;
    for (const SettingRow& row : rows) {
        if (!written.Written(row.name) || (row.flags & RowFlag::NotVerified) != 0)
            continue;
        // Every kind is compared here ignoring case, even Number and Text, which BuildRowCommand
        // compares exactly.
        if (reported.Value(row.name).compare(written.Value(row.name), Qt::CaseInsensitive) != 0)
            differences.append(row.name.toString());
    }
    return differences;
}

namespace {
// A row without useAlt always uses its main choices and default.
bool UsesAlt(const SettingRow& row, const PrinterFacts& facts) {
    return row.useAlt != nullptr && row.useAlt(facts);
}
} // namespace

ValueTable ChoicesOf(const SettingRow& row, const PrinterFacts& facts) {
    return UsesAlt(row, facts) ? row.altChoices : row.choices;
}

QString DefaultOf(const SettingRow& row, const PrinterFacts& facts) {
    return (UsesAlt(row, facts) ? row.altDefault : row.defaultValue).toString();
}

bool IsRowValue(const SettingRow& row, const QString& keyword, const PrinterFacts& facts,
                const ValueTexts& texts) {
    switch (row.kind) {
    case SettingKind::Choice: {
        const ValueTable choices = ChoicesOf(row, facts);
        return std::any_of(choices.begin(), choices.end(), [&](const ValueEntry& entry) {
            // A match can come from any of the row's entries, compared ignoring case. Each entry's
            // keyword is resolved through texts.
            return EntryKeyword(entry, texts).compare(keyword, Qt::CaseInsensitive) == 0;
        });
    }
    case SettingKind::Number: {
        const std::optional<int> number = StrictNumber(keyword);
        return number && InRange(row.range, *number);
    }
    case SettingKind::Switch:
        return keyword.compare(u"ON", Qt::CaseInsensitive) == 0 ||
               keyword.compare(u"OFF", Qt::CaseInsensitive) == 0;
    default:
        // Text, Address, Composite and Read rows accept any text, the empty text included.
        return true;
    }
}

QString ShownKeyword(const SettingRow& row, const QString& stored, const PrinterFacts& facts,
                     const ValueTexts& texts) {
    const QString fallback = DefaultOf(row, facts);
    switch (row.kind) {
    case SettingKind::Choice:
        for (const ValueEntry& entry : ChoicesOf(row, facts)) {
            const QString keyword = EntryKeyword(entry, texts);
            // Returns the keyword in the table's spelling, so a stored "auto" is shown as the
            // entry's own keyword. An empty stored value never matches.
            if (!stored.isEmpty() && keyword.compare(stored, Qt::CaseInsensitive) == 0)
                return keyword;
        }
        return fallback;
    case SettingKind::Number:
        return IsRowValue(row, stored, facts, texts) ? stored : fallback;
    case SettingKind::Switch:
        if (stored.isEmpty())
            return fallback;
        // Any non-empty value other than ON, in any case, is shown as "OFF".
        return stored.compare(u"ON", Qt::CaseInsensitive) == 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    default:
        // Text, Address, Composite and Read rows show the stored text unchanged, or the default
        // when it is empty.
        return stored.isEmpty() ? fallback : stored;
    }
}

QStringList NumberTexts(const NumberRange& range) {
    QStringList texts;
    // For {3, 300, true} this gives "0", then "3" through "300": 299 texts in all.
    if (range.zeroFirst)
        texts.append(QStringLiteral("0"));
    for (int number = range.min; number <= range.max; ++number)
        texts.append(QString::number(number));
    return texts;
}

QString FormatCommand(QStringView format, const QString& value) {
    // An empty result means "nothing to send". BuildRowCommand and the RAM disk rule then leave
    // their state untouched.
    if (value.isEmpty() || !IsSafeCommandValue(value))
        return {};
    QString command = format.toString();
    const qsizetype slot = command.indexOf(u"%s");
    if (slot < 0)
        return {};
    // Only the first "%s" is filled. For example, "@PJL DEFAULT TIMEOUT=%s\r\n" with "45" gives
    // "@PJL DEFAULT TIMEOUT=45\r\n".
    return command.replace(slot, 2, value);
}

QString BuildRowCommand(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                        SettingValues& values, const ValueTexts& texts) {
    if (row.kind == SettingKind::Read || row.kind == SettingKind::Composite || row.format.isEmpty())
        return {};
    if (row.condition != nullptr && !row.condition(facts, inputs))
        return {};
    const QString keyword = inputs.Current(row.name);
    SettingState& state = values.State(row.name);
    // This holds only for rows carrying the flag on newer firmware. On older firmware those rows
    // behave like all others.
    const bool differenceOnly = (row.flags & RowFlag::NewFirmwareDifferenceOnly) != 0 && facts.firmwareNew;
    QString stored = state.remembered;
    if (differenceOnly && !IsRowValue(row, stored, facts, texts))
        stored.clear();
    const bool differs = keyword.compare(stored, CaseRule(row.kind)) != 0;
    // The row goes when the user touched it and its keyword differs, or when a failed write left
    // the flag set. For example, a touched "15" against a stored "15" sends nothing. With
    // differenceOnly, a flag left by a failed write is ignored.
    const bool send = (inputs.Touched(row.name) && differs) || (!differenceOnly && state.changed);
    if (!send)
        return {};
    const QString command = FormatCommand(row.format, keyword);
    // If formatting fails, the stored value and flag stay as they were.
    if (command.isEmpty())
        return {};
    state.remembered = keyword;
    // The flag keeps ReadSettings from overwriting this value and makes VerifySettings check it.
    // It also sends the line again until the written flags are cleared.
    state.changed = true;
    return command;
}

QString BuildWriteJob(SettingTable rows, const SettingInputs& inputs, const PrinterFacts& facts,
                      SettingValues& values, const ValueTexts& texts, const CompositeRule& composite) {
    QString job;
    for (const SettingRow& row : rows) {
        if (row.kind == SettingKind::Composite) {
            // Composite rows obey their own condition too. Without a rule they add nothing to the
            // job.
            if (composite && (row.condition == nullptr || row.condition(facts, inputs)))
                job += composite(row, inputs, facts, values);
            continue;
        }
        job += BuildRowCommand(row, inputs, facts, values, texts);
    }
    return job;
}

QStringList CommandLines(const QString& job) {
    // Splitting on CR LF and skipping empty parts turns "A\r\nB\r\n" into ["A", "B"].
    QStringList lines = job.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

} // namespace tavo::toolbox
