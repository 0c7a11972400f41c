#pragma once

// What the read-only report pages share: finding a reply block and keeping the context's service tag and
// options current from the blocks every one of them asks for.
#include "toolbox/ui/page/PageBase.h"

#include <QStringView>

namespace tavo::toolbox {

inline constexpr QStringView DeviceQuery = u"@PJL INFO IWADEVICE\r\n";
inline constexpr QStringView OptionsQuery = u"@PJL INFO IWAOPTIONS\r\n";

// The first reply block of this query line (any case), or nullptr.
const PjlReplyItem* FindReplyItem(const PjlReplyItems& items, QStringView query);

// Stores the service tag and the options text of the reply in the page's context; when the tag changed (any
// case) the navigation pane (the page's parent) is told to show it again.
void KeepContextCurrent(PageBase& page, const PjlReplyItems& items);

// Places a heading at (left, top) and the list that follows it three pixels below; returns the list's
// bottom edge (or top when the list is missing).
int StackHeadingAndList(QWidget* heading, QWidget* list, int left, int top);

} // namespace tavo::toolbox
