#pragma once

// The steps every reading page takes: its read behind the progress window, the answer to a reply it cannot
// take yet, and keeping the shared context (service tag, options, the TCP/IP entry) current from a reply.
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QStringView>
#include <functional>
#include <optional>
#include <span>

namespace tavo::toolbox {

inline constexpr QStringView DeviceQuery = u"@PJL INFO IWADEVICE\r\n";
inline constexpr QStringView OptionsQuery = u"@PJL INFO IWAOPTIONS\r\n";
inline constexpr int TcpIpEntryTextId = 7009; // "TCP/IP Settings"

// The read a page runs when shown: its controls enabled and its queries sent behind the progress window.
// When the exchange fails, failed() runs (the page forgets what it read) and the controls are greyed until
// the next read. A read asked for while the page's exchange runs is ignored. True when the read succeeded.
bool ReadReport(PageBase& page, QueryTable queries, std::span<const int> controls,
                const std::function<void()>& failed);

// What a page answers a reply it cannot take yet: failure for no blocks at all, ReadMore while a required
// block or key is missing; nothing when the reply is whole.
std::optional<int> UnfinishedReply(const PjlReplyItems& items, QueryTable queries);

// Calls take(row, block) for each query row in table order whose block the reply holds.
void ForEachAnsweredQuery(const PjlReplyItems& items, QueryTable queries,
                          const std::function<void(const QueryRow&, const PjlReplyItem&)>& take);

// The first reply block of this query line (any case), or nullptr.
const PjlReplyItem* FindReplyItem(const PjlReplyItems& items, QStringView query);

// Which context rules a page keeps.
enum class ContextRules {
    ServiceTagOnly,       // the reports page: the options only show that the printer answers
    ServiceTagAndOptions, // report pages
    WithTcpIpEntry,       // settings pages: also the IPv6 rule of the TCP/IP entry
};

// Stores the service tag and (unless ServiceTagOnly) the options text of the reply in the page's context;
// when the tag changed (any case) the navigation pane (the page's parent) is told to show it again. With
// WithTcpIpEntry, options with "IPV6" take the "TCP/IP Settings" entry out of the navigation list and options
// without it put it back.
void KeepContextCurrent(PageBase& page, const PjlReplyItems& items,
                        ContextRules rules = ContextRules::ServiceTagAndOptions);

} // namespace tavo::toolbox
