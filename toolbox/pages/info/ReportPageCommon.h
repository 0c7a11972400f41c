#pragma once

// What the read-only report pages share: finding a reply block and keeping the context's service tag and
// options current from the blocks every one of them asks for.
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QStringView>
#include <functional>
#include <optional>
#include <span>

namespace tavo::toolbox {

inline constexpr QStringView DeviceQuery = u"@PJL INFO IWADEVICE\r\n";
inline constexpr QStringView OptionsQuery = u"@PJL INFO IWAOPTIONS\r\n";

// The keyword of a DINQUIRE query line as the line spells it ("@PJL DINQUIRE LANG\r\n" gives "LANG"); empty
// for any other line.
QString DinquireKeyword(QStringView query);

// The read a report page runs when shown: its controls enabled and its queries sent behind the progress
// window. When the exchange fails, failed() runs (the page forgets what it read and shows "--") and the
// controls are greyed until the next read. A read asked for while the page's exchange runs is ignored.
void ReadReport(PageBase& page, QueryTable queries, std::span<const int> controls,
                const std::function<void()>& failed);

// What a report page answers a reply it cannot take yet: failure for no blocks at all, ReadMore while a
// required block or key is missing; nothing when the reply is whole.
std::optional<int> UnfinishedReply(const PjlReplyItems& items, QueryTable queries);

// Calls take(row, block) for each query row in table order whose block the reply holds.
void ForEachAnsweredQuery(const PjlReplyItems& items, QueryTable queries,
                          const std::function<void(const QueryRow&, const PjlReplyItem&)>& take);

// The first reply block of this query line (any case), or nullptr.
const PjlReplyItem* FindReplyItem(const PjlReplyItems& items, QStringView query);

// Stores the service tag and the options text of the reply in the page's context; when the tag changed (any
// case) the navigation pane (the page's parent) is told to show it again.
void KeepContextCurrent(PageBase& page, const PjlReplyItems& items);

// Places a heading at (left, top) and the list that follows it three pixels below; returns the list's
// bottom edge (or top when the list is missing).
int StackHeadingAndList(QWidget* heading, QWidget* list, int left, int top);

// A heading and the report list under it, by control id.
struct HeadingAndList {
    int heading;
    int list;
};

// Lays a page's filled lists out top to bottom: the first stays where its template puts it, each next heading
// and list a gap below the list before it; a heading's mnemonic moves the focus to its list. Sections whose
// list is missing are skipped. The page's content then ends a gap below the last list.
void StackReportLists(PageBase& page, std::span<const HeadingAndList> sections);

} // namespace tavo::toolbox
