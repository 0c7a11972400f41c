/*
 * Helpers that reading pages share around a PJL exchange. They start a read with the controls
 * enabled, turn an incomplete reply into an answer, and walk a query table against the reply
 * blocks. They also copy the service tag and options from a reply into the page's shared
 * PrinterContext.
 */
#include "toolbox/ui/page/PageSteps.h"

namespace tavo::toolbox {

bool ReadReport(PageBase& page, QueryTable queries, std::span<const int> controls,
                const std::function<void()>& failed) {
    if (page.ExchangeRunning())
        return false;
    // Controls are enabled before the request and greyed again only when it cannot start.
    page.EnableControls(controls, true);
    // A nonzero result means the exchange started; its reply arrives later through the page.
    if (page.RequestExchange(BuildQueryText(queries), 0, PageFlags::Read) != 0)
        return true;
    failed();
    page.EnableControls(controls, false);
    return false;
}

std::optional<int> UnfinishedReply(const PjlReplyItems& items, QueryTable queries) {
    if (items.isEmpty())
        return CommResult::Failure;
    if (!IsReplyComplete(items, queries))
        return ReplyAnswer::ReadMore;
    return std::nullopt;
}

void ForEachAnsweredQuery(const PjlReplyItems& items, QueryTable queries,
                          const std::function<void(const QueryRow&, const PjlReplyItem&)>& take) {
    for (const QueryRow& row : queries) {
        if (row.query.isEmpty())
            break;
        if (const PjlReplyItem* item = FindReplyItem(items, row.query))
            take(row, *item);
    }
}

const PjlReplyItem* FindReplyItem(const PjlReplyItems& items, QStringView query) {
    for (const PjlReplyItem& item : items) {
        // Matched case-insensitively against the whole query line; with duplicate keys the first
        // block wins.
        if (QStringView(item.key).compare(query, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

void KeepContextCurrent(PageBase& page, const PjlReplyItems& items, ContextRules rules) {
    PrinterContext& context = *page.Context();
    const QString previousTag = context.serviceTag;
    if (const PjlReplyItem* device = FindReplyItem(items, DeviceQuery))
        context.serviceTag = ExtractValue(device->value, u"SERVICETAG=", u"\r\n");
    if (const PjlReplyItem* options = FindReplyItem(items, OptionsQuery);
        options != nullptr && rules != ContextRules::ServiceTagOnly)
        context.options = options->value;
    if (context.serviceTag.compare(previousTag, Qt::CaseInsensitive) != 0)
        PostPageMessage(page.parentWidget(), PageMessage::ServiceTagChanged);
    if (rules != ContextRules::WithTcpIpEntry)
        return;
    const bool ipv6 = context.options.contains(u"IPV6");
    // Messages are posted only when the hidden state flips, so repeated replies with the same
    // options post nothing.
    if (ipv6 && !context.tcpipEntryHidden) {
        context.tcpipEntryHidden = true;
        PostPageMessage(page.parentWidget(), PageMessage::RemoveEntry, TcpIpEntryTextId);
    } else if (!ipv6 && context.tcpipEntryHidden) {
        context.tcpipEntryHidden = false;
        PostPageMessage(page.parentWidget(), PageMessage::RestoreEntry, TcpIpEntryTextId);
    }
}

} // namespace tavo::toolbox
