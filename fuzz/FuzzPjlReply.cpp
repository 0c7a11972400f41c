// Arbitrary printer replies through the reply parser, whole and split into two reads.
#include "platform/AnsiCodec.h"
#include "toolbox/comm/pjl/PjlExchange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const QString text = tavo::fromAnsi(bytes);

    tavo::toolbox::PjlExchange exchange;
    exchange.SetReplyText(text, true);
    for (const auto& item : exchange.Items()) {
        // Every item key is a piece of the text it came from (empty when the echo line starts with "=").
        if (!text.contains(item.key))
            std::abort();
    }

    // The same bytes arriving in two reads, parsed again without clearing.
    const qsizetype half = text.size() / 2;
    const qsizetype before = exchange.Items().size();
    exchange.StoreReplyText(text.left(half));
    exchange.ParseReply();
    exchange.SetReplyText(text, false);
    if (exchange.Items().size() < before)
        std::abort();
    return 0;
}
