#pragma once

#include "toolbox/comm/pjl/PjlReplyItem.h"

#include <QString>

namespace tavo::toolbox {

// Framing of PJL command text in the Universal Exit Language and parsing of the printer's reply blocks.
class PjlExchange {
public:
    // A reply larger than this is treated as a failed read rather than grown without bound.
    static constexpr qsizetype MaxReplyChars = 1024 * 1024;

    QString Frame(const QString& command);
    bool SetReplyText(const QString& text, bool clearFirst);
    // Stores a reply text without parsing it (the USB transport parses on request).
    void StoreReplyText(const QString& text) { replyText_ = text; }
    bool ParseReply();
    void ClearItems() { items_.clear(); }
    const PjlReplyItems& Items() const { return items_; }

    const QString& FramedCommand() const { return framedCommand_; }
    const QString& RawCommand() const { return rawCommand_; }
    const QString& ReplyText() const { return replyText_; }

private:
    QString framedCommand_;
    QString rawCommand_;
    PjlReplyItems items_;
    QString replyText_;
};

} // namespace tavo::toolbox
