#pragma once

// What the read-only report pages share besides the framework's page steps (PageSteps.h): the DINQUIRE
// keyword of a query line and the layout of heading and list pairs.
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/page/PageSteps.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QStringView>
#include <functional>
#include <optional>
#include <span>

namespace tavo::toolbox {

// The keyword of a DINQUIRE query line as the line spells it ("@PJL DINQUIRE LANG\r\n" gives "LANG"); empty
// for any other line.
QString DinquireKeyword(QStringView query);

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
