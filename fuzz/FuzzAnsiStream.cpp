// Bytes decoded from the system code page in chunks, as the transports read them: the text must be what
// decoding all bytes at once gives, wherever the chunks split a character. The first byte sets the chunk
// sizes; a final line end makes both decoders settle a character left unfinished.
#include "platform/AnsiCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int pattern = data[0];
    const QByteArray bytes =
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    tavo::AnsiStreamDecoder decoder;
    QString streamed;
    qsizetype at = 0;
    for (int chunk = 0; at < bytes.size(); ++chunk) {
        const qsizetype length = 1 + ((pattern >> (chunk % 8)) & 0x3) + (chunk % 3);
        streamed += decoder.decode(QByteArrayView(bytes).sliced(at, std::min(length, bytes.size() - at)));
        at += length;
    }
    streamed += decoder.decode("\n");
    // Malformed bytes become replacement characters, how many may differ; every other character arrives.
    const QString whole = tavo::fromAnsi(bytes + '\n');
    if (QString(streamed).remove(QChar::ReplacementCharacter) !=
        QString(whole).remove(QChar::ReplacementCharacter))
        std::abort();
    return 0;
}
