/*
 * Shared helpers for the report pages. One pulls the keyword out of a DINQUIRE query line; the
 * others lay headings and report lists out vertically. StackReportLists walks the sections in
 * order and hands each one after the first to StackHeadingAndList, placing it below the list
 * before it. It then sizes the page content to end below the last list.
 */
#include "toolbox/pages/info/ReportPageCommon.h"

#include "toolbox/ui/values/QueryTable.h"

#include <QLabel>

namespace tavo::toolbox {

namespace {

constexpr QStringView DinquirePrefix = u"@PJL DINQUIRE ";

} // namespace

// The prefix match is case-sensitive. Trimming drops the trailing CR LF, so only the keyword
// remains.
QString DinquireKeyword(QStringView query) {
    if (!query.startsWith(DinquirePrefix))
        return {};
    return query.sliced(DinquirePrefix.size()).trimmed().toString();
}

int StackHeadingAndList(QWidget* heading, QWidget* list, int left, int top) {
    if (heading != nullptr) {
        heading->move(left, top);
        // Qt's bottom() is the last pixel row, so +1 is the first free row below the heading.
        top = heading->geometry().bottom() + 1;
        if (auto* label = qobject_cast<QLabel*>(heading); label != nullptr && list != nullptr)
            label->setBuddy(list); // its mnemonic moves the focus to the list
    }
    if (list == nullptr)
        return top;
    // The list goes three pixels below the heading; without a heading, it goes three pixels below
    // top.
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
        // Each section lines up with the left edge of the list above it and starts 8 pixels below
        // that list.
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
