#pragma once

#include <QList>
#include <QString>

namespace tavo::toolbox {

// One parsed reply block: the echoed command line (or the text before "=") and the reply body.
struct PjlReplyItem {
    QString key;
    QString value;

    friend bool operator==(const PjlReplyItem&, const PjlReplyItem&) = default;
};

using PjlReplyItems = QList<PjlReplyItem>;

} // namespace tavo::toolbox
