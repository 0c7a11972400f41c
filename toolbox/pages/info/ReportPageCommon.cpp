#include "toolbox/pages/info/ReportPageCommon.h"

#include "toolbox/ui/values/QueryTable.h"

#include <QLabel>

namespace tavo::toolbox {

namespace {

constexpr QStringView DinquirePrefix = u"@PJL DINQUIRE ";

} // namespace

QString DinquireKeyword(QStringView query) {
    if (!query.startsWith(DinquirePrefix))
        return {};
    return query.sliced(DinquirePrefix.size()).trimmed().toString();
}

void ReadReport(PageBase& page, QueryTable queries, std::span<const int> controls,
                const std::function<void()>& failed) {
    if (page.ExchangeRunning())
        return;
    page.EnableControls(controls, true);
    if (page.RequestExchange(BuildQueryText(queries), 0, PageFlags::Read) != 0)
        return;
    failed();
    page.EnableControls(controls, false);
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
        if (QStringView(item.key).compare(query, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

void KeepContextCurrent(PageBase& page, const PjlReplyItems& items) {
    PrinterContext& context = *page.Context();
    const QString previousTag = context.serviceTag;
    if (const PjlReplyItem* device = FindReplyItem(items, DeviceQuery))
        context.serviceTag = ExtractValue(device->value, u"SERVICETAG=", u"\r\n");
    if (const PjlReplyItem* options = FindReplyItem(items, OptionsQuery))
        context.options = options->value;
    if (context.serviceTag.compare(previousTag, Qt::CaseInsensitive) != 0)
        PostPageMessage(page.parentWidget(), PageMessage::ServiceTagChanged);
}

int StackHeadingAndList(QWidget* heading, QWidget* list, int left, int top) {
    if (heading != nullptr) {
        heading->move(left, top);
        top = heading->geometry().bottom() + 1;
        if (auto* label = qobject_cast<QLabel*>(heading); label != nullptr && list != nullptr)
            label->setBuddy(list); // its mnemonic moves the focus to the list
    }
    if (list == nullptr)
        return top;
    list->move(left, top + 3);
    return list->geometry().bottom() + 1;
}

void StackReportLists(PageBase& page, std::span<const HeadingAndList> sections) {
    constexpr int Gap = 8;
    const QWidget* above = nullptr;
    for (const HeadingAndList& section : sections) {
        QWidget* heading = page.Controls().Find(section.heading);
        QWidget* list = page.Controls().Find(section.list);
        if (list == nullptr)
            continue;
        if (above != nullptr)
            StackHeadingAndList(heading, list, above->x(), above->geometry().bottom() + 1 + Gap);
        else if (auto* label = qobject_cast<QLabel*>(heading))
            label->setBuddy(list);
        above = list;
    }
    if (above != nullptr && page.Content() != nullptr)
        page.Content()->resize(page.Content()->width(), above->geometry().bottom() + 1 + Gap);
}

} // namespace tavo::toolbox
