/*
 * Builds a page's PJL read request from its query rows, checks that a parsed reply answers each
 * row, and takes KEY=VALUE values out of a reply block. BuildQueryText and IsReplyComplete stop at
 * the same empty query line, so a reply is judged only against the queries that were sent.
 * IsReplyComplete and ExtractValue share one line-start rule for keys.
 */
#include "toolbox/ui/values/QueryTable.h"

#include <algorithm>

namespace tavo::toolbox {
namespace {

bool OnlyPresenceAsked(const QueryRow& row) {
    return row.keys[0] == row.query;
}

const PjlReplyItem* FindReply(const PjlReplyItems& items, QStringView query) {
    const auto found = std::find_if(items.begin(), items.end(), [query](const PjlReplyItem& item) {
        // The match ignores case and the first match wins; later blocks with the same key are
        // never looked at.
        return QStringView(item.key).compare(query, Qt::CaseInsensitive) == 0;
    });
    return found == items.end() ? nullptr : &*found;
}

bool StartsALine(QStringView text, qsizetype position) {
    // Either CR or LF counts as a line break, so CR LF replies and bare LF replies are treated
    // alike.
    return position == 0 || text[position - 1] == u'\n' || text[position - 1] == u'\r';
}

// Whether key begins the text or one of its lines, as ExtractValue finds it.
bool HasKeyAtLineStart(QStringView text, QStringView key) {
    // Searching on from at + 1 skips a key found inside a longer one ("VSIPADDRESS=") and still
    // finds a later copy at a line start.
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
        if (StartsALine(text, at))
            return true;
    }
    return false;
}

} // namespace

QString BuildQueryText(QueryTable table) {
    QString text;
    for (const QueryRow& row : table) {
        if (row.query.isEmpty())
            break;
        text += row.query;
    }
    return text;
}

bool IsReplyComplete(const PjlReplyItems& items, QueryTable table) {
    for (const QueryRow& row : table) {
        if (row.query.isEmpty())
            break;
        const PjlReplyItem* reply = FindReply(items, row.query);
        if (reply == nullptr)
            return false;
        if (OnlyPresenceAsked(row))
            continue;
        for (QStringView key : row.keys) {
            if (key.isEmpty())
                break;
            if (!HasKeyAtLineStart(reply->value, key))
                return false;
        }
    }
    return true;
}

QString ExtractValue(QStringView text, QStringView key, QStringView terminator) {
    if (key.isEmpty())
        return {};
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
        if (!StartsALine(text, at))
            continue;
        const qsizetype start = at + key.size();
        // An empty terminator, or one that never follows the key, takes the rest of the text.
        const qsizetype end = terminator.isEmpty() ? -1 : text.indexOf(terminator, start);
        return (end < 0 ? text.mid(start) : text.mid(start, end - start)).toString();
    }
    return {};
}

} // namespace tavo::toolbox
