#include "platform/AnsiCodec.h"

#include <QStringEncoder>

namespace tavo {

QByteArray toAnsi(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString fromAnsi(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

AnsiStreamDecoder::AnsiStreamDecoder() : decoder_(QStringConverter::System) {}

QString AnsiStreamDecoder::decode(QByteArrayView chunk) { return decoder_.decode(chunk); }

} // namespace tavo
