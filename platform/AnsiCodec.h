#pragma once

#include <QByteArray>
#include <QString>

namespace tavo {

// Text inside the programs is UTF-16 (QString); bytes to and from the printer and SNMP texts are in the
// system code page, which on Linux is the locale's encoding.
QByteArray toAnsi(const QString& text);
QString fromAnsi(QByteArrayView bytes);

// Converts a byte stream that arrives in chunks; a character split across two chunks is kept whole, and a
// malformed sequence at a chunk's end never costs the next chunk a character.
class AnsiStreamDecoder {
public:
    QString decode(QByteArrayView chunk);

private:
    QByteArray pending_; // the start of a character whose other bytes have not arrived yet
};

} // namespace tavo
