#include "platform/AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace tavo {

QByteArray toAnsi(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString fromAnsi(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

namespace {

// How many bytes at the end begin a multi-byte character whose other bytes are still to come. The system
// code page is UTF-8 here (Qt 6 on Linux).
qsizetype UnfinishedTail(QByteArrayView bytes) {
    const qsizetype limit = std::min<qsizetype>(3, bytes.size());
    for (qsizetype back = 1; back <= limit; ++back) {
        const auto byte = static_cast<quint8>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

// Qt's own stateful decoder drops the first byte of a chunk that follows an unfinished sequence which then
// proves malformed (Qt 6.4: "A\xE9" then "\r\n\f" gives "A\uFFFD\n\f"). So the unfinished end is held
// back here and every piece is decoded whole.
QString AnsiStreamDecoder::decode(QByteArrayView chunk) {
    pending_.append(chunk);
    const qsizetype complete = pending_.size() - UnfinishedTail(pending_);
    const QString text = fromAnsi(QByteArrayView(pending_).first(complete));
    pending_.remove(0, complete);
    return text;
}

} // namespace tavo
