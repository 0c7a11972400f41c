// Arbitrary printer replies through the reply parser: a reply read in pieces must give what the whole read
// gives, whatever came before it.
#include "platform/AnsiCodec.h"
#include "toolbox/comm/pjl/PjlExchange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Parsed {
    bool ok = false;
    tavo::toolbox::PjlReplyItems items;
};

Parsed ParseAlone(const QString& text) {
    tavo::toolbox::PjlExchange exchange;
    Parsed parsed;
    parsed.ok = exchange.SetReplyText(text, true);
    parsed.items = exchange.Items();
    return parsed;
}

bool StartsWith(const tavo::toolbox::PjlReplyItems& items, const tavo::toolbox::PjlReplyItems& prefix) {
    if (prefix.size() > items.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!(items[i] == prefix[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = tavo::fromAnsi(QByteArrayView(data, static_cast<qsizetype>(size)));
    const Parsed whole = ParseAlone(text);
    for (const auto& item : whole.items) {
        // Every key is the echo line the block starts with, taken from the text.
        if (!text.contains(item.key))
            std::abort();
    }

    for (const qsizetype cut : {qsizetype{1}, text.size() / 3, text.size() / 2, text.size() - 1}) {
        if (cut <= 0 || cut >= text.size())
            continue;
        const QString first = text.left(cut);
        // The first read gives only blocks that the whole reply gives too, in the same order.
        if (!StartsWith(whole.items, ParseAlone(first).items))
            std::abort();

        // The second read parses the grown text from the start: what the first read left has no say.
        tavo::toolbox::PjlExchange exchange;
        exchange.StoreReplyText(first);
        exchange.ParseReply();
        const bool ok = exchange.SetReplyText(text, true);
        if (ok != whole.ok || exchange.Items() != whole.items)
            std::abort();

        // Read more without clearing: the earlier items stay first and the whole reply's follow.
        const tavo::toolbox::PjlReplyItems earlier = exchange.Items();
        exchange.SetReplyText(text, false);
        if (exchange.Items() != earlier + whole.items)
            std::abort();
    }
    return 0;
}
