#pragma once

#include "toolbox/ui/values/Conversions.h"
#include "toolbox/ui/values/ValueTable.h"

#include <QString>
#include <QStringView>
#include <array>
#include <span>

namespace tavo::toolbox {

// The MPF paper sizes and types the printer cannot feed together, as (size text id, type text id), in the
// order they are tested: the first pair whose texts the two combos show wins.
std::span<const TextPair> ForbiddenMpfPairs();

// Message 7855 for a forbidden pair: its "%s" placeholders filled with the size text, then the type text.
QString ForbiddenPairMessage(const QString& messageText, const QString& sizeText, const QString& typeText);

// Whether the printer has the optional tray 2 ("TRAY2" among its options; an empty text has none).
bool HasTray2(QStringView options);

// The priority choices the printer offers: six orders with tray 2, two without.
ValueTable PriorityChoices(bool tray2);
// The default choice's text id: "Tray1->Tray2->MPF" with tray 2, "Tray1->MPF" without.
int DefaultPriorityTextId(bool tray2);

// The keyword of the printer's current order, formed from its first three priorities: the four-entry form
// with tray 2, the three-entry form (third priority TRAYNOASSIGN) without.
QString PriorityKeyword(const QString& first, const QString& second, const QString& third, bool tray2);

// The three priorities a priority keyword names: the text after "PRIORITYn=" up to the next blank (empty
// when the keyword lacks it).
std::array<QString, 3> PrioritiesOf(QStringView keyword);

} // namespace tavo::toolbox
