// Arbitrary printer replies through the page's reading helpers: value extraction and the completeness check.
#include "platform/AnsiCodec.h"
#include "toolbox/ui/values/QueryTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using tavo::toolbox::ExtractValue;
using tavo::toolbox::PjlReplyItem;
using tavo::toolbox::PjlReplyItems;
using tavo::toolbox::QueryRow;

// The first line of the input names a key and a terminator ("KEY=|\r\n"); the rest is the reply text.
void CheckExtract(const QString& text, const QString& key, const QString& terminator) {
    const QString value = ExtractValue(text, key, terminator);
    if (value.isEmpty())
        return;
    // A value is always a piece of the text, right after its key at the start of a line.
    const qsizetype at = text.indexOf(key + value);
    if (key.isEmpty() || at < 0)
        std::abort();
    if (!terminator.isEmpty() && value.contains(terminator))
        std::abort();
}

void CheckComplete(const QString& text, const QString& key) {
    // A reply made from the text's lines, asked for by a table whose keys come from the same input.
    PjlReplyItems items;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size() && i < 16; i += 2)
        items.append(PjlReplyItem{lines[i], lines[i + 1]});
    std::vector<QString> storage;
    for (const PjlReplyItem& item : items)
        storage.push_back(item.key.left(QueryRow::MaxCellLength));
    std::vector<QueryRow> table;
    for (const QString& query : storage)
        table.push_back(QueryRow{query, {QStringView(key).left(QueryRow::MaxCellLength)}});
    const bool complete = tavo::toolbox::IsReplyComplete(items, table);
    // Without keys to look for, a reply that echoes every query whole is complete.
    bool everyQueryWhole = true;
    for (const PjlReplyItem& item : items)
        everyQueryWhole = everyQueryWhole && item.key.size() <= QueryRow::MaxCellLength;
    if (key.isEmpty() && everyQueryWhole && !complete)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = tavo::fromAnsi(QByteArrayView(data, static_cast<qsizetype>(size)));
    const qsizetype firstBreak = input.indexOf(u'\n');
    const QString head = firstBreak < 0 ? input : input.left(firstBreak);
    const QString text = firstBreak < 0 ? QString() : input.mid(firstBreak + 1);
    const qsizetype bar = head.indexOf(u'|');
    const QString key = bar < 0 ? head : head.left(bar);
    const QString terminator = bar < 0 ? QStringLiteral("\r\n") : head.mid(bar + 1);
    CheckExtract(text, key, terminator);
    CheckComplete(text, key);
    return 0;
}
