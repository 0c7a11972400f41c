/*
 * Translates between printer keywords and display texts by scanning a table front to back. Both
 * directions ignore case and return the first hit. Matching goes through EntryKeyword, so an entry
 * with no keyword matches on its English text.
 */
#include "toolbox/ui/values/ValueTable.h"

namespace tavo::toolbox {

QString EntryKeyword(const ValueEntry& entry, const ValueTexts& texts) {
    if (!entry.keyword.isEmpty())
        return entry.keyword.toString();
    return texts.english ? texts.english(static_cast<int>(entry.textId)) : QString();
}

QString KeywordToText(ValueTable table, const QString& keyword, const ValueTexts& texts) {
    if (keyword.isEmpty())
        return keyword;
    for (const ValueEntry& entry : table) {
        // Example: "color" matches {7041, "COLOR"} in PrinterTypeValues, so the result is the
        // display text of id 7041.
        if (EntryKeyword(entry, texts).compare(keyword, Qt::CaseInsensitive) == 0)
            return texts.display ? texts.display(static_cast<int>(entry.textId)) : QString();
    }
    return {};
}

QString TextToKeyword(ValueTable table, const QString& text, const ValueTexts& texts) {
    if (text.isEmpty())
        return text;
    for (const ValueEntry& entry : table) {
        const QString display = texts.display ? texts.display(static_cast<int>(entry.textId)) : QString();
        if (display.compare(text, Qt::CaseInsensitive) == 0)
            return EntryKeyword(entry, texts);
    }
    return {};
}

} // namespace tavo::toolbox
