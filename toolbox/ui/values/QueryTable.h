#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"

#include <QString>
#include <QStringView>
#include <array>
#include <span>

namespace tavo::toolbox {

// One query of a page: the PJL line it sends (CR LF included) and the key names its reply must hold. Keys end
// at the first empty one; a first key equal to the query line asks only that the reply be there.
struct QueryRow {
    static constexpr int MaxKeys = 13;
    static constexpr int MaxCellLength = 40; // characters of one cell, query line included

    QStringView query;
    std::array<QStringView, MaxKeys> keys{};
};

// A page's queries in the order they are sent. A row with an empty query line ends the table early.
using QueryTable = std::span<const QueryRow>;

// The read request of a page: every query line in order.
QString BuildQueryText(QueryTable table);

// Whether the reply holds a block for each query (key equal to the query line, any case) and the first such
// block holds each of the row's key names (case-sensitive) at the start of the text or of a line, as
// ExtractValue takes them ("VSIPADDRESS=" does not count as "IPADDRESS="). An empty table is always complete.
bool IsReplyComplete(const PjlReplyItems& items, QueryTable table);

// The value of a KEY=VALUE line: the text after the first occurrence of key that begins the text or a line,
// up to terminator (or the end of the text). No such key gives an empty text. A key found inside a longer
// key ("IPADDRESS=" in "VSIPADDRESS=") does not count.
QString ExtractValue(QStringView text, QStringView key, QStringView terminator);

// Stores a value read from a reply into the page's field.
inline void StoreValue(QString& target, const QString& value) {
    target = value;
}

} // namespace tavo::toolbox
