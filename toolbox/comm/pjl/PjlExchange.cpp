#include "toolbox/comm/pjl/PjlExchange.h"

namespace tavo::toolbox {
namespace {

// Universal Exit Language: ESC followed by "%-12345X", on both sides of every request.
const QString& UniversalExit() {
    static const QString uel = QStringLiteral("\x1b%-12345X");
    return uel;
}

constexpr QChar FormFeed{0x0C};
const QLatin1StringView LineEnd{"\r\n"};

// Key and provisional value of one echo line (CR LF included).
PjlReplyItem ItemFromEchoLine(QStringView echoLine) {
    const qsizetype equals = echoLine.indexOf(u'=');
    if (equals < 0)
        return {echoLine.toString(), QString()};
    return {echoLine.left(equals).toString(), echoLine.mid(equals + 1).toString()};
}

} // namespace

QString PjlExchange::Frame(const QString& command) {
    rawCommand_ = command;
    framedCommand_ = UniversalExit() + command + UniversalExit();
    return framedCommand_;
}

bool PjlExchange::SetReplyText(const QString& text, bool clearFirst) {
    replyText_ = text;
    if (clearFirst)
        ClearItems();
    if (text.isEmpty())
        return false;
    return ParseReply();
}

bool PjlExchange::ParseReply() {
    const QStringView text{replyText_};
    if (text.isEmpty())
        return false;

    bool produced = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype lineEnd = text.indexOf(LineEnd, pos);
        if (lineEnd < 0)
            return true;
        const qsizetype bodyStart = lineEnd + LineEnd.size();
        PjlReplyItem item = ItemFromEchoLine(text.sliced(pos, bodyStart - pos));

        const qsizetype formFeed = text.indexOf(FormFeed, bodyStart);
        if (formFeed < 0)
            return produced; // incomplete block: the caller reads more and parses again

        const qsizetype bodyLength = formFeed - 2 - bodyStart;
        const QStringView body = bodyLength > 0 ? text.sliced(bodyStart, bodyLength) : QStringView();
        if (body.compare(u"?", Qt::CaseInsensitive) == 0)
            return false; // the printer did not understand the query
        if (!body.isEmpty())
            item.value = body.toString();

        items_.append(std::move(item));
        produced = true;
        pos = formFeed + 1;
    }
    return true;
}

} // namespace tavo::toolbox
